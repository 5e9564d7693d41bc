/*
 * Hashes the cells of an unbounded x/z grid into an open-addressing table that maps a packed cell
 * key to an index into cells_, where the item lists live. RangeOf turns a box into cell
 * coordinates, which Insert and Remove then walk. Cells are created on first insert and stay in
 * the table once emptied, so probe chains are never broken and indices hold until Clear.
 */
#include "platform/physics/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t kInitialSlots = 1024;
// Far enough for any farm, small enough that cell arithmetic never overflows.
constexpr float kMaxCell = 1.0e8f;
}  // namespace

void SpatialGrid::Clear(float cellSize) {
    cellSize_ = cellSize > 0 ? cellSize : 2.0f;
    inverseCellSize_ = 1.0f / cellSize_;
    table_.assign(kInitialSlots, HashSlot{});
    cells_.clear();
    // Slot keeps the top 10 bits of the 64-bit product, giving 0 to 1023. The shift must follow
    // the table size, so Grow lowers it by one per doubling.
    shift_ = 64 - 10;  // log2(kInitialSlots)
}

int32_t SpatialGrid::CellOf(float coordinate) const {
    // Floor rather than truncation: with 2-unit cells, -0.5 falls in cell -1, not in cell 0 with
    // +0.5.
    float cell = std::floor(coordinate * inverseCellSize_);
    if (!(cell > -kMaxCell)) cell = -kMaxCell;  // also catches NaN
    if (cell > kMaxCell) cell = kMaxCell;
    return static_cast<int32_t>(cell);
}

CellRange SpatialGrid::RangeOf(const Aabb& box) const {
    return {CellOf(box.min.x), CellOf(box.min.z), CellOf(box.max.x), CellOf(box.max.z)};
}

size_t SpatialGrid::Slot(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }

uint32_t SpatialGrid::FindCell(int32_t x, int32_t z) const {
    uint64_t key = Key(x, z);
    size_t mask = table_.size() - 1;
    // Ends because the table is at most half full, so a probe always meets an empty slot.
    for (size_t i = Slot(key);; i = (i + 1) & mask) {
        const HashSlot& slot = table_[i];
        if (slot.cell == kEmpty || slot.key == key) return slot.cell;
    }
}

const std::vector<uint32_t>* SpatialGrid::Items(int32_t x, int32_t z) const {
    uint32_t cell = FindCell(x, z);
    return cell == kEmpty || cells_[cell].empty() ? nullptr : &cells_[cell];
}

uint32_t SpatialGrid::FindOrAddCell(int32_t x, int32_t z) {
    uint64_t key = Key(x, z);
    size_t mask = table_.size() - 1;
    size_t i = Slot(key);
    for (; table_[i].cell != kEmpty; i = (i + 1) & mask)
        if (table_[i].key == key) return table_[i].cell;
    auto cell = static_cast<uint32_t>(cells_.size());
    cells_.emplace_back();
    table_[i] = {key, cell};
    // Growing moves slots, not cells, so the index returned below stays right.
    if (cells_.size() * 2 > table_.size()) Grow();
    return cell;
}

void SpatialGrid::Grow() {
    std::vector<HashSlot> old;
    old.swap(table_);
    table_.assign(old.size() * 2, HashSlot{});
    --shift_;
    size_t mask = table_.size() - 1;
    for (const HashSlot& slot : old) {
        if (slot.cell == kEmpty) continue;
        size_t i = Slot(slot.key);
        while (table_[i].cell != kEmpty) i = (i + 1) & mask;
        table_[i] = slot;
    }
}

void SpatialGrid::Insert(uint32_t item, const CellRange& range) {
    for (int32_t x = range.x0; x <= range.x1; ++x)
        for (int32_t z = range.z0; z <= range.z1; ++z) cells_[FindOrAddCell(x, z)].push_back(item);
}

// Pass the range used for Insert: cells outside it keep listing the item.
void SpatialGrid::Remove(uint32_t item, const CellRange& range) {
    for (int32_t x = range.x0; x <= range.x1; ++x)
        for (int32_t z = range.z0; z <= range.z1; ++z) {
            uint32_t cell = FindCell(x, z);
            if (cell == kEmpty) continue;
            std::vector<uint32_t>& items = cells_[cell];
            auto it = std::find(items.begin(), items.end(), item);
            if (it == items.end()) continue;
            *it = items.back();
            items.pop_back();
        }
}

}  // namespace engine
