#!/bin/sh
# Runs the game binary with given arguments in a fresh data directory and checks its exit code and
# that its output holds a text (and, with EXPECT_ABSENT set in the environment, that it does not
# hold that one).
#   expect-run.sh CODE TEXT DATA_DIR BINARY ARGS...
set -u
expected_exit=$1
text=$2
data=$3
shift 3
. "$(dirname "$0")/scratch-dir.sh"
fresh_scratch_dir "$data" || exit 1
output=$(cd "$data" && "$@" 2>&1)
code=$?
printf '%s\n' "$output"
status=0
if [ "$code" -ne "$expected_exit" ]; then
    echo "expect-run: exit code $code, expected $expected_exit"
    status=1
fi
case $output in
    *"$text"*) ;;
    *) echo "expect-run: the output lacks: $text"; status=1 ;;
esac
if [ -n "${EXPECT_ABSENT:-}" ]; then
    case $output in
        *"$EXPECT_ABSENT"*) echo "expect-run: the output holds: $EXPECT_ABSENT"; status=1 ;;
    esac
fi
exit $status
