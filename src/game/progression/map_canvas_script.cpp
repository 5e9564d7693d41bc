/*
 * Runs the farm map from opening to scene change. Opening reads the saved farm counter once,
 * clears each button's marks and sets them anew; later taps are judged by that copy of the
 * counter. A tapped button hands itself to the canvas, which picks the entry or locked panel and
 * keeps the tapped index as the farm shown. Entering that farm either closes the map, if it is the
 * current one, or starts a routine that covers the screen, closes the map and loads the scene.
 */
#include "game/progression/map_canvas_script.h"

#include "game/core/loading_overlays.h"
#include "game/core/saved_keys.h"
#include "game/progression/upgrades_manager.h"
#include "game/rewards/timer_ad.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"

namespace {

constexpr float kCoverSeconds = 1;
// Scene index of farm 0; the farms follow in order, so farm 3 is scene 5.
constexpr int32_t kFirstFarmScene = 2;

void SetShown(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace

// ---------------------------------------------------------------- the map

int32_t MapCanvasScript::GetCurrentSceneIndex() const { return UpgradesManager::CurrentFarmIndex(); }

// Null both for an index outside the list and for an entry without a button, so callers can ask
// for the farm after the last one without checking the range first.
UIMapButton* MapCanvasScript::ButtonOf(int32_t farm) const {
    if (farm < 0 || static_cast<size_t>(farm) >= AllFarmDetails.size()) return nullptr;
    return AllFarmDetails[static_cast<size_t>(farm)].uIMapButton.get();
}

void MapCanvasScript::OpenMap() {
    if (TimerAd::instance) TimerAd::instance->SetPause(true);
    // SelectFunctionalMaps compares against this copy, so the map has to be opened before a tap
    // can be judged by the right counter.
    _currentLevelNo = engine::PrefStore::GetInt(SavedKeys::kMainLevelNo, 0);
    SetShown(mapPanel, true);
    // The marks below are only switched on, so those left from the last opening must go first.
    for (const MapFarmDetail& farm : AllFarmDetails)
        if (farm.uIMapButton) farm.uIMapButton->ResetMapButton();
    // The bound is inclusive: a counter of 2 marks farms 0, 1 and 2. A counter beyond the list
    // ends the loop at the first null button.
    for (int32_t farm = 0; farm <= _currentLevelNo; ++farm) {
        UIMapButton* button = ButtonOf(farm);
        if (button == nullptr) break;
        button->EnableSelect(true);
    }
    _newSceneIndex = GetCurrentSceneIndex();
    // Every farm after the last one reached is locked: the next pointer shows while there is one.
    if (UIMapButton* next = ButtonOf(_currentLevelNo + 1)) next->EnableNextPointer(true);
    // Comes after the next pointer on purpose: with the counter at 2 while farm 3 is played, both
    // fall on button 3, and the later call leaves only the here pointer.
    if (UIMapButton* here = ButtonOf(_newSceneIndex)) here->EnableHerePointer(true);
    UpdateHerePanel();
}

void MapCanvasScript::CloseMap() {
    if (TimerAd::instance) TimerAd::instance->SetPause(false);
    SetShown(mapPanel, false);
    SetShown(entryPanel, false);
    SetShown(lockedPanel, false);
}

void MapCanvasScript::SelectFunctionalMaps(UIMapButton* button) {
    if (button == nullptr) return;
    // Ids count from 0 and the label from 1, so id 4 reads "REGION # 5". It is set before the
    // branches because either locked case may show it.
    if (levelNoLockedPanel) levelNoLockedPanel->text = "REGION # " + std::to_string(button->id + 1);
    if (!button->isFunctional) {
        SetShown(lockedPanel, true);
        return;
    }
    _newSceneIndex = button->id;
    // The farm being played can be entered even if the counter is below its index.
    if (button->id == GetCurrentSceneIndex() || _currentLevelNo >= button->id)
        EnableEntryPanel(true);
    else
        EnableLookedPanel(true);
}

void MapCanvasScript::EnableEntryPanel(bool value) {
    if (entryPanel) {
        SetShown(lockedPanel, false);
        entryPanel->SetActive(value);
    }
    UpdateHerePanel();
}

void MapCanvasScript::EnableLookedPanel(bool value) {
    if (!lockedPanel) return;
    SetShown(entryPanel, false);
    lockedPanel->SetActive(value);
}

void MapCanvasScript::EnableEntryPanelNon(bool value) { SetShown(lockedPanel, value); }

// An index outside the list, such as the initial -1, leaves the name and picture as they were.
void MapCanvasScript::UpdateHerePanel() {
    if (_newSceneIndex < 0 || static_cast<size_t>(_newSceneIndex) >= AllFarmDetails.size()) return;
    const MapFarmDetail& farm = AllFarmDetails[static_cast<size_t>(_newSceneIndex)];
    if (farmNameText) farmNameText->text = farm.farmName;
    if (farmTitleImage) {
        farmTitleImage->sprite = farm.icon;
        // Pictures have a native size only where a front end loaded them (the window).
        engine::Vector2 size;
        if (engine::SpriteSizes::Find(farm.icon, size)) farmTitleImage->SetNativeSize();
    }
}

void MapCanvasScript::SelectFarmArea(int32_t index) {
    if (_haltProcess) return;
    if (index == GetCurrentSceneIndex()) {
        SetShown(entryPanel, false);
        SetShown(lockedPanel, false);
        CloseMap();
        return;
    }
    // Kept in a member for ChangeFarm to read after its wait; _haltProcess turns away further
    // selections meanwhile, so it cannot change under the routine.
    _selectedFarmIndex = index;
    StartCoroutine(ChangeFarm());
}

engine::Routine MapCanvasScript::ChangeFarm() {
    _haltProcess = true;
    if (UiLoadingRounded::instance) UiLoadingRounded::instance->LoadingIn();
    // Gives the overlay time to close in, so the map disappears behind it.
    co_await engine::WaitForSeconds{kCoverSeconds};
    CloseMap();
    _haltProcess = false;
    // Uncovers the new farm's screen once it is live: this scene's overlay goes with this scene.
    engine::SceneManager::LoadSceneAsync(_selectedFarmIndex + kFirstFarmScene).OnCompleted([](const engine::AsyncOperation& load) {
        if (load.error().empty() && UiLoadingRounded::instance) UiLoadingRounded::instance->LoadingOut();
    });
}

// ---------------------------------------------------------------- a farm's button

void UIMapButton::OnClick() {
    if (MapCanvasScript::instance) MapCanvasScript::instance->SelectFunctionalMaps(this);
}

void UIMapButton::ResetMapButton() {
    SetShown(select, false);
    SetShown(herePointer, false);
    SetShown(nextPointer, false);
}

void UIMapButton::EnableSelect(bool value) { SetShown(select, value); }

// The two pointers exclude each other on one button: setting either one, even to false, hides the
// other.
void UIMapButton::EnableHerePointer(bool value) {
    SetShown(nextPointer, false);
    SetShown(herePointer, value);
}

void UIMapButton::EnableNextPointer(bool value) {
    SetShown(herePointer, false);
    SetShown(nextPointer, value);
}
