#pragma once
// A uniform grid over the ground plane (x and z), hashed so that only occupied cells cost memory.
// Items are small integer ids; an item covering several cells is listed in each, so callers that
// walk a range see it more than once and de-duplicate with a stamp of their own.
#include <cstdint>
#include <vector>

#include "platform/physics/shapes.h"

namespace engine {

struct CellRange {
    int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty by default

    bool operator==(const CellRange&) const = default;
    bool empty() const { return x1 < x0 || z1 < z0; }
    int64_t count() const { return empty() ? 0 : int64_t{x1 - x0 + 1} * int64_t{z1 - z0 + 1}; }
};

class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize = 2.0f) { Clear(cellSize); }

    // Forgets every item and sets the cell edge length.
    void Clear(float cellSize);
    float cellSize() const { return cellSize_; }

    CellRange RangeOf(const Aabb& box) const;
    int32_t CellOf(float coordinate) const;

    void Insert(uint32_t item, const CellRange& range);
    void Remove(uint32_t item, const CellRange& range);

    // The items listed in cell (x, z), or null when it holds none.
    const std::vector<uint32_t>* Items(int32_t x, int32_t z) const;

    template <class F> void ForEachInRange(const CellRange& range, F&& f) const {
        for (int32_t x = range.x0; x <= range.x1; ++x)
            for (int32_t z = range.z0; z <= range.z1; ++z)
                if (const std::vector<uint32_t>* items = Items(x, z))
                    for (uint32_t item : *items) f(item);
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    static uint64_t Key(int32_t x, int32_t z) {
        return (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(z);
    }
    size_t Slot(uint64_t key) const;
    uint32_t FindCell(int32_t x, int32_t z) const;  // kEmpty when the cell was never used
    uint32_t FindOrAddCell(int32_t x, int32_t z);
    void Grow();

    float cellSize_ = 2.0f;
    float inverseCellSize_ = 0.5f;
    // Open addressing, key and cell side by side so a lookup reads one place: key is valid where
    // cell != kEmpty.
    struct HashSlot {
        uint64_t key = 0;
        uint32_t cell = kEmpty;
    };
    std::vector<HashSlot> table_;
    std::vector<std::vector<uint32_t>> cells_;
    int shift_ = 64;
};

}  // namespace engine
