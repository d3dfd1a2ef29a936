#!/usr/bin/env bash
# The layer table of docs/architecture.md, checked on every header and source
# of the game: a folder includes only the folders named in its row. Prints
# every offending include; exit 1 if any.
# Usage: tools/check_layers.sh [ROOT]
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# folder -> the folders its files may include (besides its own).
declare -A may=(
    [platform]=""
    [platform/desktop]="platform"
    [scene_helpers]="platform"
    [services]="platform"
    [director]="platform"
    [screens]="director services scene_helpers platform"
    [economy]="screens director services scene_helpers platform"
    [rewards]="economy screens director services scene_helpers platform"
    [world]="rewards economy screens director services scene_helpers platform"
    [match]="world rewards economy screens director services scene_helpers platform"
    [screens/capture]="match world rewards economy screens director services scene_helpers platform"
    [assembly]="screens/capture match world rewards economy screens director services scene_helpers platform/desktop platform"
    [app]="autoplay assembly screens/capture match world rewards economy screens director services scene_helpers platform/desktop platform"
    [main]="autoplay app assembly screens/capture match world rewards economy screens director services scene_helpers platform/desktop platform"
    [autoplay]="assembly screens/capture match world rewards economy screens director services scene_helpers platform/desktop platform"
)
# The folders of the game that the table knows; an include of one of them
# is checked, anything else (the standard library, SDL...) is not.
known=(platform/desktop platform/services platform director scene_helpers services screens/capture screens economy rewards world match assembly app autoplay)

layer_of() {  # path -> its row of the table (the longest folder that matches)
    local p=$1
    case $p in
        app/main.cpp) echo main ;;
        platform/services/*) echo platform ;;
        platform/desktop/*) echo platform/desktop ;;
        screens/capture/*) echo screens/capture ;;
        *) echo "${p%%/*}" ;;
    esac
}

status=0
while IFS= read -r -d '' file; do
    row=$(layer_of "$file")
    [[ -v "may[$row]" ]] || continue
    allowed=" $row ${may[$row]} "
    while IFS=: read -r line inc; do
        target=$(layer_of "$inc")
        [[ " ${known[*]} " == *" ${inc%%/*} "* || $inc == platform/* ]] || continue
        if [[ "$allowed" != *" $target "* ]]; then
            echo "layer rule broken: $file:$line includes \"$inc\" ($row may include: ${may[$row]:-nothing of the game})"
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/')
done < <(find platform director scene_helpers services screens economy rewards world match assembly app autoplay \
              \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
exit $status
