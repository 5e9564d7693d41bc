#pragma once
// The items of one stack that have finished their flight and sit in the column, in landing order.
// Workers read its count to know whether they are still loaded.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

class StackingScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> Stack;

    void AddElement(engine::Transform* item) { Stack.emplace_back(item); }
    // Forgets the item if it is listed.
    void RemoveElement(engine::Transform* item);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("Stack", &StackingScript::Stack);
    }
};
