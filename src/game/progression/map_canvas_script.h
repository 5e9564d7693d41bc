#pragma once
// The farm map: a panel with a button per farm, in farm order. Farms already reached (0 to the farm
// counter "main_levelno") are marked and can be entered, which loads that farm's scene without
// touching the counter; a farm not reached yet, or one this build does not have, shows the locked
// panel "REGION # n". Pointers mark the farm being played and the next one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class UIMapButton;

class MapCanvasScript : public engine::Component {
public:
    struct MapFarmDetail {
        std::string farmName;
        std::string icon;  // picture name
        engine::Ref<UIMapButton> uIMapButton;

        template <class V> static void Describe(V& v) {
            v.Field("farmName", &MapFarmDetail::farmName);
            v.Field("icon", &MapFarmDetail::icon);
            v.Field("uIMapButton", &MapFarmDetail::uIMapButton, engine::NotNull());
        }
    };

    static inline engine::Ref<MapCanvasScript> instance;

    engine::Ref<engine::GameObject> mapPanel;
    engine::Ref<engine::GameObject> lockedPanel;
    engine::Ref<engine::GameObject> entryPanel;
    std::vector<MapFarmDetail> AllFarmDetails;  // in farm order
    engine::Ref<engine::Text> farmNameText;
    engine::Ref<engine::Text> levelNoLockedPanel;
    engine::Ref<engine::Image> farmTitleImage;

    void Awake() override { instance = this; }

    // The map button.
    void OpenMap();
    void CloseMap();
    int32_t GetCurrentSceneIndex() const;
    // A farm button was tapped.
    void SelectFunctionalMaps(UIMapButton* button);
    void EnableEntryPanel(bool value);
    void EnableLookedPanel(bool value);
    void EnableEntryPanelNon(bool value);
    // The entry panel shows the farm `_newSceneIndex`: its name and icon.
    void UpdateHerePanel();
    // The entry panel's button.
    void OnEnter() { SelectFarmArea(_newSceneIndex); }
    // The current farm only closes the map; another one is loaded. Nothing while a change runs.
    void SelectFarmArea(int32_t index);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("mapPanel", &MapCanvasScript::mapPanel, engine::NotNull());
        v.Field("lockedPanel", &MapCanvasScript::lockedPanel);
        v.Field("entryPanel", &MapCanvasScript::entryPanel);
        v.Field("AllFarmDetails", &MapCanvasScript::AllFarmDetails);
        v.Field("farmNameText", &MapCanvasScript::farmNameText);
        v.Field("levelNoLockedPanel", &MapCanvasScript::levelNoLockedPanel);
        v.Field("farmTitleImage", &MapCanvasScript::farmTitleImage);
        v.State("_haltProcess", &MapCanvasScript::_haltProcess);
        v.State("_selectedFarmIndex", &MapCanvasScript::_selectedFarmIndex);
        v.State("_currentLevelNo", &MapCanvasScript::_currentLevelNo);
        v.State("_newSceneIndex", &MapCanvasScript::_newSceneIndex);
    }

private:
    engine::Routine ChangeFarm();
    UIMapButton* ButtonOf(int32_t farm) const;

    bool _haltProcess = false;      // a farm change is under way
    int32_t _selectedFarmIndex = 0;
    int32_t _currentLevelNo = 0;    // farms completed, read when the map opens
    int32_t _newSceneIndex = -1;    // the farm the panels show
};

// A farm's button on the map, with its reached mark and the here and next pointers.
class UIMapButton : public engine::Component {
public:
    int32_t id = 0;             // the farm index
    bool isFunctional = false;  // the build has this farm
    engine::Ref<engine::GameObject> select;  // reached
    engine::Ref<engine::GameObject> herePointer;
    engine::Ref<engine::GameObject> nextPointer;

    void OnClick();
    void ResetMapButton();
    void EnableSelect(bool value);
    void EnableHerePointer(bool value);
    void EnableNextPointer(bool value);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("id", &UIMapButton::id, engine::AtLeast(0));
        v.Field("isFunctional", &UIMapButton::isFunctional);
        v.Field("select", &UIMapButton::select);
        v.Field("herePointer", &UIMapButton::herePointer);
        v.Field("nextPointer", &UIMapButton::nextPointer);
    }
};
