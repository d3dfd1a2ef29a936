#!/bin/sh
# Regenerates the README's screenshots (docs/images/*.png) with scripted
# window runs of the built game: a fresh saved game, seed 3, no window shown.
# Run from anywhere after building (build/quizstudio).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/quizstudio"
out="$root/docs/images"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Plays the match of seed 3: the right answer of each question, then the
# typed one on the screen's keys.
cat > "$work/match.txt" <<'SCRIPT'
1    press PlayButton
9.5  press AnswerButton4_0
18.5 press AnswerButton4_3
25.5 press AnswerButton4_3
32.5 press AnswerButton4_0
41   press Key_D
41.2 press Key_U
41.4 press Key_B
41.6 press Key_L
41.8 press Key_I
42.0 press Key_N
42.5 press KeyReturn
SCRIPT

# The shop with coins to spend: an unlock drawn and worn.
cat > "$work/shop.txt" <<'SCRIPT'
1    press ShopButton
2    press BuyButton
SCRIPT
# The treasure room with three keys: two chests opened.
cat > "$work/treasure.txt" <<'SCRIPT'
1.5  press GoToChestRoomButton
2.5  press ChestButton1
3.5  press ChestButton3
SCRIPT

shot() {  # shot NAME SECONDS [WIDTH HEIGHT]
    rm -rf "$work/data"
    SDL_VIDEODRIVER=offscreen "$game" --data-dir "$work/data" --seed 3 --input-script "$work/match.txt" \
        --screenshot "$out/$1.png" --at "$2" --width "${3:-540}" --height "${4:-960}" 2>/dev/null
    echo "$out/$1.png"
}

shot_saved() {  # shot_saved NAME SECONDS SCRIPT [PREF VALUE]...: a saved game set up first
    name=$1 at=$2 script=$3
    shift 3
    rm -rf "$work/data"
    while [ $# -ge 2 ]; do "$game" --data-dir "$work/data" prefs set "$1" "$2" >/dev/null; shift 2; done
    SDL_VIDEODRIVER=offscreen "$game" --data-dir "$work/data" --seed 3 --input-script "$work/$script.txt" \
        --screenshot "$out/$name.png" --at "$at" 2>/dev/null
    echo "$out/$name.png"
}

shot title 0.9
shot question 9
shot reveal 13.6
shot typed 41.8
shot typed_reveal 44
shot landscape 13.6 1280 720
shot_saved shop 6 shop TotalCurrencyKey 300
shot_saved treasure 5 treasure CurrentTreasureKeyNumber 3

# Capture mode: the operator answers the first question with A; the player
# in blue, the bots in red.
printf '5 down A\n5.1 up A\n' > "$work/capture.txt"
rm -rf "$work/data"
SDL_VIDEODRIVER=offscreen "$game" --capture --data-dir "$work/data" --seed 3 --input-script "$work/capture.txt" \
    --screenshot "$out/capture.png" --at 6 2>/dev/null
echo "$out/capture.png"

# The league: a player at the league's rank opens it (the globe faces Paris),
# then plays there: the flag on the league set during the opening.
league() {  # league NAME SECONDS
    rm -rf "$work/data"
    "$game" prefs set Rank 6 --data-dir "$work/data" >/dev/null
    SDL_VIDEODRIVER=offscreen "$game" --data-dir "$work/data" --seed 3 --input-script "$work/league.txt" \
        --screenshot "$out/$1.png" --at "$2" 2>/dev/null
    echo "$out/$1.png"
}
printf '1 press LeagueButton\n3 press LeaguePlayButton\n' > "$work/league.txt"
league league 2.5
league league_match 5.5
