#!/bin/sh
# `--events` after a short autoplay run from a fresh install prints the analytics events the
# stand-ins recorded: the splash's events and the game's design events, each reaching both clients.
#   events-after-autoplay.sh BINARY DATA_DIR
set -u
binary=$1
data=$2
. "$(dirname "$0")/scratch-dir.sh"
fresh_scratch_dir "$data" || exit 1
mkdir -p -- "$data/store" || exit 1
"$binary" --headless --autoplay --minutes 2 --data-dir "$data/store" >"$data/play.txt" || { cat "$data/play.txt"; exit 1; }
"$binary" --events --data-dir "$data/store" >"$data/events.txt" || exit 1
cat "$data/events.txt"
for expected in \
    "GameAnalytics  design                OnSDKInitialized" "AppAnalytics   event                 OnSDKInitialized" \
    "GameAnalytics  design                TernSplashLoading" "AppAnalytics   event                 TernSplashLoading" \
    "GameAnalytics  design                open_rack" "AppAnalytics   event                 Design                            parameter=open_rack"; do
    grep -qF "$expected" "$data/events.txt" || { echo "events: no line with '$expected'"; exit 1; }
done
"$binary" --events "$data/store/missing.jsonl" 2>"$data/missing.txt"
code=$?
if [ "$code" -ne 2 ] || ! grep -q "no event log yet" "$data/missing.txt"; then
    echo "events: a missing log gave exit code $code and '$(cat "$data/missing.txt")'"
    exit 1
fi
