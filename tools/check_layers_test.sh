#!/usr/bin/env bash
# Shows that the layer check fails on a violation: in a scratch copy of the
# game's folders, a rewards/ source includes a world/ header and a platform/
# header includes a game header; the check must name both and exit 1, while
# the untouched copy passes.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for d in platform director scene_helpers services screens economy rewards world match assembly app autoplay tools; do
    cp -r "$root/$d" "$scratch/"
done
bash "$scratch/tools/check_layers.sh" "$scratch" >/dev/null || { echo "the untouched copy fails the check"; exit 1; }
echo '#include "world/level_manager.h"' >> "$scratch/rewards/bubble_manager.cpp"
echo '#include "match/game_manager.h"' >> "$scratch/platform/engine.h"
if out=$(bash "$scratch/tools/check_layers.sh" "$scratch"); then
    echo "the check passed a copy with two bad includes"; exit 1
fi
grep -q 'rewards/bubble_manager.cpp.*"world/level_manager.h"' <<<"$out" || { echo "missed rewards -> world: $out"; exit 1; }
grep -q 'platform/engine.h.*"match/game_manager.h"' <<<"$out" || { echo "missed platform -> match: $out"; exit 1; }
echo "the check names both bad includes"
