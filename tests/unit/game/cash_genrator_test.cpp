// Cash piles: where each bundle lands, what collecting pays and shows, and the farm's start pile.
#include <vector>

#include "game/core/saved_keys.h"
#include "game/selling/rack.h"
#include "platform/physics/rigidbody.h"
#include "selling_fixture.h"

using engine::PrefStore;
using engine::Vector3;

namespace {

class CashPileTest : public game_test::SellingTest {
protected:
    // Positions relative to the pile, in the order the bundles were generated. They are landing
    // places only once the landing animation is over, so callers wait animationSpeed and a little
    // more first.
    static std::vector<Vector3> LandedPositions(const CashGenrator* pile) {
        std::vector<Vector3> at;
        for (const auto& bundle : pile->cashObjects) at.push_back(bundle->transform()->localPosition());
        return at;
    }
    static void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
    }
};

TEST_F(CashPileTest, BundlesFillColumnsThenRowsThenLayers) {
    struct Cell {
        // Grid steps, not distances: row counts along x, height along y and column along z.
        int row, height, column;
    };
    struct Case {
        // The limits given to the pile. With 2 rows of 3 columns, bundles 0 to 5 fill the bottom
        // layer and bundle 6 starts the next one at row 0, column 0.
        int rows, column, height;
        std::vector<Cell> cells;  // landing cell of bundle 0, 1, 2, ...
    };
    const Case cases[] = {
        {2, 3, 0, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {0, 1, 0}, {0, 1, 1}}},
        // No wrap along x: each full row of 4 starts the next row; the height never changes.
        {0, 4, 0, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {2, 0, 0}}},
        // A layer of 2 x 2 wrapping at height 2: the third layer lands on the first again.
        {2, 2, 2, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 1, 0}, {1, 1, 1}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        // Each case gets a new pile, so its layout counters start from zero.
        CashGenrator* pile = Pile({5, 0, 5});
        pile->rows = c.rows;
        pile->column = c.column;
        pile->height = c.height;
        pile->xDistanceCash = 1;
        pile->yDistanceCash = 0.25f;
        pile->zDistanceCash = 2;
        pile->xVal = 0.5f;
        pile->yVal = 0.1f;
        pile->zVal = -1;
        pile->GenerateCash(static_cast<int32_t>(c.cells.size()));
        Seconds(pile->animationSpeed + 0.1f);
        std::vector<Vector3> landed = LandedPositions(pile);
        ASSERT_EQ(landed.size(), c.cells.size());
        for (size_t i = 0; i < landed.size(); ++i) {
            const Cell& cell = c.cells[i];
            // Offset plus index times spacing on each axis. Cell row 1, height 0, column 1 gives x
            // 0.5 + 1 = 1.5, y 0.1 and z -1 + 2 = 1.
            Vector3 expected{0.5f + cell.row * 1.0f, 0.1f + cell.height * 0.25f, -1 + cell.column * 2.0f};
            ExpectNear(landed[i], expected,
                       "rows " + std::to_string(c.rows) + " column " + std::to_string(c.column) + ", bundle " +
                           std::to_string(i));
        }
        EXPECT_EQ(pile->transform()->childCount(), static_cast<int>(c.cells.size()));
    }
}

