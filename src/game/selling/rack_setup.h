#pragma once
// A rack station: a pay-to-unlock zone, then a selection panel of rack variants; the chosen variant
// (saved per station and farm) is switched on, which brings its customers.
#include <cstdint>
#include <string>
#include <vector>

#include "game/progression/cash_unlock_system.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// One group of rack variants with their panel pictures and captions.
struct RackGroup {
    std::vector<engine::Ref<engine::GameObject>> racks;  // the variants, each holding a Rack
    std::vector<std::string> renders;                    // one picture per variant
    std::vector<std::string> datas;                      // one caption per variant

    template <class V> static void Describe(V& v) {
        v.Field("racks", &RackGroup::racks);
        v.Field("renders", &RackGroup::renders);
        v.Field("datas", &RackGroup::datas);
    }
};

class RackSetup : public engine::Component {
public:
    enum class RackType : int32_t { None = 0, EggsRack = 1, ClothRack = 2, HoneyRack = 3 };

    static constexpr int32_t kDefaultVariant = 2;
    static constexpr const char* kOpenRackEvent = "open_rack";
    static constexpr const char* kOpenRackByAdEvent = "open_rack_ByAd";

    RackType rackType = RackType::None;
    int32_t ID = 0;
    int32_t unlockAmount = 5;
    bool onRv = false;  // the zone is unlocked by a rewarded ad instead of cash
    int32_t groupNo = 0;
    std::vector<RackGroup> _rackGroups;
    engine::Ref<CashUnlockSystem> _cashUnlockSystem;
    engine::Ref<engine::GameObject> selectionCanvas;
    std::vector<engine::Ref<engine::Image>> icons;
    std::vector<engine::Ref<engine::RichTextLabel>> dataTexts;

    // Scene object name + ID + farm index, e.g. "Rack31".
    std::string MyId() const;
    // The chosen variant, saved under "MyLevelNo_" + MyId (2 when never chosen).
    int32_t LevelNo() const;
    void SetLevelNo(int32_t value) const;

    void Start() override;
    // A designer edited the price: the zone shows it.
    void OnValidate() override {
        if (_cashUnlockSystem) _cashUnlockSystem->TakePrice(unlockAmount);
    }

    void SetRenders();
    void EnableRack(bool value);
    // The panel's cash choice.
    void SelectRack(int32_t id);
    // The panel's ad choice: the variant comes only with the reward; without it the panel returns.
    void SelectRackAd(int32_t id);
    // What the ad choice does with the ad's answer.
    void RackAdResult(int32_t id, bool rewarded);
    void EnableSelectionCanvas(bool value);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("rackType", &RackSetup::rackType);
        v.Field("ID", &RackSetup::ID);
        v.Field("unlockAmount", &RackSetup::unlockAmount, engine::AtLeast(0));
        v.Field("onRv", &RackSetup::onRv);
        v.Field("groupNo", &RackSetup::groupNo, engine::AtLeast(0));
        v.Field("_rackGroups", &RackSetup::_rackGroups);
        v.Field("_cashUnlockSystem", &RackSetup::_cashUnlockSystem, engine::NotNull());
        v.Field("selectionCanvas", &RackSetup::selectionCanvas);
        v.Field("icons", &RackSetup::icons);
        v.Field("dataTexts", &RackSetup::dataTexts);
    }

private:
    const RackGroup* Group() const;
};

namespace engine {
template <> struct EnumNames<RackSetup::RackType> {
    using T = RackSetup::RackType;
    static constexpr EnumName<T> values[] = {
        {"None", T::None}, {"EggsRack", T::EggsRack}, {"ClothRack", T::ClothRack}, {"HoneyRack", T::HoneyRack}};
};
}  // namespace engine
