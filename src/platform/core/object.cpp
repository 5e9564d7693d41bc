/*
 * Freed slots are reused last-in, first-out, and raising a slot's generation on release makes ids
 * handed out earlier stale even once a new object sits there.
 */
#include "platform/core/object.h"

namespace engine {

std::vector<uint32_t>& ObjectTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

ObjectId ObjectTable::Acquire(Object* object) {
    auto& slots = slots_;
    if (slots.empty()) slots.push_back({});  // slot 0: the id no object has
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectTable::Release(ObjectId id) {
    auto& slots = slots_;
    // Releasing an id twice stops here, so an index cannot enter the free list twice.
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    // Wrapping skips 0, which is reserved for no object.
    if (++slot.generation == 0) slot.generation = 1;
    FreeList().push_back(id.index);
}

size_t ObjectTable::LiveCount() { return slots_.empty() ? 0 : slots_.size() - 1 - FreeList().size(); }

}  // namespace engine
