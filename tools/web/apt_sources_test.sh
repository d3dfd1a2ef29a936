#!/usr/bin/env bash
# The deb-src enabling step of the browser build's set-up, on scratch apt
# folders shaped like a fresh Debian machine's: deb822, classic, both, and
# already enabled (nothing written, so no apt-get update).
set -uo pipefail
source "$(dirname "$0")/apt_sources.sh"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail=0
check() {  # what, expected, actual
  if [[ $2 != "$3" ]]; then echo "FAIL: $1"; echo "  expected: $2"; echo "  got:      $3"; fail=1; fi
}
stanza() {  # types, suite
  printf 'Types: %s\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\n\n' "$1" "$2"
}

# deb822: every stanza of binary packages gains source packages.
d=$tmp/deb822; mkdir -p "$d/sources.list.d"
{ stanza deb bookworm; stanza deb bookworm-security; } > "$d/sources.list.d/debian.sources"
check "deb822 reports a change" changed "$(enable_deb_src_in "$d")"
check "deb822 stanzas" "Types: deb deb-src,Types: deb deb-src" "$(grep '^Types:' "$d/sources.list.d/debian.sources" | paste -sd,)"
check "deb822 a second time writes nothing" "" "$(enable_deb_src_in "$d")"

# Classic sources.list: one deb-src line per deb line, comments left alone.
d=$tmp/classic; mkdir -p "$d"
printf '# deb http://old.example/debian buster main\ndeb http://deb.debian.org/debian bookworm main\ndeb [arch=amd64] http://deb.debian.org/debian-security bookworm-security main\n' > "$d/sources.list"
check "classic reports a change" changed "$(enable_deb_src_in "$d")"
check "classic deb-src lines" "deb-src http://deb.debian.org/debian bookworm main|deb-src [arch=amd64] http://deb.debian.org/debian-security bookworm-security main" \
  "$(grep '^deb-src ' "$d/sources.list" | paste -sd'|')"
check "classic a second time writes nothing" "" "$(enable_deb_src_in "$d")"
check "classic keeps its deb lines" 2 "$(grep -c '^deb ' "$d/sources.list")"

# Both kinds on one machine: both enabled.
d=$tmp/both; mkdir -p "$d/sources.list.d"
stanza deb bookworm > "$d/sources.list.d/debian.sources"
echo 'deb http://deb.debian.org/debian bookworm-backports main' > "$d/sources.list"
check "both report a change" changed "$(enable_deb_src_in "$d")"
check "both: deb822" "Types: deb deb-src" "$(grep '^Types:' "$d/sources.list.d/debian.sources")"
check "both: classic" 1 "$(grep -c '^deb-src ' "$d/sources.list")"

# Already enabled, or no sources at all: nothing to do.
d=$tmp/enabled; mkdir -p "$d/sources.list.d"
stanza 'deb deb-src' bookworm > "$d/sources.list.d/debian.sources"
before=$(cat "$d/sources.list.d/debian.sources")
check "enabled reports nothing" "" "$(enable_deb_src_in "$d")"
check "enabled is untouched" "$before" "$(cat "$d/sources.list.d/debian.sources")"
check "an empty folder reports nothing" "" "$(enable_deb_src_in "$tmp/none")"

((fail)) && exit 1
echo "apt sources: all cases passed"
