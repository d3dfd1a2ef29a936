#!/usr/bin/env bash
# The browser benchmark: builds the site, serves it on 127.0.0.1 and runs
# bench.js in headless chromium; then the same scripted match, league globe
# and shop visit natively at both sizes (build/quizstudio_bench under the
# offscreen driver), so that the two compare within one run on one machine's
# load; then the download's size,
# compressed as a host would send it. Figures go to docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/../.."
site=$(tools/web/build.sh 2>/dev/null | tail -1)
portfile=$(mktemp)
python3 tools/web/serve.py "$site" --port 0 --port-file "$portfile" >/dev/null &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$portfile"' EXIT
for _ in $(seq 100); do [[ -s $portfile ]] && break; sleep 0.05; done
# The saved game of the league and the shop visit, written by the desktop build.
cmake --build build --target quizstudio quizstudio_bench -j"${QS_JOBS:-8}" >/dev/null
saved=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$portfile" "$saved"' EXIT
for kv in "Rank 6" "TotalCurrencyKey 2000"; do build/quizstudio --data-dir "$saved" prefs set $kv >/dev/null; done
# The page's SQLite keeps a rollback journal (no shared memory for a write-ahead log).
python3 -c 'import sqlite3, sys; sqlite3.connect(sys.argv[1]).execute("PRAGMA journal_mode=DELETE")' "$saved/prefs.sqlite"
NODE_PATH=$PWD/build-web/npm/node_modules node bench/web/bench.js "http://127.0.0.1:$(cat "$portfile")/" "$saved/prefs.sqlite"
echo
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/quizstudio_bench \
  --benchmark_filter='(BM_ScriptedMatchFrames/w:(540/h:960|1080/h:1920)/sound:0|BM_LeagueGlobeDraggedAndSpinning|BM_ShopFrames)' \
  --benchmark_format=json 2>/dev/null | python3 bench/web/native_match.py
for flavour in mt st; do
  files=("$site"/index.html "$site"/game.js "$site"/content.js "$site"/content.data "$site"/quizstudio-$flavour.*)
  raw=$(cat "${files[@]}" | wc -c)
  packed=0
  for f in "${files[@]}"; do packed=$((packed + $(gzip -9 -c "$f" | wc -c))); done
  echo "- download with the $flavour build: $((raw / 1024)) KiB, $((packed / 1024)) KiB compressed (gzip -9)"
done