TEST_F(CashPileTest, EachNotePaysTheBaseAmountAndThePickupTextShowsTheRunningSum) {
    PlayerController* farmer = Farmer({20, 0, 0});
    scene.economy->baseCashAmount = 10;
    // The text is the running sum of the pickup: after one, two and three notes it reads 10, 20, 30.
    std::vector<std::string> shown;
    for (int notes = 1; notes <= 3; ++notes) {
        CashGenrator* pile = Pile({0, 0, 10.0f * notes});
        pile->GenerateCash(notes);
        // The sum starts again with each pickup: if it ran on across the three piles, the texts
        // would be 10, 30 and 60. The pile's list is emptied at once, while the notes are still on
        // their way.
        pile->CashCollect();
        shown.push_back(farmer->cashText->text);
        EXPECT_TRUE(pile->cashObjects.empty());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10$", "20$", "30$"}));
    EXPECT_EQ(CashGenrator::sumCash, 30);
    EXPECT_EQ(scene.economy->GetMainCash(), 0) << "nothing is credited before the notes arrive";
    // Long enough for the note with the longest start delay to finish its flight. The credit is
    // then 10 + 20 + 30 = 60, although sumCash holds just the last pickup's 30.
    Seconds(Cash::kMaxStartDelay + Cash::kFlightSeconds + 0.05f);
    EXPECT_EQ(scene.economy->GetMainCash(), 60);
    EXPECT_EQ(scene.ui->mainCashText->text, "60");
    // Arrived notes stay in the scene for a further delay after paying, so their removal is
    // checked separately from the credit.
    Seconds(Cash::kDestroyDelay + 0.05f);
    EXPECT_EQ(engine::FindObjectsOfType<Cash>().size(), 0u) << "cashed bundles are removed";
}

TEST_F(CashPileTest, AProductPayingThreeNotesAtTenPaysThirty) {
    PlayerController* farmer = Farmer({30, 0, 0});
    scene.economy->baseCashAmount = 10;
    Rack* rack = MakeArea<Rack>({}, ProductScript::Type::milkBottle, 2, {}, "Rack");
    rack->gameObject()->SetActive(true);
    Frame();
    Stock(rack, 1, 3);
    // Taking the product off the rack puts its notes on the rack's own pile immediately: three
    // bundles, worth 3 x 10 = 30 when collected.
    rack->RemoveItem();
    CashGenrator* pile = rack->mycashGenerator.get();
    EXPECT_EQ(pile->cashObjects.size(), 3u);
    Seconds(pile->animationSpeed);
    pile->CashCollect();
    EXPECT_EQ(farmer->cashText->text, "30$");
    Seconds(Cash::kMaxStartDelay + Cash::kFlightSeconds + 0.05f);
    EXPECT_EQ(scene.economy->GetMainCash(), 30);
}

TEST_F(CashPileTest, StandingOnAPileCollectsNotesOnTheStepAfterTheyArrive) {
    PlayerController* farmer = Farmer({0, 0, 0});
    farmer->gameObject()->AddComponent<engine::CapsuleCollider>();
    // Kinematic, so gravity does not carry him off the pile while the physics steps run.
    farmer->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    CashGenrator* pile = Pile({0, 0, 0});
    auto* volume = pile->gameObject()->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({3, 2, 3});
    // He is already standing in the volume before there are any notes. The collection below
    // therefore comes from staying inside, not from the moment of entering.
    Seconds(0.1f);
    pile->GenerateCash(2);
    EXPECT_EQ(pile->cashObjects.size(), 2u);
    // One fixed step exactly, to show that a single step is enough to collect.
    engine::Engine::Get().Step(engine::Time::kFixedDeltaTime);
    EXPECT_TRUE(pile->cashObjects.empty()) << "the next physics step while the farmer stands there takes them";
    Seconds(1.1f);
    EXPECT_EQ(scene.economy->GetMainCash(), 2 * scene.economy->baseCashAmount);

    // Anyone but the farmer leaves the pile alone.
    farmer->gameObject()->SetTag("Untagged");
    // The same body still stands in the same volume and only its tag has changed, so the tag
    // decides who may collect.
    pile->GenerateCash(1);
    Seconds(0.5f);
    EXPECT_EQ(pile->cashObjects.size(), 1u);
}

TEST_F(CashPileTest, CollectingRestartsTheLayoutAndAnEmptyPileDoesNothing) {
    Farmer();
    CashGenrator* pile = Pile();
    // Collecting from an empty pile must not mark the farm's start cash as taken.
    pile->CashCollect();
    EXPECT_EQ(PrefStore::GetInt("StartCash_Level0"), 0);
    pile->GenerateCash(4);
    // Four bundles move the column and row counters off zero, so the reset after collecting can be
    // seen.
    EXPECT_EQ(pile->currentColumn, 4);
    EXPECT_EQ(pile->currentRow, 1);
    pile->CashCollect();
    EXPECT_EQ(pile->currentColumn, 0);
    EXPECT_EQ(pile->currentRow, 0);
    EXPECT_EQ(pile->currentHeight, 0);
    pile->GenerateCash(1);
    Seconds(pile->animationSpeed + 0.1f);
    // With the counters back at zero and no offsets set, the bundle lands on the pile's own
    // origin.
    ExpectNear(pile->cashObjects.back()->transform()->localPosition(), {}, "first bundle of a fresh pile");
}

TEST_F(CashPileTest, CollectingMovesTheGuidanceOnFromPickingCash) {
    Farmer();
    // Switched on by hand, so the check below shows that collecting turned it off.
    scene.Hint("PickCash")->SetActive(true);
    CashGenrator* pile = Pile();
    pile->GenerateCash(1);
    pile->CashCollect();
    EXPECT_FALSE(scene.Hint("PickCash")->activeSelf());
    EXPECT_TRUE(scene.Hint("firstFish")->activeSelf());
}

TEST_F(CashPileTest, TheStartPileHoldsAHundredNotesAndIsMarkedTakenOnceCashed) {
    Farmer({3, 0, 0});
    scene.economy->baseCashAmount = 5;
    CashGenrator* start = Pile({}, "StartCash");
    // Set before the first frame, because that is when the pile fills itself; the test never calls
    // GenerateCash.
    start->isStartingScene = true;
    Frame();
    EXPECT_EQ(start->cashObjects.size(), 100u);
    EXPECT_EQ(start->transform()->childCount(), 100);
    // Laying out the notes does not mark the pile as taken, so a farm left before collecting still
    // has its key at 0.
    EXPECT_EQ(PrefStore::GetInt(SavedKeys::StartCashLevel(0)), 0);

    start->CashCollect();
    // 100 notes at a base amount of 5.
    EXPECT_EQ(CashGenrator::sumCash, 500);
    Seconds(Cash::kMaxStartDelay + Cash::kFlightSeconds + Cash::kDestroyDelay + 0.1f);
    EXPECT_EQ(scene.economy->GetMainCash(), 500);
    EXPECT_EQ(PrefStore::GetInt("StartCash_Level0"), 1);
    EXPECT_EQ(start->transform()->childCount(), 0);
}

TEST_F(CashPileTest, TheStartKeyNamesTheFarm) {
    Farmer();
    // The number in the key comes from this level: 1 here, 0 in the tests that leave it alone.
    scene.upgrades->MainUpgradeLevel = 1;
    CashGenrator* pile = Pile();
    // The pile is not set as the starting one here, yet cashing its note still writes the farm's
    // key.
    pile->GenerateCash(1);
    pile->CashCollect();
    Seconds(1.2f);
    EXPECT_EQ(PrefStore::GetInt("StartCash_Level1"), 1);
    EXPECT_EQ(PrefStore::GetInt("StartCash_Level0"), 0);
}

TEST_F(CashPileTest, ABundleCollectedWhileLandingStillReachesTheFarmer) {
    PlayerController* farmer = Farmer({10, 0, 0});
    CashGenrator* pile = Pile();
    pile->GenerateCash(2);
    // A single frame starts the landing animation without letting it finish.
    Frame();
    pile->CashCollect();  // both are still in the air towards the pile
    Seconds(Cash::kMaxStartDelay + Cash::kFlightSeconds + 0.05f);
    EXPECT_EQ(scene.economy->GetMainCash(), 2 * scene.economy->baseCashAmount);
    for (engine::Transform* bundle : pile->transform()->children()) {
        Vector3 at = bundle->position();
        // Had the landing motion gone on after the pickup, it would have drawn the bundle back
        // towards the pile and away from the farmer's x of 10.
        EXPECT_NEAR(at.x, farmer->transform()->position().x, 1e-3f);
    }
}

}  // namespace
