#!/usr/bin/env bash
# The browser tests (ctest "browser"): builds the site when something changed,
# then plays it in headless chromium (tests/web_browser/browser_test.js).
set -euo pipefail
cd "$(dirname "$0")/../.."
[[ -d build-web/npm/node_modules/puppeteer-core ]] || { echo "browser tests: run ./setup first" >&2; exit 1; }
site=$(tools/web/build.sh 2>build-web/build.log | tail -1) || { tail -40 build-web/build.log >&2; exit 1; }
NODE_PATH=$PWD/build-web/npm/node_modules exec node tests/web_browser/browser_test.js "$site"
