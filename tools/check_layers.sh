#!/usr/bin/env bash
# The layer rule of docs/architecture.md: screens/ and world/ reach the match
# director only through director/match_director.h. Their headers include no other
# header of match/; their sources may also read the question record
# (director/qa.h, a plain header). Prints every offending line; exit 1 if any.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"
status=0
check() {  # pattern of files, allowed headers (regex)
    local files="$1" allowed="$2" line
    while IFS= read -r line; do
        [[ -z "$line" ]] && continue
        echo "layer rule broken: $line"
        status=1
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"match/' $files 2>/dev/null |
             grep -vE "\"($allowed)\"" || true)
}
shopt -s nullglob globstar
# screens/capture/ is capture mode, a layer above the match: its twins derive
# from the match's components (library qs_capture).
panels() { local f; for f in "$@"; do [[ $f == screens/capture/* ]] || echo "$f"; done; }
check "$(panels screens/**/*.h world/**/*.h)" 'match/match_director\.h'
check "$(panels screens/**/*.cpp world/**/*.cpp)" 'match/match_director\.h|match/qa\.h'
# The engine knows nothing of the game.
while IFS= read -r line; do
    [[ -z "$line" ]] && continue
    echo "engine includes game code: $line"
    status=1
done < <(grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(match|screens|world|economy|rewards|services|scene_helpers|app)/' platform || true)
exit $status
