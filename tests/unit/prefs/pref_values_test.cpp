// Values, defaults, types and keys of PrefStore, each checked in the open store and after reopening.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/prefs/pref_store.h"
#include "unit/prefs/prefs_test_util.h"

namespace {

using engine::PrefDatabase;
using engine::PrefEntry;
using engine::PrefStore;
using engine::PrefStoreError;
using engine::PrefType;
using engine::PrefValue;
using prefs_test::TempDir;

// Floats compare by bit pattern, so -0.0 and 0.0 differ; any NaN matches any NaN.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // The index check has to come first: std::get<float>(b) below throws std::bad_variant_access
    // when b holds another alternative.
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<float>(&a)) {
        const float y = std::get<float>(b);
        // Once either side is NaN the answer is settled here: two NaNs match whatever their
        // payload bits, one NaN against a number does not. Comparing bits alone could reject two
        // NaNs with different payloads.
        if (std::isnan(*x) || std::isnan(y)) return std::isnan(*x) && std::isnan(y);
        // With == a stored 0.0f would pass for -0.0f; the two differ in the sign bit, so comparing
        // the bytes catches a lost sign.
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    // Both sides now hold the same non-float alternative, so the variant's own == compares the two
    // values. Strings compare by length too, so the three characters of "a\0b" never equal "a".
    return a == b;
}

// Looks the value up through Entries() rather than a typed getter, because a getter asked for the
// wrong type returns its default and would hide which type is stored. HasKey and Entries must
// agree: a key missing from either one reads as nullopt.
std::optional<PrefValue> Read(const PrefDatabase& store, const std::string& key) {
    if (!store.HasKey(key)) return std::nullopt;
    for (const PrefEntry& entry : store.Entries())
        if (entry.key == key) return entry.value;
    return std::nullopt;
}

class PrefValuesTest : public ::testing::Test {
protected:
    // Each call opens the same directory again. Tests that reopen keep the earlier store in an
    // inner block, so it is destroyed before the next one opens.
    PrefDatabase Open() { return PrefDatabase(dir_.path()); }
    // GoogleTest builds a new fixture for each test, so no test sees another's prefs. The
    // directory outlives the stores, which are locals of the test body.
    TempDir dir_;
};

