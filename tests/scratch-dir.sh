# Sourced by the test scripts. fresh_scratch_dir DIR wipes DIR and makes it again, empty; only a
# build's scratch directory (a path through scenario-data/) is ever wiped.
fresh_scratch_dir() {
    case $1 in
        */scenario-data/*) ;;
        *) echo "$0: '$1' is not a scenario-data directory"; return 1 ;;
    esac
    rm -rf -- "$1" && mkdir -p -- "$1"
}
