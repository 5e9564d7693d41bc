#!/bin/sh
# Runs one scenario script in a fresh data directory and checks how it ends. A script ends with exit
# code 0 unless its header says otherwise ("# expect-exit: 1"), each "# expect-message: TEXT"
# line of its header must appear in what the driver printed, and each "# expect-json: FILE
# EXPRESSION" line names a file the script wrote (relative to the data directory) for which the jq
# expression holds. A script that edits the assets (hot reload) says "# assets: copy" and plays on
# a copy of them in the data directory; "# flags: ..." adds flags to the driver's command line.
#   run-scenario.sh BINARY SCRIPT ASSETS DATA_DIR
set -u
binary=$1
script=$2
assets=$3
data=$4

. "$(dirname "$0")/scratch-dir.sh"
fresh_scratch_dir "$data" || exit 1
expected_exit=$(sed -n 's/^# expect-exit: *\([0-9][0-9]*\).*/\1/p' "$script" | head -n 1)
[ -n "$expected_exit" ] || expected_exit=0
if grep -q '^# assets: copy' "$script"; then
    cp -R -- "$assets" "$data/assets" || exit 1
    assets=$data/assets
fi
flags=$(sed -n 's/^# flags: //p' "$script" | head -n 1)

# A script that takes screenshots draws them in a window (it needs a display); the others run
# without one. Relative paths in the script (dump FILE, screenshot FILE) land in the data directory.
mode=--headless
if grep -q '^screenshot ' "$script"; then mode=; fi
output=$(cd "$data" && "$binary" $mode --data-dir "$data" --assets "$assets" --script "$script" $flags 2>&1)
code=$?
printf '%s\n' "$output"

status=0
if [ "$code" -ne "$expected_exit" ]; then
    echo "run-scenario: exit code $code, expected $expected_exit"
    status=1
fi
messages=$(sed -n 's/^# expect-message: //p' "$script")
if [ -n "$messages" ]; then
    while IFS= read -r message; do
        case $output in
            *"$message"*) ;;
            *) echo "run-scenario: the output lacks: $message"; status=1 ;;
        esac
    done <<END
$messages
END
fi
checks=$(sed -n 's/^# expect-json: //p' "$script")
if [ -n "$checks" ]; then
    while IFS= read -r check; do
        file=${check%% *}
        expression=${check#* }
        if ! jq -e "$expression" "$data/$file" >/dev/null; then
            echo "run-scenario: $file does not hold: $expression"
            status=1
        fi
    done <<END
$checks
END
fi
exit $status
