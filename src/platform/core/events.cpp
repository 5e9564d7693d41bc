/*
 * Closures from other threads collect in one mutex-guarded list, and Drain takes the whole list
 * and runs it in posting order. With a lockstep limit set, Expect stamps a ticket with the current
 * drain count, and the next Drain waits for the Post carrying that ticket until the limit runs
 * out. The file-level state is shared by every caller, so each entry point takes the mutex first.
 */
#include "platform/core/events.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "platform/core/log.h"

namespace engine {

namespace {

struct Announced {
    MainThreadQueue::Ticket ticket;
    // Announced at count 5, a ticket is due once the next Drain raises the count to 6; one
    // announced by work running in that drain carries 6 and waits for drain 7.
    uint64_t drain;  // the drain count when it was announced
};

std::mutex g_mutex;
std::condition_variable g_posted;
std::vector<std::function<void()>> g_pending;
double g_lockstepLimit = 0;
MainThreadQueue::Ticket g_lastTicket = 0;
uint64_t g_drains = 0;
std::vector<Announced> g_announced;

// The caller must hold g_mutex. A ticket that is no longer listed removes nothing.
void Settle(MainThreadQueue::Ticket ticket) {
    std::erase_if(g_announced, [ticket](const Announced& a) { return a.ticket == ticket; });
}

// Waits (lock held) until nothing announced before this drain is missing, or the limit passed.
void WaitForAnnounced(std::unique_lock<std::mutex>& lock) {
    auto due = [] {
        return std::none_of(g_announced.begin(), g_announced.end(), [](const Announced& a) { return a.drain < g_drains; });
    };
    auto limit = std::chrono::duration<double>(g_lockstepLimit);
    // Sleeping releases the mutex, which lets a worker's Post in.
    if (g_posted.wait_for(lock, limit, due)) return;
    size_t late = std::count_if(g_announced.begin(), g_announced.end(), [](const Announced& a) { return a.drain < g_drains; });
    // Dropped so that later drains don't wait for them again; Post queues their work regardless.
    std::erase_if(g_announced, [](const Announced& a) { return a.drain < g_drains; });
    Log::Warning("lockstep: ", late, " piece(s) of work from other threads still missing after ", g_lockstepLimit,
                 " s of wall time; they land when they come, so this run may not replay exactly");
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) { Post(std::move(work), 0); }

void MainThreadQueue::Post(std::function<void()> work, Ticket ticket) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Queued and settled under one lock, so a drain that finds the ticket gone also finds its
        // work.
        g_pending.push_back(std::move(work));
        if (ticket != 0) Settle(ticket);
    }
    if (ticket != 0) g_posted.notify_all();
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        ++g_drains;
        if (g_lockstepLimit > 0 && !g_announced.empty()) WaitForAnnounced(lock);
        // Swapped out so the work runs unlocked and may itself call Post.
        batch.swap(g_pending);
    }
    // Work posted while draining waits for the next frame.
    for (auto& work : batch) work();
}

void MainThreadQueue::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.clear();
    g_announced.clear();
}

size_t MainThreadQueue::Pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pending.size();
}

void MainThreadQueue::SetLockstep(double wallLimitSeconds) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lockstepLimit = std::max(0.0, wallLimitSeconds);
    if (g_lockstepLimit == 0) g_announced.clear();
}

bool MainThreadQueue::lockstep() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lockstepLimit > 0;
}

MainThreadQueue::Ticket MainThreadQueue::Expect() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_lockstepLimit <= 0) return 0;
    g_announced.push_back({++g_lastTicket, g_drains});
    return g_lastTicket;
}

void MainThreadQueue::Forget(Ticket ticket) {
    if (ticket == 0) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    Settle(ticket);
}

}  // namespace engine
