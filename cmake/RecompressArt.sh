#!/usr/bin/env bash
# The desktop build's art for the page: each PNG of the art cache recompressed losslessly
# (optipng: the same pixels in fewer bytes, its metadata dropped), every other file copied.
# Only what changed since the last run is done again; what left the cache leaves the copy.
#
#   cmake/RecompressArt.sh ART_CACHE OUT
set -euo pipefail
src=$1 out=$2
mkdir -p "$out"
for f in "$out"/*; do
  [ -e "$f" ] || continue
  [ -e "$src/$(basename "$f")" ] || rm -f "$f"
done
todo=()
for f in "$src"/* "$src"/.stamp; do
  [ -f "$f" ] || continue
  dst="$out/$(basename "$f")"
  [ "$dst" -nt "$f" ] && continue
  cp "$f" "$dst"
  case "$f" in *.png) todo+=("$dst") ;; esac
done
# Two at a time: the build may run beside other work.
[ ${#todo[@]} -eq 0 ] || printf '%s\0' "${todo[@]}" | xargs -0 -P 2 -n 8 optipng -quiet -o2 -strip all
touch "$out/.stamp"
