/*
 * Writes the balance and carry counters into their labels, switches the joystick and panels, and
 * passes ad calls on to AdManager; a label, stick or panel that is not set is skipped.
 */
#include "game/core/ui_manager.h"

#include <string>

#include "game/core/economy_manager.h"
#include "platform/core/format.h"
#include "platform/core/transform.h"
#include "sdk/monetization/ad_manager.h"

using Tern::Monetization::AdManager;

namespace {

// Activates the object above the label, so whatever sits beside the text under that parent appears
// with it. A label without a parent is left alone.
void ShowParentOf(engine::Text* label) {
    if (engine::Transform* parent = label->transform()->parent()) parent->gameObject()->SetActive(true);
}

std::string Counter(int32_t count, int32_t limit) { return std::to_string(count) + "/" + std::to_string(limit); }

}  // namespace

void UiManager::Awake() { instance = this; }

void UiManager::SetMainCash() {
    if (mainCashText) mainCashText->text = engine::Format::N0(EconomyManager::MainCash());
}

void UiManager::UpdateCounters(int32_t bottles, int32_t bottleTarget, int32_t grass, int32_t GrassTarget) {
    if (milkBottleCount) {
        // A zero count leaves the parent as it is, but the text is still written: a counter
        // already showing "3/10" goes to "0/10".
        if (bottles > 0) ShowParentOf(milkBottleCount.get());
        milkBottleCount->text = Counter(bottles, bottleTarget);
    }
    if (grassCount) {
        if (grass > 0) ShowParentOf(grassCount.get());
        grassCount->text = Counter(grass, GrassTarget);
    }
}

void UiManager::EnableJoystick(bool value) {
    if (!variableJoystick) return;
    variableJoystick->gameObject()->SetActive(value);
    variableJoystick->Release();
}

void UiManager::OpenInAppPanel() {
    if (inAppPanel) inAppPanel->SetActive(true);
}

void UiManager::ShowRewardPanel() {
    if (rewardCanvas) rewardCanvas->SetActive(true);
}

void UiManager::ShowInterstitial() { AdManager::ShowInterstitial(); }
void UiManager::ShowBanner() { AdManager::ShowBanner(); }
void UiManager::HideBanner() { AdManager::HideBanner(); }

void UiManager::Init() {
    SetMainCash();
    EnableJoystick(true);
}
