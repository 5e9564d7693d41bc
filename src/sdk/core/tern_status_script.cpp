/*
 * Keeps the latest boot status and mirrors it to a label and the debug log. The text is stored
 * even when there is no label, and ShowStatusInfo writes the stored text again.
 */
#include "sdk/core/tern_status_script.h"

#include "platform/core/game_object.h"
#include "sdk/core/custom_debug.h"
#include "sdk/core/tern_manager.h"

namespace Tern {

void TernStatusScript::ShowStatusInfo() {
    if (!_statusText) return;
    _statusText->gameObject()->SetActive(true);
    UpdateText(_statusInfo);
}

void TernStatusScript::HideStatusInfo() {
    if (_statusText) _statusText->gameObject()->SetActive(false);
}

void TernStatusScript::UpdateStatusInfo(const std::string& text) {
    _statusInfo = text;
    UpdateText(text);
}

void TernStatusScript::UpdateText(const std::string& text) {
    if (!_statusText) return;
    _statusText->text = text;
    CustomDebug::Log("<color=#00F2FF>Info</color>->" + text);
}

void UpdateStatus(const std::string& text) {
    // Looked up on each call, so steps may report before the status line exists.
    if (TernStatusScript* status = TernManager::TernStatusCanvas()) status->UpdateStatusInfo(text);
}

}  // namespace Tern
