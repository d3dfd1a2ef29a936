#!/usr/bin/env bash
# Installs what the browser build and its tests need: Debian's emscripten,
# chromium (the browser the tests drive), qrencode (./play --web --lan) and
# dpkg-dev (apt-get source); the DevTools client from the npm registry into
# build-web/npm/; and the C libraries built with emcc (tools/web/deps.sh).
# Each step is skipped when already done.
set -euo pipefail
cd "$(dirname "$0")/../.."
PACKAGES=(emscripten chromium qrencode dpkg-dev python3)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "setup: the browser build needs: ${missing[*]} (run ./setup as root, or: sudo apt-get install ${missing[*]})" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

npm_dir=build-web/npm
if ! cmp -s tests/web_browser/package.json "$npm_dir/package.json" || [[ ! -d $npm_dir/node_modules/puppeteer-core ]]; then
  echo "setup: installing the browser tests' DevTools client (npm)"
  mkdir -p "$npm_dir"
  cp tests/web_browser/package.json "$npm_dir/"
  # The browser is Debian's chromium: npm must not fetch one of its own.
  (cd "$npm_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
QS_JOBS="${QS_JOBS:-$(nproc)}" tools/web/deps.sh
