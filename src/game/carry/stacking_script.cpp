/*
 * Takes one item out of the stack by address, keeping the others' order.
 */
#include "game/carry/stacking_script.h"

#include <algorithm>

void StackingScript::RemoveElement(engine::Transform* item) {
    auto it = std::find_if(Stack.begin(), Stack.end(), [item](const auto& entry) { return entry.get() == item; });
    if (it != Stack.end()) Stack.erase(it);
}
