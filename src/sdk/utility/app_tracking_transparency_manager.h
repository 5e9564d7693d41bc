#pragma once
// The tracking-permission step of the boot. This platform has no such prompt: the step reports
// "ATT NotAvailable" and continues at once.
#include <functional>

#include "platform/core/component.h"

namespace Tern::Utility {

class AppTrackingTransparencyManager : public engine::Component {
public:
    void ShowATT(const std::function<void()>& onComplete);

    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

}  // namespace Tern::Utility
