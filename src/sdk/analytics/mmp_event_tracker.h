#pragma once
// The attribution hooks. In this build they record nothing and nothing creates them; the ad
// network controllers report each shown ad's revenue to HandleAdPaidEvent.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace Tern::Analytics::MMP {

class MMPEventTracker : public engine::Component {
public:
    static inline engine::Ref<MMPEventTracker> _instance;

    void Awake() override { _instance = this; }

    static void Init() {}
    static void HandleAdPaidEvent(const std::string& /*placement*/, const std::string& /*adFormat*/,
                                  const std::string& /*adUnitId*/, int64_t /*adValue*/, const std::string& /*responseInfo*/) {}

    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

class AirbridgeManager : public engine::Component {
public:
    static constexpr const char* ClassName = "<color=#00FF00>Airbridge</color>";

    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

}  // namespace Tern::Analytics::MMP
