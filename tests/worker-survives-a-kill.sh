#!/bin/sh
# A produce carrier hired on farm 0 keeps the rack stocked on its own: the farmer pays for it at its
# hire zone, then stands aside for three game minutes while the worker carries the pen's milk from
# the spot to the rack and the customers pay into the rack's pile. The game is killed (SIGKILL) and
# started again on the same data directory, where the worker is there and at work at once.
#   worker-survives-a-kill.sh BINARY DATA_DIR
set -u
binary=$1
data=$2
. "$(dirname "$0")/scratch-dir.sh"
fresh_scratch_dir "$data" || exit 1

cat >"$data/killed.scn" <<'SCRIPT'
prefs-clear
pref-int unlock_PenZone10 1
pref-int unlock_CowPen110 1
pref-int CowFoodSavedCowPen110 18
pref-int CowMilkSavedCowPen110 4
pref-int StartCash_Level0 1
pref-int unlock_RackZone00 1
pref-int MyLevelNo_Rack00 0
pref-int MainCash 2300
load 2
frames 2
expect-active Sites/ProduceCarrier false
expect-active Sites/HireProduceCarrier true
expect-active Hud/UpgradeCanvas/Panel/WorkersTab false
# Standing in the hire zone shows what the worker does, and pays for him.
teleport Farm/Farmer -3.5 0 6.5
wait 0.5
expect-active Sites/HireProduceCarrier/Popup true
wait 2.5
expect-pref unlock_WorkerZone10 == 1
expect-pref MainCash == 100
expect-active Sites/ProduceCarrier true
expect-active Sites/HireProduceCarrier false
# Three game minutes without the stick: the rack is stocked from the spot and customers pay.
teleport Farm/Farmer 0 0 -4
wait 180
expect-count "Selling/Rack/CashPile/CashBundle*" > 20
expect-pref MainCash == 100
kill
SCRIPT
cat >"$data/again.scn" <<'SCRIPT'
pref-int CowMilkSavedCowPen110 5
load 2
# The hire zone restores its purchase a moment after the scene starts.
wait 0.2
expect-active Sites/ProduceCarrier true
expect-active Sites/HireProduceCarrier false
expect-field Pens/CowPen1/Spot FoodCollectTrigger.counter == 5
teleport Farm/Farmer 0 0 -4
wait 8
expect-count "Sites/ProduceCarrier/Stacks/Front/*" > 0
expect-field Pens/CowPen1/Spot FoodCollectTrigger.counter < 5
SCRIPT

exec sh "$(dirname "$0")/kill-then-restart.sh" "$binary" "$data" "the hired worker at work"
