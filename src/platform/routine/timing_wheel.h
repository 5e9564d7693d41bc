#pragma once
// Sleeping routines by wake time. Wake times fall into slots of 1/256 s on a wheel that covers
// 16 s; later ones wait in an overflow heap until the wheel comes round to them. Advancing scans
// only the slots that passed, so a frame costs O(routines due + slots passed), whatever the number
// of routines asleep.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

namespace engine {

template <class Payload>
class TimingWheel {
public:
    struct Entry {
        double wake;
        uint64_t order;  // ties wake in the order they went to sleep
        Payload payload;
        bool operator>(const Entry& o) const { return wake != o.wake ? wake > o.wake : order > o.order; }
    };

    void Insert(double wake, Payload payload) {
        Entry e{wake, order_++, payload};
        int64_t tick = std::max(TickOf(wake), cursor_);
        if (tick - cursor_ < kSlots)
            slots_[Slot(tick)].push_back(e);
        else
            overflow_.push(e);
        ++size_;
    }

    // Moves every entry due at `now` into `due`, earliest first.
    void TakeDue(double now, std::vector<Entry>& due) {
        due.clear();
        int64_t target = TickOf(now);
        if (target < cursor_) target = cursor_;
        int64_t from = std::max(cursor_, target - kSlots + 1);
        for (int64_t tick = from; tick <= target; ++tick) {
            auto& slot = slots_[Slot(tick)];
            if (slot.empty()) continue;
            auto keep = std::partition(slot.begin(), slot.end(), [now](const Entry& e) { return e.wake > now; });
            due.insert(due.end(), keep, slot.end());
            slot.erase(keep, slot.end());
        }
        cursor_ = target;
        while (!overflow_.empty() && TickOf(overflow_.top().wake) - cursor_ < kSlots) {
            const Entry& e = overflow_.top();
            if (e.wake <= now)
                due.push_back(e);
            else
                slots_[Slot(std::max(TickOf(e.wake), cursor_))].push_back(e);
            overflow_.pop();
        }
        size_ -= due.size();
        std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return b > a; });
    }

    void Clear() {
        for (auto& slot : slots_) slot.clear();
        overflow_ = {};
        size_ = 0;
        cursor_ = 0;
    }
    size_t size() const { return size_; }

private:
    static constexpr int64_t kSlots = 4096;
    static constexpr double kSlotsPerSecond = 256.0;
    static int64_t TickOf(double t) { return static_cast<int64_t>(std::floor(t * kSlotsPerSecond)); }
    static size_t Slot(int64_t tick) { return static_cast<size_t>(tick & (kSlots - 1)); }

    std::vector<std::vector<Entry>> slots_ = std::vector<std::vector<Entry>>(kSlots);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> overflow_;
    int64_t cursor_ = 0;
    uint64_t order_ = 0;
    size_t size_ = 0;
};

}  // namespace engine
