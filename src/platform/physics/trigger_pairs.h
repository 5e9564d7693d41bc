#pragma once
// The trigger pairs that overlap, kept from step to step, so that each step only the colliders
// that moved are looked at again and enter / stay / exit follow from what changed.
//
// Each update round: for every collider that moved, Recheck(it) marks its pairs unconfirmed, then
// Confirm(a, b) for every pair found overlapping. Finish() reports the unconfirmed pairs as exits
// (and forgets them), the new ones as enters, and every remaining pair as a stay.
#include <cstdint>
#include <vector>

namespace engine {

class TriggerPairs {
public:
    void Clear();

    void Recheck(uint32_t slot, uint32_t round);
    void Confirm(uint32_t a, uint32_t b, uint32_t round);
    // Forgets every pair of `slot` without reporting anything.
    void RemoveAll(uint32_t slot);

    template <class Exit, class Enter, class Stay> void Finish(Exit&& exit, Enter&& enter, Stay&& stay) {
        for (uint32_t index : checked_) {
            Pair& p = pairs_[index];
            if (!p.live || p.touching) continue;
            exit(p.a, p.b);
            Release(index);
        }
        for (uint32_t index : checked_) {
            Pair& p = pairs_[index];
            if (!p.live || !p.fresh) continue;
            p.fresh = false;
            enter(p.a, p.b);
        }
        checked_.clear();
        for (const Pair& p : pairs_)
            if (p.live) stay(p.a, p.b);
    }

private:
    struct Pair {
        uint32_t a = 0, b = 0;
        uint32_t round = 0;
        bool touching = false;
        bool fresh = false;
        bool live = false;
    };
    std::vector<uint32_t>& PairsOf(uint32_t slot);
    void Release(uint32_t index);
    static void Unlink(std::vector<uint32_t>& list, uint32_t index);

    std::vector<Pair> pairs_;
    std::vector<uint32_t> free_;
    std::vector<std::vector<uint32_t>> bySlot_;  // pair indices of each collider slot
    std::vector<uint32_t> checked_;              // pairs looked at this round
};

}  // namespace engine
