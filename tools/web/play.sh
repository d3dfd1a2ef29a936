#!/usr/bin/env bash
# ./play --web [--port N] [--lan]: builds the browser version and serves it.
# On 127.0.0.1 the page is cross-origin isolated and runs the build with
# threads; --lan also serves on the machine's network address (printed, with
# a QR code for a phone's camera), where browsers give a plain-http page no
# isolation: phones there run the build without threads.
set -euo pipefail
cd "$(dirname "$0")/../.."
port=8080 lan=no
while (($#)); do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --lan) lan=yes; shift ;;
    *) echo "play --web: unknown option $1 (use --port N, --lan)" >&2; exit 2 ;;
  esac
done
./setup --web
site=$(tools/web/build.sh | tail -1)
host=127.0.0.1
if [[ $lan == yes ]]; then
  host=0.0.0.0
  address=$(hostname -I 2>/dev/null | awk '{print $1}')
  if [[ -n $address ]]; then
    echo "On a phone on the same network: http://$address:$port/"
    qrencode -t ANSIUTF8 "http://$address:$port/" || true
  else
    echo "play --web: no network address found; serving on every interface" >&2
  fi
fi
echo "Quiz Studio in the browser: http://127.0.0.1:$port/  (Ctrl+C stops)"
exec python3 tools/web/serve.py "$site" --port "$port" --host "$host"
