#pragma once
// The on-screen boot status line (shown when the settings' `screenSDKInfo` is set). Every SDK step
// that reports its status calls UpdateStatusInfo on TernManager's status line, when one exists.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace Tern {

class TernStatusScript : public engine::Component {
public:
    engine::Ref<engine::Text> _statusText;
    std::string _statusInfo = "SDKStart";

    void ShowStatusInfo();
    void HideStatusInfo();
    void UpdateStatusInfo(const std::string& text);
    void UpdateText(const std::string& text);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("_statusText", &TernStatusScript::_statusText);
        v.Field("_statusInfo", &TernStatusScript::_statusInfo);
    }
};

// Writes `text` to TernManager's status line; nothing when there is none.
void UpdateStatus(const std::string& text);

}  // namespace Tern
