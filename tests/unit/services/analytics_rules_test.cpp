// The analytics clients' published rules, as the stand-ins apply them.
#include <gtest/gtest.h>

#include "platform/services/analytics_rules.h"

namespace rules = engine::analytics_rules;

namespace {

TEST(AnalyticsRules, EventAndParameterNames) {
    struct Case {
        std::string name;
        bool ok;
    };
    // Rows come in pairs around a limit: 40 characters pass and 41 fail. A name starts with a
    // letter and then holds letters, digits or underscores, so a space or hyphen fails. The
    // reserved beginnings include the underscore and respect case, which is why "gax" and "Ga_x"
    // pass while "ga_x" does not.
    for (const Case& c : {Case{"LevelStarted3", true}, Case{"a", true}, Case{std::string(40, 'x'), true},
                          Case{std::string(41, 'x'), false}, Case{"", false}, Case{"3levels", false}, Case{"_x", false},
                          Case{"open rack", false}, Case{"unlock-item", false}, Case{"firebase_x", false}, Case{"google_x", false},
                          Case{"ga_x", false}, Case{"Ga_x", true}, Case{"gax", true}}) {
        EXPECT_EQ(rules::CheckEventName(c.name).empty(), c.ok) << "'" << c.name << "': " << rules::CheckEventName(c.name);
        EXPECT_EQ(rules::CheckParameterName(c.name).empty(), c.ok) << "'" << c.name << "'";
    }
    // An empty answer means accepted. Otherwise the text names the broken rule, and it is pinned
    // here because the wording differs between events and parameters.
    EXPECT_EQ(rules::CheckEventName("ga_session"), "an event name beginning \"ga_\" is reserved");
    EXPECT_EQ(rules::CheckParameterName("1x"), "a parameter name starts with a letter");
}

TEST(AnalyticsRules, TextValuesAreAtMostAHundredCharacters) {
    EXPECT_TRUE(rules::CheckTextValue(std::string(100, 'v')).empty());
    // The message carries the actual length, 101 here, so a log reader can see how far over the
    // limit the value was.
    EXPECT_EQ(rules::CheckTextValue(std::string(101, 'v')), "a text value is at most 100 characters, this one 101");
}

TEST(AnalyticsRules, DesignIdsAndProgressions) {
    struct Case {
        std::string id;
        bool ok;
    };
    // An id is one to five parts split by colons, so five pass and six fail. "a::b" and "x:" fail
    // on an empty part, and a part of 64 characters passes where 65 does not.
    for (const Case& c : {Case{"open_rack", true}, Case{"unlock_item_by_Ad Pens1", true}, Case{"a:b:c:d:e", true},
                          Case{"a:b:c:d:e:f", false}, Case{"a::b", false}, Case{"", false}, Case{"x:", false},
                          Case{"Ad (x)! ok? -_.", true}, Case{"cash$", false}, Case{std::string(64, 'p'), true},
                          Case{std::string(65, 'p'), false}})
        EXPECT_EQ(rules::CheckDesignEventId(c.id).empty(), c.ok) << "'" << c.id << "': " << rules::CheckDesignEventId(c.id);
    EXPECT_TRUE(rules::CheckProgression({"LevelStarted", "3"}).empty());
    EXPECT_TRUE(rules::CheckProgression({"a", "b", "c"}).empty());
    EXPECT_FALSE(rules::CheckProgression({"a", "b", "c", "d"}).empty());
    EXPECT_FALSE(rules::CheckProgression({}).empty());
    // A progression is given as separate parts, so a colon inside one is refused, while the same
    // two words as two parts pass above.
    EXPECT_FALSE(rules::CheckProgression({"Level:3"}).empty());
}

}  // namespace
