#!/usr/bin/env bash
# Kills the game at random moments and checks that the saved game survives.
#
#   tools/crash_test.sh [KILLS] [DATA_DIR]
#
# Each round starts the built game (build/quizstudio, or $QS_GAME) on the same
# saved game, playing matches through the player's controls, and kills it with
# SIGKILL after a random delay: often during start-up, mostly in the middle of
# a match or of its saving. After each kill it checks that
#   - the game was still running when killed (it had not failed on its own);
#   - the preference store passes SQLite's full integrity check;
#   - level, rank, balance and question cursor never went back;
#   - nothing the game reported as completed is lost: the store holds at least
#     the level, rank and balance of the last match it printed;
#   - every line of every log file is whole and tagged with a time and level,
#     and every line of "analytics.jsonl" and its rotated files is a whole JSON
#     object (but a last line the kill cut short, which the next start removes);
#   - each small file of the data folder ("Timer.txt", "SKIN", "PUPITRE",
#     "remote_config.json" once they exist) is whole: one or more JSON
#     objects, never empty;
#   - no data folder entry is a link, killed runs leave at most one temporary
#     file behind (the next start clears it), and the save's lock is free.
# Every run opens the treasure room's chests and plays the league on a
# 5-second chrono ("Timer.txt"); every other run also buys unlocks (--shop 50:
# "SKIN" and "PUPITRE" are written when an item is equipped). Buying spends
# coins, so in those runs the balance is not held to the last match's.
# The saved game lives on from round to round (a new save first, a long-lived
# one later). Prints one line per failure and a summary; the exit status is 1
# if anything failed. DATA_DIR (default: a fresh temporary folder) is kept on
# failure for inspection.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${QS_GAME:-$root/build/quizstudio}
kills=${1:-100}
keep=${2:+yes}
data=${2:-$(mktemp -d /tmp/quizstudio-crash-XXXXXX)}
mkdir -p "$data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "round $round: $*"
    failures=$((failures + 1))
}

# value KEY: the stored integer, 0 when missing.
value() { awk -F'\t' -v k="$1" '$1 == k { print $3; found = 1 } END { if (!found) print 0 }' "$work/prefs"; }

# The lines of a file but a last one without its line break.
whole_lines() { if [[ -s $1 && $(tail -c 1 "$1" | od -An -c | tr -d ' ') != '\n' ]]; then sed '$d' "$1"; else cat "$1"; fi; }

declare -A written=()
declare -A best=([LM_CurrentLevel]=0 [Rank]=0 [TotalCurrencyKey]=0 [questionIndex]=0)
line_pattern='^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} \[(debug|info|warning|error)\] '

for ((round = 1; round <= kills; round++)); do
    # Start-up kills (first 40 ms) in one round of five, else up to 2.5 s in.
    if ((RANDOM % 5 == 0)); then delay=$(printf '0.%03d' $((RANDOM % 40))); else
        delay=$(printf '%d.%03d' $((RANDOM % 3)) $((RANDOM % 1000))); fi
    shop=$((round % 2 ? 50 : 0))
    "$game" --headless --autoplay --matches 100000 --shop "$shop" --league-seconds 5 --seed "$RANDOM$round" \
        --data-dir "$data" >"$work/out" 2>/dev/null &
    pid=$!
    sleep "$delay"
    if ! kill -KILL "$pid" 2>/dev/null; then
        wait "$pid"
        fail "the game ended on its own (status $?) before the kill at ${delay}s"
    fi
    wait "$pid" 2>/dev/null

    if [[ -f $data/prefs.sqlite ]]; then
        verdict=$("$game" prefs check --data-dir "$data" 2>&1)
        [[ $verdict == ok ]] || fail "integrity check: $verdict"
    fi
    if ! "$game" prefs list --data-dir "$data" >"$work/prefs" 2>"$work/err"; then
        fail "the next start cannot read the store: $(cat "$work/err")"
        continue
    fi
    ls "$data" | grep -q '\.corrupt' && fail "the store was found damaged and moved aside"
    for key in "${!best[@]}"; do
        now=$(value "$key")
        ((now < best[$key])) && ! [[ $key == TotalCurrencyKey && $shop != 0 ]] &&
            fail "$key went back from ${best[$key]} to $now"
        best[$key]=$now
    done
    # The last match the game reported complete (whole lines only).
    last=$(grep -E '^match [0-9]+: .*balance -?[0-9]+->-?[0-9]+' "$work/out" | tail -n 1)
    if [[ -n $last ]]; then
        [[ $last =~ level\ [0-9]+-\>([0-9]+),\ rank\ [0-9]+-\>([0-9]+),\ balance\ -?[0-9]+-\>(-?[0-9]+) ]]
        for pair in "LM_CurrentLevel ${BASH_REMATCH[1]}" "Rank ${BASH_REMATCH[2]}" \
            "TotalCurrencyKey ${BASH_REMATCH[3]}"; do
            set -- $pair
            [[ $1 == TotalCurrencyKey && $shop != 0 ]] && continue
            (($(value "$1") >= $2)) || fail "$1 is $(value "$1"), below the $2 of the last completed match"
        done
    fi
    # A kill in the middle of a write may cut the last line short (a line
    # crossing a page of the disk cache is copied in two steps); the next
    # start cuts it away before writing, so every other line must be whole.
    for log in "$data"/game*.log; do
        [[ -f $log ]] || continue
        bad=$(whole_lines "$log" | grep -cvE "$line_pattern")
        ((bad == 0)) || fail "$bad broken lines in $(basename "$log"), first: $(whole_lines "$log" | grep -vE "$line_pattern" | head -n 1)"
    done
    for events in "$data"/analytics*.jsonl; do
        [[ -s $events ]] || continue
        bad=$(whole_lines "$events" | grep -cv '^{.*}$')
        ((bad == 0)) || fail "$bad broken lines in $(basename "$events")"
    done
    for name in Timer.txt SKIN PUPITRE remote_config.json; do
        f=$data/$name
        [[ -e $f ]] || continue
        written[$name]=$((${written[$name]:-0} + 1))
        content=$(tr -d ' \t\r\n' <"$f")
        [[ $content == \{*\} ]] || fail "$name is not whole: $(head -c 80 "$f")"
    done
    links=$(find "$data" -maxdepth 1 -type l | wc -l)
    ((links == 0)) || fail "$links links in the data folder"
    temps=$(find "$data" -maxdepth 1 -name '*.tmp' | wc -l)
    ((temps <= 1)) || fail "$temps temporary files left behind"
    flock -n "$data/game.lock" true || fail "the save's lock is still held after the kill"
done

echo "$kills kills, $failures failures; saved game: level ${best[LM_CurrentLevel]}, rank ${best[Rank]}," \
    "balance ${best[TotalCurrencyKey]}, question cursor ${best[questionIndex]} ($data)"
echo "rounds with each file present: Timer.txt ${written[Timer.txt]:-0}, SKIN ${written[SKIN]:-0}," \
    "PUPITRE ${written[PUPITRE]:-0}, remote_config.json ${written[remote_config.json]:-0}; WAL at the end:" \
    "$(stat -c %s "$data/prefs.sqlite-wal" 2>/dev/null || echo 0) bytes"
if ((failures == 0)) && [[ -z $keep ]]; then rm -rf "$data"; fi
((failures == 0))
