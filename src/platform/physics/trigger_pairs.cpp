/*
 * Tracks overlapping collider pairs across rounds in a pool of reusable entries, with each pair's
 * index listed under both of its slots. Recheck and Confirm queue indices in checked_, which
 * Finish later turns into exits and enters. Releasing a pair unlinks it from those lists and puts
 * its index on free_.
 */
#include "platform/physics/trigger_pairs.h"

#include <algorithm>

namespace engine {

void TriggerPairs::Clear() {
    pairs_.clear();
    free_.clear();
    bySlot_.clear();
    checked_.clear();
}

std::vector<uint32_t>& TriggerPairs::PairsOf(uint32_t slot) {
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1);
    return bySlot_[slot];
}

void TriggerPairs::Recheck(uint32_t slot, uint32_t round) {
    for (uint32_t index : PairsOf(slot)) {
        Pair& p = pairs_[index];
        // The stamp keeps a pair from being queued twice when both its colliders moved, so each
        // round needs a new number.
        if (p.round == round) continue;
        p.round = round;
        p.touching = false;
        checked_.push_back(index);
    }
}

void TriggerPairs::Confirm(uint32_t a, uint32_t b, uint32_t round) {
    std::vector<uint32_t>& ofA = PairsOf(a);
    for (uint32_t index : ofA) {
        Pair& p = pairs_[index];
        if (p.a == b || p.b == b) {
            p.round = round;
            p.touching = true;
            return;
        }
    }
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(pairs_.size());
        pairs_.emplace_back();
    }
    pairs_[index] = Pair{a, b, round, true, true, true};
    // Filled before PairsOf(b), which may resize bySlot_ and leave ofA dangling.
    ofA.push_back(index);
    PairsOf(b).push_back(index);
    checked_.push_back(index);
}

void TriggerPairs::Unlink(std::vector<uint32_t>& list, uint32_t index) {
    auto it = std::find(list.begin(), list.end(), index);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

void TriggerPairs::Release(uint32_t index) {
    Pair& p = pairs_[index];
    Unlink(PairsOf(p.a), index);
    Unlink(PairsOf(p.b), index);
    // Indices may still sit in checked_; Finish skips them by this flag.
    p.live = false;
    free_.push_back(index);
}

void TriggerPairs::RemoveAll(uint32_t slot) {
    if (slot >= bySlot_.size()) return;
    std::vector<uint32_t> mine;
    // Swapped out so the loop can unlink from other lists without touching the one it walks.
    mine.swap(bySlot_[slot]);
    for (uint32_t index : mine) {
        Pair& p = pairs_[index];
        Unlink(PairsOf(p.a == slot ? p.b : p.a), index);
        p.live = false;
        free_.push_back(index);
    }
    // Keep the emptied list's storage for the slot's next occupant.
    mine.clear();
    bySlot_[slot].swap(mine);
}

}  // namespace engine
