#!/usr/bin/env bash
# Builds the browser version into build-web/site/, a static folder any web
# host can serve (docs/hosting.md): index.html, the game built twice (with
# threads for pages served cross-origin isolated, without for the others),
# the content package, the web app manifest, icons, the service worker and
# the page for browsers without WebAssembly. Prints the site's path last.
#   tools/web/build.sh [--only mt|st]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
export NODE_PATH=/usr/share/nodejs   # emcc's JavaScript optimiser needs Debian's acorn
flavours=(mt st)
if [[ "${1:-}" == "--only" ]]; then flavours=("$2"); fi
tools/web/deps.sh "${flavours[@]}" >&2

site=$root/build-web/site
mkdir -p "$site/icons"
for f in "${flavours[@]}"; do
  b=build-web/$f
  threads=OFF; [[ $f == mt ]] && threads=ON
  if [[ ! -f $b/build.ninja ]]; then
    emcmake cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQS_WEB_THREADS=$threads \
      -DQS_WEB_DEPS="$root/build-web/deps/$f" >&2
  fi
  cmake --build "$b" -j"${QS_JOBS:-8}" >&2
  cp "$b"/quizstudio-$f.js "$b"/quizstudio-$f.wasm "$site/"
  [[ -f $b/quizstudio-$f.worker.js ]] && cp "$b"/quizstudio-$f.worker.js "$site/"
done

# The content and the fonts, in one package both builds load.
font=/usr/share/fonts/truetype/dejavu
python3 /usr/share/emscripten/tools/file_packager.py "$site/content.data" --preload "content@/content" \
  "$font/DejaVuSans.ttf@$font/DejaVuSans.ttf" "$font/DejaVuSans-Bold.ttf@$font/DejaVuSans-Bold.ttf" \
  --exclude '*.csv' '*.md' 'questions.meta.json' --no-node --js-output="$site/content.js" >&2

cp platform/web/site/{index.html,game.js,nowasm.html,manifest.webmanifest} "$site/"
cp platform/web/site/icons/*.png "$site/icons/"
# The privacy page that "learn more" opens (rewards.json's consent/privacyPolicyUrl).
mkdir -p "$site/docs"
cp docs/privacy.html "$site/docs/"
# A new site version gets a new offline cache.
version=$(cat "$site"/*.js "$site"/*.wasm "$site"/content.data "$site"/*.html | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" platform/web/site/sw.js > "$site/sw.js"
echo "$site"
