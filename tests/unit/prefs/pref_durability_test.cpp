// A process saving frames of keys, killed with SIGKILL at random moments, never leaves a frame half
// saved and never loses a frame the store reported committed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "platform/prefs/pref_store.h"
#include "unit/prefs/prefs_test_util.h"

namespace {

using engine::PrefDatabase;
using engine::PrefEntry;
using engine::PrefValue;
using prefs_test::TempDir;

constexpr int kSlots = 61;  // keys the frames cycle through, so later frames overwrite earlier ones

std::string Slot(std::int64_t index) { return "slot" + std::to_string(index % kSlots); }

// What the store must hold after a run of frames, kept the way the store is written.
class Model {
public:
    void SetInt(const std::string& key, std::int32_t value) { values_[key] = value; }
    void SetFloat(const std::string& key, float value) { values_[key] = value; }
    void SetString(const std::string& key, const std::string& value) { values_[key] = value; }
    void DeleteKey(const std::string& key) { values_.erase(key); }
    void DeleteAll() { values_.clear(); }

    std::vector<PrefEntry> Entries() const {
        std::vector<PrefEntry> entries;
        for (const auto& [key, value] : values_) entries.push_back({key, value});
        return entries;
    }

private:
    std::map<std::string, PrefValue> values_;
};

// Frame `f` writes "frame" = f and a few slots (ints, floats and strings by turns, so every type and
// every change of type is crossed), deletes a slot now and then, rewrites a block of long strings
// every 97th frame (so the log fills and checkpoints run) and clears the store every 500th.
template <class Store>
void WriteFrame(Store& store, std::int32_t f) {
    if (f % 500 == 499) store.DeleteAll();
    for (int j = 0; j <= f % 4; ++j) {
        const std::string key = Slot(f * 7 + j * 13);
        switch ((f + j) % 3) {
            case 0: store.SetInt(key, f); break;
            case 1: store.SetFloat(key, static_cast<float>(f)); break;
            default: store.SetString(key, std::to_string(f)); break;
        }
    }
    if (f % 7 == 3) store.DeleteKey(Slot(f * 3));
    if (f % 97 == 0)
        for (int j = 0; j < 40; ++j) store.SetString("long" + std::to_string(j), std::string(200, 'a' + f % 26));
    store.SetInt("frame", f);
}

// The child: continues from the last frame in the file, one CommitFrame per frame, and tells the
// parent the last frame the store reports committed whenever that moves. Never returns.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int report_fd) {
    try {
        PrefDatabase store(dir);
        const std::int32_t first = store.GetInt("frame", -1) + 1;
        std::uint64_t reported = 0;
        for (std::int32_t f = first;; ++f) {
            WriteFrame(store, f);
            store.CommitFrame();
            if (!store.LastError().empty()) _exit(3);
            const std::uint64_t committed = store.CommittedFrames();
            if (committed == reported) continue;
            reported = committed;
            const std::int32_t last = first + static_cast<std::int32_t>(committed) - 1;
            // A full pipe drops the report: a later one says more.
            if (write(report_fd, &last, sizeof last) < 0 && errno != EAGAIN) _exit(4);
        }
    } catch (...) {
        _exit(2);
    }
}

struct Round {
    std::int32_t last_reported = -1;  // the last frame the store reported committed; -1: none
    bool killed_by_sigkill = false;
};

// Starts a writer and kills it after `delay` (possibly while it opens the store).
Round RunAndKill(const std::filesystem::path& dir, std::chrono::microseconds delay) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(fds[0]);
        RunWriter(dir, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    Round round;
    std::string pending;  // a read may end inside a report
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<std::size_t>(n));
        while (pending.size() >= sizeof(std::int32_t)) {
            std::memcpy(&round.last_reported, pending.data(), sizeof round.last_reported);
            pending.erase(0, sizeof round.last_reported);
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    round.killed_by_sigkill = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return round;
}

TEST(PrefDurabilityTest, AKilledWriterLeavesWholeFramesAndKeepsEveryReportedOne) {
    TempDir dir;
    constexpr unsigned kSeed = 20261225;
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<int> delay_us(0, 40000);
    Model model;                   // the store after frame `modelled`
    std::int32_t modelled = -1;
    for (int round_number = 0; round_number < 100; ++round_number) {
        const auto delay = std::chrono::microseconds(delay_us(rng));
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round_number) + ", killed after " +
                     std::to_string(delay.count()) + " us");
        const Round round = RunAndKill(dir.path(), delay);
        ASSERT_TRUE(round.killed_by_sigkill) << "the writer stopped on its own";

        const std::vector<PrefEntry> stored = PrefDatabase(dir.path()).Entries();
        std::int32_t in_file = -1;
        for (const PrefEntry& entry : stored)
            if (entry.key == "frame") in_file = std::get<std::int32_t>(entry.value);
        ASSERT_GE(in_file, round.last_reported) << "a frame reported committed is lost";
        ASSERT_GE(in_file, modelled) << "a frame found in the file earlier is lost";
        for (++modelled; modelled <= in_file; ++modelled) WriteFrame(model, modelled);
        modelled = in_file;
        ASSERT_EQ(stored, model.Entries()) << "the file does not hold exactly frames 0.." << in_file;
    }
    EXPECT_GT(modelled, 5000) << "the kills should land among many frames";
}

}  // namespace
