#pragma once
// A cash pile beside a station: each sale lands bundles on it in a neat block, and the farmer
// standing on it collects them all. The farm's starting pile fills itself once at start.
#include <cstdint>
#include <vector>

#include "game/selling/cash.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

class CashGenrator : public engine::Component {
public:
    float animationSpeed = 0.5f;  // seconds a new bundle takes to land
    // The bundle: its first child is the visible note, carrying a tween with the id "dropRot".
    engine::Ref<engine::GameObject> cashPrefab;
    // Extent of the block in bundles along x, z and y; 0 means that axis never wraps.
    int32_t rows = 0;
    int32_t column = 0;
    int32_t height = 0;
    float xDistanceCash = 0;
    float yDistanceCash = 0;
    float zDistanceCash = 0;
    float xVal = 0;  // local offset of the first bundle
    float yVal = 0;
    float zVal = 0;
    // Layout counters; never wrapped themselves, only their remainders place a bundle.
    int32_t currentRow = 0;
    int32_t currentColumn = 0;
    int32_t currentHeight = 0;
    std::vector<engine::Ref<Cash>> cashObjects;  // bundles lying on (or landing on) the pile
    bool isStartingScene = false;                // the farm's one-off pile of starting money
    int32_t startBundles = 50;                   // rounds of two bundles a starting pile spawns
    // The running sum of the current pickup, shown over the farmer.
    static inline int32_t sumCash = 0;

    static constexpr const char* kDropRotId = "dropRot";
    static constexpr const char* kPlayerTag = "Player";

    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;

    void GenerateCash(int32_t generateCounter);
    void CashCollect();
    void ResetValues();
    void GenerateBundle();

    // Where the next bundle lands, in the pile's local space.
    engine::Vector3 NextBundlePosition() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("animationSpeed", &CashGenrator::animationSpeed, engine::AtLeast(0));
        v.Field("cashPrefab", &CashGenrator::cashPrefab, engine::NotNull());
        v.Field("rows", &CashGenrator::rows, engine::AtLeast(0));
        v.Field("column", &CashGenrator::column, engine::AtLeast(0));
        v.Field("height", &CashGenrator::height, engine::AtLeast(0));
        v.Field("xDistanceCash", &CashGenrator::xDistanceCash);
        v.Field("yDistanceCash", &CashGenrator::yDistanceCash);
        v.Field("zDistanceCash", &CashGenrator::zDistanceCash);
        v.Field("xVal", &CashGenrator::xVal);
        v.Field("yVal", &CashGenrator::yVal);
        v.Field("zVal", &CashGenrator::zVal);
        v.State("currentRow", &CashGenrator::currentRow);
        v.State("currentColumn", &CashGenrator::currentColumn);
        v.State("currentHeight", &CashGenrator::currentHeight);
        v.State("cashObjects", &CashGenrator::cashObjects);
        v.Field("isStartingScene", &CashGenrator::isStartingScene);
        v.Field("startBundles", &CashGenrator::startBundles, engine::AtLeast(0));
    }

private:
    // What the notes of this pile are, for the balance's ledger.
    CashFlow FlowOfNotes() const;
    void SpawnBundle();
    void AdvanceLayout();
};
