#!/usr/bin/env bash
# Makes an assets folder with a catalogue of COUNT videos, for the start-up, idle and frame
# benchmarks. Everything but the catalogue and the manifest links to the real assets; the
# catalogue repeats the real videos under numbered names, each with a thumbnail entry of its
# own in the manifest (so every button decodes and draws its own picture).
#
#   bench/make_catalogue.sh DIR COUNT      (DIR is created or refreshed)
set -euo pipefail
cd "$(dirname "$0")/.."
DIR=${1:?usage: make_catalogue.sh DIR COUNT}
COUNT=${2:?usage: make_catalogue.sh DIR COUNT}
SRC=$PWD/assets

mkdir -p "$DIR"
for entry in "$SRC"/*; do
  name=$(basename "$entry")
  [ "$name" = videos.json ] || [ "$name" = assets.json ] && continue
  ln -sfn "$entry" "$DIR/$name"
done

jq --argjson count "$COUNT" '
  .videos as $v | ($v | length) as $n
  | .videos = [range(0; $count) as $i
      | $v[$i % $n]
      | if $i < $n then . else .base = "\(.base)_\($i)" | .title = "\(.title) \($i)" end]' \
  "$SRC/videos.json" >"$DIR/videos.json"

jq --slurpfile real "$SRC/videos.json" --argjson count "$COUNT" '
  . as $m | $real[0].videos as $v | ($v | length) as $n
  | reduce range($n; $count) as $i
      ($m; .["thumbnail.\($v[$i % $n].base)_\($i)"] = $m["thumbnail." + $v[$i % $n].base])' \
  "$SRC/assets.json" >"$DIR/assets.json"
