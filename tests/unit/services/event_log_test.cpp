// The event log beside the saved game: what it writes, that it keeps the newest events (and says
// so), that a later run continues it, and the table --events prints.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "support/engine_fixture.h"
#include "platform/services/event_log.h"
#include "platform/services/service_files.h"

using engine::EventLog;
using Json = nlohmann::ordered_json;

namespace {

// Runs the event log against a throwaway directory, so each test starts with no log file and can
// read back exactly what was written. Events go in through Record, and the tests look at them from
// three sides: raw lines of the file through Lines, parsed events through ReadFile, and the log's
// own Events and the Table text made from them. The directory and the log are process-wide state,
// so SetUp points the services at the new directory before Reset, and TearDown undoes both before
// deleting the files.
class EventLogTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp needs the six trailing X characters and overwrites them in place, so the pattern
        // has to be a writable string; it holds the real directory name afterwards.
        std::string pattern = "/tmp/farm-events-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::ServiceFiles::SetDirectory(dir_);
        EventLog::Reset();
    }
    void TearDown() override {
        // Reset comes first, while the directory still exists and is still the one in use; the
        // files go last.
        EventLog::Reset();
        engine::ServiceFiles::SetDirectory({});
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    std::filesystem::path file() const { return dir_ / EventLog::kFileName; }
    std::vector<std::string> Lines() const {
        std::ifstream in(file());
        std::vector<std::string> lines;
        // getline drops the newline and stops at the end of the file, so a final newline adds no
        // empty entry. A missing file gives an empty vector, which the size assertions then
        // report.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::filesystem::path dir_;
};

TEST_F(EventLogTest, EachEventIsALineWithTheGameTimeAfterAHeader) {
    Seconds(1.5f);
    EventLog::Record({{"client", "GameAnalytics"}, {"kind", "design"}, {"event", "open_rack"}});
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"log":"events.jsonl","keeps":"the newest 5000 events; older ones are dropped, 1000 at a time"})");
    Json event = Json::parse(lines[1]);
    // The clock moves in whole frames, so the tolerance is a little more than one frame of 1/60 s.
    EXPECT_NEAR(event["time"].get<double>(), 1.5, 0.02);
    EXPECT_EQ(event["event"], "open_rack");
}

TEST_F(EventLogTest, TheFileKeepsTheNewestEventsAndALaterRunContinuesIt) {
    auto name = [](size_t i) {  // appended: GCC 12 at -O3 misreads "e" + ... as an overlapping copy
        std::string text = "e";
        text += std::to_string(i);
        return text;
    };
    // With 5000 kept events this records e0 to e5002. Fewer than a whole trim step are surplus, so
    // the file may still hold them all, but a reader gets the newest 5000, e3 to e5002.
    for (size_t i = 0; i < EventLog::kKeptEvents + 3; ++i) EventLog::Record({{"event", name(i)}});
    std::vector<Json> events;
    std::string error;
    ASSERT_TRUE(EventLog::ReadFile(file(), events, error)) << error;
    ASSERT_EQ(events.size(), EventLog::kKeptEvents);
    EXPECT_EQ(events.front()["event"], "e3");
    EXPECT_EQ(events.back()["event"], name(EventLog::kKeptEvents + 2));

    EventLog::Reset();  // the next run
    EventLog::Record({{"event", "next run"}});
    ASSERT_TRUE(EventLog::ReadFile(file(), events, error)) << error;
    // The vector still held 5000 events from the first read, so this size also shows that a second
    // read does not pile up on top of them.
    ASSERT_EQ(events.size(), EventLog::kKeptEvents);
    EXPECT_EQ(events.front()["event"], "e4");
    EXPECT_EQ(events.back()["event"], "next run");
}