TEST_F(PrefValuesTest, EveryTypeRoundTripsExactlyThroughTheFile) {
    // Each value is spelled with its exact type, since the loop below picks the setter by the
    // alternative held. The string with a NUL needs its length of 3: built from the bare literal
    // it would stop at the NUL and become "a".
    const std::vector<PrefEntry> values = {
        {"int zero", std::int32_t{0}},
        {"int minus one", std::int32_t{-1}},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"float tenth", 0.1f},
        {"float negative zero", -0.0f},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"string empty", std::string()},
        {"string date", std::string("12/23/2026 7:05:00 PM")},
        {"string unicode", std::string("Kuh 🐄 ünïcødé")},
        {"string with nul", std::string("a\0b", 3)},
        {"string long", std::string(20000, 'x')},  // spills over several database pages
    };
    {
        // The block ends this store's life before the reopening, so the second half checks what
        // reached the file, not what the first store held in memory.
        PrefDatabase store = Open();
        for (const PrefEntry& entry : values) {
            if (const auto* i = std::get_if<std::int32_t>(&entry.value)) store.SetInt(entry.key, *i);
            if (const auto* f = std::get_if<float>(&entry.value)) store.SetFloat(entry.key, *f);
            if (const auto* s = std::get_if<std::string>(&entry.value)) store.SetString(entry.key, *s);
        }
        for (const PrefEntry& entry : values)
            EXPECT_TRUE(SameValue(*Read(store, entry.key), entry.value)) << entry.key << " before reopening";
        EXPECT_EQ(store.LastError(), "");
    }
    PrefDatabase reopened = Open();
    // Comparing the sizes also catches extra rows, which looking up the expected keys one by one
    // would miss.
    ASSERT_EQ(reopened.Entries().size(), values.size());
    for (const PrefEntry& entry : values) {
        const std::optional<PrefValue> stored = Read(reopened, entry.key);
        ASSERT_TRUE(stored) << entry.key;
        EXPECT_TRUE(SameValue(*stored, entry.value)) << entry.key << " after reopening";
    }
    // Read goes through Entries(), so the typed getters get their own check on the reopened store.
    EXPECT_EQ(reopened.GetInt("int min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reopened.GetFloat("float tenth"), 0.1f);
    EXPECT_EQ(reopened.GetString("string with nul"), std::string("a\0b", 3));
}

TEST_F(PrefValuesTest, AbsentKeysReadTheDefaultTheCallerPasses) {
    PrefDatabase store = Open();
    EXPECT_FALSE(store.HasKey("MyLevelNo_Rack11"));
    EXPECT_EQ(store.GetInt("MyLevelNo_Rack11"), 0);
    EXPECT_EQ(store.GetInt("MyLevelNo_Rack11", 2), 2);
    EXPECT_EQ(store.GetFloat("Time_Trough"), 0.0f);
    EXPECT_EQ(store.GetFloat("Time_Trough", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("timeTarget"), "");
    EXPECT_EQ(store.GetString("timeTarget", "none"), "none");
    EXPECT_FALSE(store.HasKey("MyLevelNo_Rack11")) << "reading must not create the key";
    // Three different keys were read above; none of them may have left a row behind.
    EXPECT_TRUE(store.Entries().empty());
}

// Like the engine this store stands in for: a key read as another type than it holds reads as the
// default, and a setter of another type replaces the stored type.
TEST_F(PrefValuesTest, ReadingAnotherTypeGivesTheDefaultAndSettingReplacesTheType) {
    {
        PrefDatabase store = Open();
        store.SetInt("MainCash", 120);
        // The defaults differ from anything 120 could convert to, so a silent conversion to 120.0f
        // or "120" fails the test.
        EXPECT_EQ(store.GetFloat("MainCash", 1.5f), 1.5f);
        EXPECT_EQ(store.GetString("MainCash", "none"), "none");
        EXPECT_TRUE(store.HasKey("MainCash"));

        store.SetString("MainCash", "120");
        // The text "120" could be parsed as a number; a result of -1 shows that the getter goes by
        // the stored type alone.
        EXPECT_EQ(store.GetInt("MainCash", -1), -1);
        EXPECT_EQ(store.GetString("MainCash"), "120");

        store.SetFloat("Time_Cow", 0.5f);
        EXPECT_EQ(store.GetInt("Time_Cow", 7), 7);
    }
    PrefDatabase reopened = Open();
    EXPECT_EQ(reopened.GetInt("MainCash", -1), -1);
    EXPECT_EQ(reopened.GetString("MainCash"), "120");
    EXPECT_EQ(engine::TypeOf(*Read(reopened, "Time_Cow")), PrefType::Float);
}

TEST_F(PrefValuesTest, DeletesReachTheFile) {
    {
        PrefDatabase store = Open();
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "three");
        store.DeleteKey("b");
        // Deleting an absent key must change nothing; the entries read after reopening would show
        // any side effect.
        store.DeleteKey("never written");
        EXPECT_FALSE(store.HasKey("b"));
    }
    {
        PrefDatabase store = Open();
        EXPECT_EQ(store.Entries(), (std::vector<PrefEntry>{{"a", std::int32_t{1}}, {"c", std::string("three")}}));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.Entries().empty());
    }
    {
        PrefDatabase store = Open();
        EXPECT_TRUE(store.Entries().empty()) << "a wiped store reopens as a fresh install";
        store.SetInt("OneTime", 1);
    }
    // The temporary store lives until the end of the full expression, so its entries can be
    // compared without naming it.
    EXPECT_EQ(Open().Entries(), (std::vector<PrefEntry>{{"OneTime", std::int32_t{1}}}));
}

TEST_F(PrefValuesTest, EntriesListEveryKeySortedByKeyWithItsType) {
    PrefDatabase store = Open();
    store.SetString("timeTarget", "later");
    store.SetInt("MainCash", 5);
    store.SetFloat("Time_Hen", 0.75f);
    store.SetInt("Active", 1);
    // The keys were written in the order timeTarget, MainCash, Time_Hen, Active, so insertion
    // order cannot pass for sorted order.
    const std::vector<PrefEntry> expected = {
        {"Active", std::int32_t{1}},
        {"MainCash", std::int32_t{5}},
        {"Time_Hen", 0.75f},
        {"timeTarget", std::string("later")},
    };
    EXPECT_EQ(store.Entries(), expected);
    std::vector<std::string> types;
    for (const PrefEntry& entry : store.Entries()) types.push_back(engine::PrefTypeName(engine::TypeOf(entry.value)));
    EXPECT_EQ(types, (std::vector<std::string>{"int", "int", "float", "string"}));
}

