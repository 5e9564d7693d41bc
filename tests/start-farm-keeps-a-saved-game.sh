#!/bin/sh
# `--start-farm` starts a fresh game only in an empty store: given a saved game it refuses (exit 2)
# and the saved game is still there afterwards.
#   start-farm-keeps-a-saved-game.sh BINARY DATA_DIR
set -u
binary=$1
data=$2
. "$(dirname "$0")/scratch-dir.sh"
fresh_scratch_dir "$data" || exit 1
mkdir -p -- "$data/store" || exit 1
printf 'pref-int MainCash 777\n' >"$data/save.scn"
printf 'expect-pref MainCash == 777\nexpect-pref main_levelno == 0\n' >"$data/check.scn"
"$binary" --headless --data-dir "$data/store" --script "$data/save.scn" || exit 1
"$binary" --headless --autoplay --minutes 1 --start-farm 1 --data-dir "$data/store" 2>"$data/refused.txt"
code=$?
cat "$data/refused.txt"
if [ "$code" -ne 2 ]; then
    echo "start-farm: exit code $code, expected 2"
    exit 1
fi
grep -q "already holds a saved game" "$data/refused.txt" || { echo "start-farm: no reason given"; exit 1; }
"$binary" --headless --data-dir "$data/store" --script "$data/check.scn"
