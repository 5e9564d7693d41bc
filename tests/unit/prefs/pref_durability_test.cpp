// A writer process killed with SIGKILL at random moments loses no acknowledged write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "platform/prefs/pref_store.h"
#include "unit/prefs/prefs_test_util.h"

namespace {

using engine::PrefDatabase;
using engine::PrefEntry;
using engine::PrefValue;
using prefs_test::TempDir;

constexpr int kSlots = 101;  // keys the writer cycles through, so later writes overwrite earlier ones

std::string SlotKey(std::int64_t index) { return "slot" + std::to_string(index % kSlots); }

// Write `index` is stored under SlotKey(index) as an int, float or string by turns, so every type
// and every change of type is crossed by the kills.
void Write(PrefDatabase& store, std::int32_t index) {
    switch (index % 3) {
        case 0: store.SetInt(SlotKey(index), index); break;
        case 1: store.SetFloat(SlotKey(index), static_cast<float>(index)); break;
        default: store.SetString(SlotKey(index), std::to_string(index)); break;
    }
}

PrefValue Written(std::int32_t index) {
    switch (index % 3) {
        case 0: return index;
        case 1: return static_cast<float>(index);
        default: return std::to_string(index);
    }
}

// The child: opens the store and writes forever, telling the parent each index once its write
// returned. Never returns.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, std::int32_t first, int ack_fd) {
    try {
        PrefDatabase store(dir);
        for (std::int32_t index = first;; ++index) {
            Write(store, index);
            if (!store.LastError().empty()) _exit(3);
            if (write(ack_fd, &index, sizeof index) != sizeof index) _exit(4);
        }
    } catch (...) {
        _exit(2);
    }
}

struct Round {
    std::vector<std::int32_t> acknowledged;
    bool killed_by_sigkill = false;
};

// Starts a writer, kills it once it acknowledged `kill_after` writes (0: possibly while opening),
// and collects every acknowledgement it sent before dying.
Round RunAndKill(const std::filesystem::path& dir, std::int32_t first, int kill_after) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(fds[0]);
        RunWriter(dir, first, fds[1]);
    }
    close(fds[1]);
    Round round;
    bool killed = false;
    const auto kill_when_due = [&] {
        if (killed || static_cast<int>(round.acknowledged.size()) < kill_after) return;
        kill(child, SIGKILL);
        killed = true;
    };
    kill_when_due();
    std::string pending;  // a read may end inside an acknowledgement
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<std::size_t>(n));
        while (pending.size() >= sizeof(std::int32_t)) {
            std::int32_t index;
            std::memcpy(&index, pending.data(), sizeof index);
            pending.erase(0, sizeof index);
            round.acknowledged.push_back(index);
        }
        kill_when_due();
    }
    if (!killed) kill(child, SIGKILL);  // the pipe closed early: the writer failed; reap it
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    round.killed_by_sigkill = killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return round;
}

TEST(PrefDurabilityTest, EveryAcknowledgedWriteSurvivesAKill) {
    TempDir dir;
    constexpr unsigned kSeed = 20261222;
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<int> kill_after(0, 3000);
    std::map<std::string, std::int32_t> latest;  // key -> index of its last acknowledged write
    std::int32_t next = 0;
    for (int round_number = 0; round_number < 12; ++round_number) {
        const int target = round_number == 0 ? 0 : kill_after(rng);
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round_number) + ", kill after " +
                     std::to_string(target));
        const Round round = RunAndKill(dir.path(), next, target);
        ASSERT_TRUE(round.killed_by_sigkill) << "the writer stopped on its own after "
                                             << round.acknowledged.size() << " writes";
        ASSERT_GE(round.acknowledged.size(), static_cast<std::size_t>(target));
        for (std::int32_t index : round.acknowledged) latest[SlotKey(index)] = index;
        // The write in flight may or may not have landed; the next round starts past it.
        const std::int32_t in_flight = round.acknowledged.empty() ? next : round.acknowledged.back() + 1;
        next = in_flight + 1;

        std::map<std::string, PrefValue> stored;
        for (PrefEntry& entry : PrefDatabase(dir.path()).Entries()) stored.emplace(entry.key, entry.value);
        const auto in_flight_slot = stored.find(SlotKey(in_flight));
        if (in_flight_slot != stored.end() && in_flight_slot->second == Written(in_flight))
            latest[SlotKey(in_flight)] = in_flight;  // it landed, so from now on it must stay
        EXPECT_EQ(stored.size(), latest.size()) << "only written keys, and every acknowledged one";
        for (const auto& [key, index] : latest) {
            const auto it = stored.find(key);
            EXPECT_TRUE(it != stored.end() && it->second == Written(index)) << key << " lost acknowledged write " << index;
        }
    }
    EXPECT_GT(next, 1000) << "the kills should land among many writes";
}

}  // namespace
