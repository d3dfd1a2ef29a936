#!/usr/bin/env bash
# Draws the site's icons (platform/web/site/icons/icon-*.png) from icon.svg
# with headless chromium. Run after editing the SVG; the PNGs are committed.
set -euo pipefail
cd "$(dirname "$0")/../../platform/web/site/icons"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
sandbox=(); [[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
for size in 192 512; do
  printf '<html><body style="margin:0"><img src="icon.svg" width="%s" height="%s"></body></html>' "$size" "$size" > "$profile/icon.html"
  cp icon.svg "$profile/"
  chromium --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update \
    --disable-sync "${sandbox[@]}" --user-data-dir="$profile/u" --hide-scrollbars --window-size="$size,$size" \
    --screenshot="$PWD/icon-$size.png" "file://$profile/icon.html" 2>/dev/null
done
