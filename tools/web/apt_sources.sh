#!/usr/bin/env bash
# Enables Debian's source packages beside its binary ones in an apt
# configuration folder (/etc/apt unless given), once: the deb822 file
# sources.list.d/debian.sources (Types: deb -> deb deb-src) and a classic
# sources.list (a deb-src line after each deb line's set). Prints "changed"
# when it wrote anything, so the caller knows to run apt-get update.
enable_deb_src_in() {
  local etc=${1:-/etc/apt} changed=0
  local f=$etc/sources.list.d/debian.sources
  if [[ -f $f ]] && grep -q '^Types: deb$' "$f"; then
    sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
    changed=1
  fi
  f=$etc/sources.list
  if [[ -f $f ]] && grep -q '^deb ' "$f" && ! grep -q '^deb-src ' "$f"; then
    sed -n 's/^deb /deb-src /p' "$f" >> "$f"
    changed=1
  fi
  if ((changed)); then echo changed; fi
  return 0
}
