#!/usr/bin/env bash
# The Debian package as a player gets it: builds the .deb from the build tree
# (cpack into a scratch folder), unpacks it into a scratch root and plays a
# whole match with the installed game from another folder; then the desktop
# entry, the metainfo and lintian. Safe beside other tests: everything it
# writes is under its own scratch folder.
#     packaging/package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quizstudio-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "cpack"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb="$scratch/cpack/quizstudio_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || { ls "$scratch/cpack"; fail "no $deb"; }
dpkg-deb --info "$deb"

step "dependencies found by dpkg-shlibdeps"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-ttf libsdl2-image libsdl2-mixer libsqlite3 libcurl4 libfmt fonts-dejavu-core; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "the section is not games"

step "files"
root="$scratch/root"
dpkg -x "$deb" "$root"
share="$root/usr/share"
for f in usr/games/quizstudio usr/share/quizstudio/content/question_bank.json \
    usr/share/quizstudio/content/CREDITS.md usr/share/applications/org.quizstudio.QuizStudio.desktop \
    usr/share/metainfo/org.quizstudio.QuizStudio.metainfo.xml usr/share/icons/hicolor/scalable/apps/quizstudio.svg \
    usr/share/man/man6/quizstudio.6.gz usr/share/doc/quizstudio/copyright usr/share/doc/quizstudio/changelog.gz; do
    [[ -f "$root/$f" ]] || fail "the package lacks /$f"
done
for n in 16 22 24 32 48 64 128 256 512; do
    icon="$share/icons/hicolor/${n}x${n}/apps/quizstudio.png"
    [[ $(file -b "$icon") == "PNG image data, $n x $n,"* ]] || fail "$icon is not a $n x $n PNG: $(file -b "$icon")"
done
# Every option of the command line has its entry in the manual.
man=$(gzip -dc "$share/man/man6/quizstudio.6.gz")
for opt in $("$root/usr/games/quizstudio" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
    [[ $man == *"${opt//-/\\-}"* ]] || fail "the man page lacks $opt"
done

step "the installed game, run from another folder"
game="$root/usr/games/quizstudio"
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
[[ $("$game" --version) == "quizstudio $version" ]] || fail "--version prints '$("$game" --version)'"
"$game" --headless --autoplay --matches 1 --seed 7 --data-dir "$scratch/data" --report "$scratch/report.json" \
    >"$scratch/autoplay.out" 2>"$scratch/autoplay.err" || { cat "$scratch/autoplay.err"; fail "autoplay failed"; }
python3 - "$scratch/report.json" <<'PY' || fail "the autoplay report is wrong: $(cat "$scratch/report.json")"
import json, sys
r = json.load(open(sys.argv[1]))
m = r["matches"]
assert len(m) == 1, "one match"
assert len(m[0]["questionIndexes"]) == 5, "five questions asked"
assert m[0]["playerScore"] + sum(m[0]["botScores"]) > 0, "answers scored"
PY
grep -q "designer files in $share/quizstudio/content\$" "$scratch/data/game.log" ||
    fail "the installed game did not read its installed content: $(grep "designer files in" "$scratch/data/game.log")"
[[ -z $(ls -A "$scratch/elsewhere") ]] || fail "the game wrote into the folder it was started from: $(ls -A)"
# The default save is in the XDG data folder; --content still overrides.
XDG_DATA_HOME="$scratch/xdg" "$game" --headless --frames 30 --content "$scratch/elsewhere/none" >/dev/null 2>&1 ||
    fail "a run with a missing content folder failed"
[[ -f "$scratch/xdg/quizstudio/prefs.sqlite" ]] || fail "no save in \$XDG_DATA_HOME/quizstudio"
grep -q "designer files in $scratch/elsewhere/none\$" "$scratch/xdg/quizstudio/game.log" || fail "--content was not used"

step "desktop-file-validate"
desktop-file-validate "$share/applications/org.quizstudio.QuizStudio.desktop"
step "appstreamcli validate"
appstreamcli validate --no-net "$share/metainfo/org.quizstudio.QuizStudio.metainfo.xml"
step "lintian"
lintian --fail-on error --info "$deb" || fail "lintian reports errors"
echo "package test: passed"
