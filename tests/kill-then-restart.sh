#!/bin/sh
# The second half of a kill test: plays DATA_DIR/killed.scn, which must end with the game killed
# (SIGKILL, its `kill` line), then DATA_DIR/again.scn on the same data directory, which must pass.
#   kill-then-restart.sh BINARY DATA_DIR WHAT   (WHAT: what the restart should find, for the message)
set -u
binary=$1
data=$2
what=$3
"$binary" --headless --data-dir "$data" --script "$data/killed.scn" >"$data/killed.out" 2>&1
code=$?
if [ "$code" -ne 137 ]; then
    cat "$data/killed.out"
    echo "exit code $code, expected 137 (SIGKILL)"
    exit 1
fi
if ! "$binary" --headless --data-dir "$data" --script "$data/again.scn" >"$data/again.out" 2>&1; then
    cat "$data/again.out"
    echo "the restart did not find $what"
    exit 1
fi
