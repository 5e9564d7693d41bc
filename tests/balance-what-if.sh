#!/bin/sh
# scripts/balance --set on a price: the bot plays 16 minutes of seed 1 today and with the crop field's price cut
# on a copy of the assets, and the list shows the field bought sooner; the real file stays as it
# was, and a --set that names no value is refused.
#   balance-what-if.sh BUILD_DIR DATA_DIR
set -u
build=$1
data=$2
. "$(dirname "$0")/scratch-dir.sh"
fresh_scratch_dir "$data" || exit 1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
before=$(cksum <"$source_dir/assets/scenes/farm0.json")
price=scenes/farm0.json:/objects/Carry/children/CropField/components/CorpSetup/unlockAmount
export BALANCE_NO_BUILD=1 BUILD_DIR=$build
output=$("$source_dir/scripts/balance" --minutes 16 --seeds 1 --set "$price=150" "$data/what-if.png" 2>&1)
code=$?
printf '%s\n' "$output"
status=0
fail() { echo "balance-what-if: $1"; status=1; }
[ "$code" -eq 0 ] || fail "exit code $code"
[ -s "$data/what-if.png" ] || fail "no chart"
printf '%s\n' "$output" | grep -q "^what-if: assets/$(echo "$price" | sed 's/:/ /') = 150$" || fail "the what-if is not named"
printf '%s\n' "$output" | grep -Eq '^  [0-9]+  [0-9]+:[0-9]{2}  CropField  150$' || fail "the what-if run did not buy the field at 150"
printf '%s\n' "$output" | grep -Eq '^  CropField  [0-9]+:[0-9]{2} -> [0-9]+:[0-9]{2} \([0-9]+:[0-9]{2} sooner\)$' ||
    fail "the field's purchase did not move sooner"
[ "$(cksum <"$source_dir/assets/scenes/farm0.json")" = "$before" ] || fail "the real farm0.json changed"

output=$("$source_dir/scripts/balance" --minutes 1 --seeds 1 --set "scenes/farm0.json:/objects/Nowhere/name=1" "$data/none.png" 2>&1)
code=$?
[ "$code" -eq 2 ] || fail "a --set at no value: exit code $code, expected 2"
case $output in
    *"assets/scenes/farm0.json: no value at /objects/Nowhere/name"*) ;;
    *) fail "a --set at no value does not say so: $output" ;;
esac
exit $status
