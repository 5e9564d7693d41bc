#!/bin/sh
# A kill at any moment of buying farm 0's gate and walking out never strands the player: the game is
# killed (SIGKILL) at several moments, from mid-payment to the first seconds on farm 1, and started
# again on the same data directory. Killed before the gate was bought, the player is on farm 0 and
# can still buy it; killed after, they end on farm 1 with the gate paid for once.
#   gate-survives-a-kill.sh BINARY DATA_DIR
set -u
binary=$1
data=$2
. "$(dirname "$0")/scratch-dir.sh"
fresh_scratch_dir "$data" || exit 1

# Farm 0 with the gate's price and more; the farmer steps into the gate's zone after the start bar.
# The payment takes 2 s; the walk-out counts the farm as completed 2 s after the purchase and loads
# farm 1 1.5 s later.
buy='pref-int OneTime 1
load 1
wait 6.5
expect-scene 2
teleport Farm/Farmer 0 0 16.5'
on_farm1='expect-scene 3
expect-pref main_levelno == 1
expect-pref MainCash == 3000
expect-active Hud/Joystick true
expect-field Farm/Farmer PlayerController.isMoving == true'

status=0
# Seconds after the farmer stepped into the zone: paying, just bought (the doors swing), on the
# road, covered with the farm counted, loading farm 1, on farm 1.
for moment in 1.0 2.3 3.5 4.2 5.6 8.0; do
    store="$data/$moment"
    mkdir -p -- "$store"
    printf 'pref-int MainCash 73000\n%s\nwait %s\nkill\n' "$buy" "$moment" >"$store/killed.scn"
    "$binary" --headless --data-dir "$store" --script "$store/killed.scn" >"$store/killed.out" 2>&1
    code=$?
    if [ "$code" -ne 137 ]; then
        cat "$store/killed.out"
        echo "killed at $moment s: exit code $code, expected 137 (SIGKILL)"
        status=1
        continue
    fi
    if [ "$moment" = 1.0 ]; then
        # Not bought yet: the part paid stands, and buying it now takes the player on.
        printf '%s\nexpect-pref unlock_GateZone10 == 0\nexpect-active Hud/Joystick true\nwait 9\n%s\n' "$buy" "$on_farm1" >"$store/again.scn"
    else
        # Bought: the restart lands on farm 1, or the bought gate walks the farmer out again.
        printf 'load 1\nwait 14\n%s\n' "$on_farm1" >"$store/again.scn"
    fi
    if ! "$binary" --headless --data-dir "$store" --script "$store/again.scn" >"$store/again.out" 2>&1; then
        cat "$store/again.out"
        echo "killed at $moment s: the restart did not end on farm 1"
        status=1
    fi
done
exit $status
