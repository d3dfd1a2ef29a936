#!/bin/sh
# Screenshots of each scene at both window sizes, for checking that renderer
# work leaves pictures unchanged: run it before and after, then
#   cmp -s before/X.png after/X.png   (or compare them all with `diff -r`).
# Usage: bench/scene_shots.sh OUT_DIR [GAME]   (GAME: default build/quizstudio)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
game=${2:-"$root/build/quizstudio"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# The match of seed 3, answered right, then the typed question on the keys.
cat > "$work/match.txt" <<'SCRIPT'
1    press PlayButton
9.5  press AnswerButton4_1
18.5 press AnswerButton4_0
25.5 press AnswerButton4_2
32.5 press AnswerButton4_0
41   press Key_M
41.3 press Key_A
41.6 press Key_R
41.9 press Key_S
SCRIPT
printf '5 down A\n5.1 up A\n' > "$work/capture.txt"
printf '1 press LeagueButton\n3 press LeaguePlayButton\n' > "$work/league.txt"

shot() {  # shot NAME SECONDS WIDTH HEIGHT [options...]
    name=$1 at=$2 w=$3 h=$4
    shift 4
    rm -rf "$work/data"
    case $name in league*) "$game" prefs set Rank 6 --data-dir "$work/data" >/dev/null ;; esac  # the league's rank
    SDL_VIDEODRIVER=offscreen "$game" --data-dir "$work/data" --seed 3 --width "$w" --height "$h" \
        --screenshot "$out/${name}_${w}x${h}.png" --at "$at" "$@" 2>/dev/null
}

for size in "540 960" "1080 1920"; do
    set -- $size
    w=$1 h=$2
    for moment in title:0.9 opening:3 question:9 reaction:10.2 typed:42.2 results:47; do
        shot "match_${moment%%:*}" "${moment#*:}" "$w" "$h" --input-script "$work/match.txt"
    done
    for moment in opening:2 answered:6; do
        shot "capture_${moment%%:*}" "${moment#*:}" "$w" "$h" --capture --input-script "$work/capture.txt"
    done
    for moment in globe:2.5 match:5.5; do
        shot "league_${moment%%:*}" "${moment#*:}" "$w" "$h" --input-script "$work/league.txt"
    done
done
ls "$out"