// A full log is not rewritten for every event: the file grows by lines until a whole step of old
// events can go, then holds the newest kKeptEvents again; a reader always gets only the newest.
TEST_F(EventLogTest, AFullLogAppendsAndDropsItsOldestEventsAStepAtATime) {
    // The most events the file can hold before a trim: 5000 + 1000 - 1 = 5999, numbered 0 to 5998.
    // The reader skips the oldest 999, so its first event is number 999.
    const size_t untilTrim = EventLog::kKeptEvents + EventLog::kTrimStep - 1;
    for (size_t i = 0; i < untilTrim; ++i) EventLog::Record({{"event", static_cast<double>(i)}});
    EXPECT_EQ(Lines().size(), 1 + untilTrim);
    std::vector<Json> events;
    std::string error;
    ASSERT_TRUE(EventLog::ReadFile(file(), events, error)) << error;
    ASSERT_EQ(events.size(), EventLog::kKeptEvents);
    EXPECT_EQ(events.front()["event"], static_cast<double>(EventLog::kTrimStep - 1));

    // Event 5999 is the 6000th and completes a step of 1000 surplus events. Numbers 0 to 999 go,
    // leaving the header and 1000 to 5999.
    EventLog::Record({{"event", static_cast<double>(untilTrim)}});
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1 + EventLog::kKeptEvents);
    EXPECT_EQ(Json::parse(lines[1])["event"], static_cast<double>(EventLog::kTrimStep));
    EXPECT_EQ(Json::parse(lines.back())["event"], static_cast<double>(untilTrim));
    EXPECT_EQ(EventLog::Events().size(), EventLog::kKeptEvents);
}

TEST_F(EventLogTest, TheTableShowsEachEventAndTheRuleARefusedOneBroke) {
    EventLog::Record({{"client", "AppAnalytics"}, {"kind", "event"}, {"event", "Design"}, {"parameter", "open_rack"}, {"value", 1.0}});
    // A refused event is still recorded, with its reason in an extra field, and still counts
    // towards the total of 2.
    EventLog::Record({{"client", "AppAnalytics"}, {"kind", "event"}, {"event", "1bad"}, {"refused", "an event name starts with a letter"}});
    std::string table = EventLog::Table(EventLog::Events());
    EXPECT_NE(table.find("AppAnalytics"), std::string::npos) << table;
    EXPECT_NE(table.find("parameter=open_rack  value=1.0"), std::string::npos) << table;
    EXPECT_NE(table.find("REFUSED: an event name starts with a letter"), std::string::npos) << table;
    EXPECT_NE(table.find("2 events"), std::string::npos) << table;
}

TEST_F(EventLogTest, TheAdNetworksOwnLogIsListedApartAfterTheAnalyticsEvents) {
    // The network's event is recorded first on purpose: the table has to group by client, as plain
    // recording order would put it on top.
    EventLog::Record({{"client", EventLog::kAdNetworkClient}, {"kind", "Rewarded"}, {"event", "paid"}, {"value", 15000}, {"currency", "USD"}});
    EventLog::Record({{"client", "GameAnalytics"}, {"kind", "ad"}, {"event", "Show"}, {"placement", "Unlock_Cow"}});
    std::string table = EventLog::Table(EventLog::Events());
    size_t apart = table.find("The ad network's own log:");
    ASSERT_NE(apart, std::string::npos) << table;
    EXPECT_LT(table.find("placement=Unlock_Cow"), apart) << table;
    EXPECT_GT(table.find("value=15000  currency=USD"), apart) << table;
    // The newline rules out a plural "1 events", and the network's own count cannot match here
    // because it has a word in between.
    EXPECT_NE(table.find("1 event\n"), std::string::npos) << table;
    EXPECT_NE(table.find("1 network event\n"), std::string::npos) << table;
}

TEST_F(EventLogTest, ABrokenFileIsNamedWithItsLine) {
    std::ofstream(file()) << "{\"log\": \"events.jsonl\"}\n{\"event\": 1}\nnot json\n";
    std::vector<Json> events;
    std::string error;
    EXPECT_FALSE(EventLog::ReadFile(file(), events, error));
    EXPECT_EQ(error, file().string() + ":3: not a JSON object");
}

}  // namespace
