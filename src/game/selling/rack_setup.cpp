/*
 * Takes a rack station from its unlock zone to a chosen variant. Start prepares the zone, fills
 * the panel and, if the zone is already unlocked, switches on the saved variant. Both ways of
 * choosing save the id before calling EnableRack, which reads it back through LevelNo; in the
 * other order the previous choice would be switched on.
 */
#include "game/selling/rack_setup.h"

#include <algorithm>

#include "game/core/saved_keys.h"
#include "game/progression/upgrades_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/monetization/ad_manager.h"

std::string RackSetup::MyId() const {
    return SavedKeys::MyId(gameObject()->name(), ID, UpgradesManager::CurrentFarmIndex());
}

int32_t RackSetup::LevelNo() const {
    return engine::PrefStore::GetInt(SavedKeys::RackLevelNo(MyId()), SavedKeys::kRackLevelNoDefault);
}

void RackSetup::SetLevelNo(int32_t value) const { engine::PrefStore::SetInt(SavedKeys::RackLevelNo(MyId()), value); }

const RackGroup* RackSetup::Group() const {
    if (groupNo >= 0 && static_cast<size_t>(groupNo) < _rackGroups.size()) return &_rackGroups[static_cast<size_t>(groupNo)];
    engine::Log::Error("RackSetup '", name(), "' has no rack group ", groupNo);
    return nullptr;
}

void RackSetup::Start() {
    if (_cashUnlockSystem) {
        // The zone gets its ID, price and unlock mode before Init, and IsUnlocked is asked only
        // after it.
        _cashUnlockSystem->SetValue(ID, unlockAmount, onRv);
        _cashUnlockSystem->Init();
        _cashUnlockSystem->gameObject()->SetActive(true);
    }
    SetRenders();
    if (_cashUnlockSystem && _cashUnlockSystem->IsUnlocked()) EnableRack(true);
}

void RackSetup::SetRenders() {
    const RackGroup* group = Group();
    if (group == nullptr) return;
    // The shorter list sets the count: three icons with two pictures fill two, and the third keeps
    // what it shows.
    for (size_t i = 0; i < std::min(icons.size(), group->renders.size()); ++i)
        if (icons[i]) icons[i]->sprite = group->renders[i];
    for (size_t i = 0; i < std::min(dataTexts.size(), group->datas.size()); ++i)
        if (dataTexts[i]) dataTexts[i]->text = group->datas[i];
}

void RackSetup::EnableRack(bool value) {
    const RackGroup* group = Group();
    if (group == nullptr) return;
    int32_t variant = LevelNo();
    // The number comes from the preferences, so it is checked against the group: with only two
    // variants, the default of 2 is out of range and gets logged.
    if (variant < 0 || static_cast<size_t>(variant) >= group->racks.size() || !group->racks[static_cast<size_t>(variant)]) {
        engine::Log::Error("RackSetup '", name(), "' has no rack variant ", variant);
        return;
    }
    group->racks[static_cast<size_t>(variant)]->SetActive(value);
}

void RackSetup::SelectRack(int32_t id) {
    SetLevelNo(id);
    EnableSelectionCanvas(false);
    EnableRack(true);
    Tern::Analytics::AnalyticsManager::TrackDesignEvent(kOpenRackEvent, static_cast<float>(ID));
}

void RackSetup::SelectRackAd(int32_t id) {
    // Sent before the ad is shown, so it counts requests, not rewards.
    Tern::Analytics::AnalyticsManager::TrackDesignEvent(kOpenRackByAdEvent, static_cast<float>(ID));
    EnableSelectionCanvas(false);
    // The answer may arrive after the station is destroyed; the reference can be tested then, a
    // bare this could not.
    engine::Ref<RackSetup> self = this;
    Tern::Monetization::AdManager::ShowRewardedVideo(kOpenRackByAdEvent, [self, id](bool rewarded) {
        if (self) self->RackAdResult(id, rewarded);
    });
}

void RackSetup::RackAdResult(int32_t id, bool rewarded) {
    if (!rewarded) {
        // The station is bought: without its panel it would stay empty for the rest of the run.
        EnableSelectionCanvas(true);
        return;
    }
    SetLevelNo(id);
    EnableSelectionCanvas(false);
    EnableRack(true);
}

void RackSetup::EnableSelectionCanvas(bool value) {
    if (selectionCanvas) selectionCanvas->SetActive(value);
}