// Keys are bound as parameters: text that looks like SQL or like a LIKE pattern is just a key.
TEST_F(PrefValuesTest, KeysThatLookLikeSqlArePlainData) {
    // Each key stores its own index. Were keys cut at the NUL, "a\0b" (9) and "a" (10) would share
    // a row and the first would read 10.
    const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs; --",
        "\"quoted\" key",
        "semi;colon",
        "%",
        "_",
        "*",
        "",
        "Ünïcødé 🐄 Kuh",
        std::string("a\0b", 3),
        "a",
    };
    {
        PrefDatabase store = Open();
        store.SetInt("MainCash", 999);
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<std::int32_t>(i));
        // Taken as a LIKE pattern, "%" matches every key, so a pattern delete would empty the
        // store, MainCash included.
        store.DeleteKey("%");
    }
    PrefDatabase reopened = Open();
    EXPECT_EQ(reopened.GetInt("MainCash"), 999);
    // Eleven keys, less "%", plus MainCash, make eleven again.
    EXPECT_EQ(reopened.Entries().size(), keys.size()) << "all keys but the deleted one, plus MainCash";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "%") {
            EXPECT_FALSE(reopened.HasKey(keys[i]));
        } else {
            // The default of -1 is no index, so a missing first key cannot pass as the value 0.
            EXPECT_EQ(reopened.GetInt(keys[i], -1), static_cast<std::int32_t>(i)) << "key #" << i;
        }
    }
}

class PrefStoreFacadeTest : public ::testing::Test {
protected:
    // The facade's store is shared by the whole process. TearDown runs before the fixture is
    // destroyed, so the store closes while its directory still exists.
    void TearDown() override { PrefStore::Close(); }
    TempDir dir_;
};

TEST_F(PrefStoreFacadeTest, UseBeforeOpenIsAnErrorNotALostWrite) {
    PrefStore::Close();
    EXPECT_FALSE(PrefStore::IsOpen());
    EXPECT_THROW(PrefStore::SetInt("MainCash", 1), PrefStoreError);
    EXPECT_THROW(PrefStore::GetInt("MainCash"), PrefStoreError);
}

TEST_F(PrefStoreFacadeTest, OpenStoreIsReachableFromEverywhereAndReopens) {
    PrefStore::Open(dir_.path());
    PrefStore::SetInt("MainCash", 120);
    PrefStore::SetFloat("Time_Cow", 0.9f);
    PrefStore::SetString("timeTarget", "soon");
    EXPECT_EQ(PrefStore::GetInt("MainCash", 0), 120);
    EXPECT_TRUE(PrefStore::HasKey("Time_Cow"));
    // Deleted before the reopening, so the later read must give the default 1.0f and not the 0.9f
    // written above.
    PrefStore::DeleteKey("Time_Cow");

    PrefStore::Open(dir_.path());  // reopening the same directory releases the first store's lock
    EXPECT_EQ(PrefStore::GetInt("MainCash"), 120);
    EXPECT_EQ(PrefStore::GetFloat("Time_Cow", 1.0f), 1.0f);
    EXPECT_EQ(PrefStore::GetString("timeTarget"), "soon");
    EXPECT_EQ(PrefStore::Current().FilePath(), dir_.path() / "prefs.db");

    PrefStore::DeleteAll();
    PrefStore::Close();
    EXPECT_FALSE(PrefStore::IsOpen());
    // A second, direct store on the same directory proves that DeleteAll reached the file; Close
    // comes first so that the facade no longer holds it.
    EXPECT_TRUE(PrefDatabase(dir_.path()).Entries().empty());
}

TEST_F(PrefStoreFacadeTest, InMemoryStoresHaveNoFileAndStartEmpty) {
    PrefStore::UseInMemory();
    PrefStore::SetInt("MainCash", 7);
    EXPECT_EQ(PrefStore::GetInt("MainCash"), 7);
    EXPECT_EQ(PrefStore::Current().FilePath(), "");
    PrefStore::UseInMemory();
    EXPECT_FALSE(PrefStore::HasKey("MainCash")) << "each in-memory store starts empty";
}

}  // namespace
