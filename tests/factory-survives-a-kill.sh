#!/bin/sh
# Goods in farm 0's ice-cream factory survive a kill: the game is killed (SIGKILL) with three
# bottles in the pipeline (one on the table, one on the belt, one under the countdown) and started
# again on the same data directory, where all three stand on the output table and the farmer can
# take them.
#   factory-survives-a-kill.sh BINARY DATA_DIR
set -u
binary=$1
data=$2
. "$(dirname "$0")/scratch-dir.sh"
fresh_scratch_dir "$data" || exit 1

cat >"$data/killed.scn" <<'SCRIPT'
prefs-clear
pref-int unlock_PenZone10 1
pref-int unlock_CowPen110 1
pref-int CowMilkSavedCowPen110 3
pref-int StartCash_Level0 1
pref-int unlock_FactoryZone10 1
load 2
frames 2
expect-active Sites/IceCreamFactory/Machine true
teleport Farm/Farmer 9.7 0 5.7
wait 0.5
teleport Farm/Farmer -3.7 0 15.6
wait 1.2
teleport Farm/Farmer 0 0 -4
wait 3.8
expect-field Sites/IceCreamFactory/Machine IceCreamFactory.current == 3
expect-field Sites/IceCreamFactory/Machine IceCreamFactory.current2 == 1
kill
SCRIPT
cat >"$data/again.scn" <<'SCRIPT'
load 2
frames 2
expect-field Sites/IceCreamFactory/Machine IceCreamFactory.current2 == 3
expect-field Sites/IceCreamFactory/Machine IceCreamFactory.current == 3
expect-count "Sites/IceCreamFactory/IceCream(Clone)" == 3
teleport Farm/Farmer -6 0 10.4
wait 1
expect-count "Farm/Farmer/**/IceCream(Clone)" == 3
expect-pref IceFactorySavedIceCreamFactory10 == 0
SCRIPT

exec sh "$(dirname "$0")/kill-then-restart.sh" "$binary" "$data" "the factory's goods"
