#!/bin/sh
# Lets the autoplay bot play on a fresh data directory and checks how the run ended.
#   run-autoplay.sh BINARY DATA_DIR FARM MINUTES SEED [--twice] [--income-level L] [CHECK ...]
# The run must exit 0, log no error (a sanitizer's report included) nor anything but warnings on
# stderr, and print a progress line per
# game minute (MINUTES is a whole number) and its summary. Each CHECK is a jq
# expression that must be true of the report, e.g. '.end.earned.customers > 0'. With --twice the
# same seed plays again from a fresh directory and both reports must be byte for byte the same.
# With --income-level the fresh game on FARM starts at that income level, as a player who came
# through the gates before it brings.
set -u
binary=$1
data=$2
farm=$3
minutes=$4
seed=$5
shift 5
twice=false
if [ "${1:-}" = "--twice" ]; then
    twice=true
    shift
fi
level=""
if [ "${1:-}" = "--income-level" ]; then
    level=$2
    shift 2
fi
. "$(dirname "$0")/scratch-dir.sh"
fresh_scratch_dir "$data" || exit 1

play() {
    mkdir -p -- "$data/$1" || return 1
    "$binary" --headless --autoplay --minutes "$minutes" --seed "$seed" --start-farm "$farm" \
        ${level:+--income-level "$level"} --data-dir "$data/$1" --report "$data/$1.json" >"$data/$1.out" 2>"$data/$1.err"
    code=$?
    cat "$data/$1.out"
    if [ "$code" -ne 0 ]; then
        cat "$data/$1.err"
        echo "run-autoplay: exit code $code"
        return 1
    fi
    if grep -E '^error: |runtime error|ERROR: (Address|Leak)Sanitizer' "$data/$1.err"; then
        echo "run-autoplay: the run logged errors (above)"
        return 1
    fi
    # The game's debug lines show only when asked for (--verbose): the terminal holds the progress.
    if grep -v '^warning: ' "$data/$1.err"; then
        echo "run-autoplay: the run printed more than warnings on stderr (above)"
        return 1
    fi
    # A progress line per game minute, then the summary with the wall time.
    lines=$(grep -c '^autoplay [0-9][0-9]*:00  cash ' "$data/$1.out")
    if [ "$lines" -ne "$minutes" ] || ! grep -q '^autoplay: farm .* wall seconds per game hour' "$data/$1.out"; then
        echo "run-autoplay: expected $minutes progress lines and a summary, saw $lines lines"
        return 1
    fi
}

play first || exit 1
status=0
if $twice; then
    play second || exit 1
    if ! cmp -s "$data/first.json" "$data/second.json"; then
        echo "run-autoplay: the same seed wrote different reports:"
        diff "$data/first.json" "$data/second.json" | head -n 20
        status=1
    fi
fi
for check in "$@"; do
    if [ "$(jq "$check" "$data/first.json")" != "true" ]; then
        echo "run-autoplay: the report fails: $check"
        status=1
    fi
done
exit $status
