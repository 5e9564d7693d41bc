#pragma once
// Multicast notifications, and the queue through which worker threads hand work to the main thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Subscribing or unsubscribing inside a dispatch is safe: a handler added during a dispatch first
// runs in the next one, and a handler removed during a dispatch is not called after its removal.
template <class... Args>
class Event {
public:
    using Token = uint64_t;

    Token Subscribe(std::function<void(Args...)> handler) {
        handlers_.push_back({++lastToken_, std::move(handler)});
        return lastToken_;
    }
    void Unsubscribe(Token token) {
        for (auto& h : handlers_)
            if (h.token == token) h.token = 0;
        if (dispatching_ == 0) Sweep();
    }
    void Invoke(Args... args) {
        ++dispatching_;
        size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i)
            if (handlers_[i].token != 0) {
                auto handler = handlers_[i].handler;  // the handler may unsubscribe itself
                handler(args...);
            }
        if (--dispatching_ == 0) Sweep();
    }
    void Clear() {
        for (auto& h : handlers_) h.token = 0;
        if (dispatching_ == 0) Sweep();
    }
    bool empty() const {
        for (const auto& h : handlers_)
            if (h.token != 0) return false;
        return true;
    }
    size_t size() const {
        size_t n = 0;
        for (const auto& h : handlers_) n += h.token != 0;
        return n;
    }

private:
    struct Handler {
        Token token;
        std::function<void(Args...)> handler;
    };
    void Sweep() { std::erase_if(handlers_, [](const Handler& h) { return h.token == 0; }); }

    std::vector<Handler> handlers_;
    Token lastToken_ = 0;
    int dispatching_ = 0;
};

// Work posted from any thread runs on the main thread at the start of the next frame, in the order
// it was posted.
//
// Lockstep (headless runs, where the same seed must replay the same bytes): work that a worker
// thread is going to post is announced first with Expect, on the main thread. The start of the
// frame after the announcement then waits for that work, up to a wall-clock limit, so it always
// lands in that frame however long the thread took. Work still missing at the limit lands whenever
// it comes (the run is then no longer reproducible, and the log says so).
class MainThreadQueue {
public:
    using Ticket = uint64_t;  // 0: nothing announced

    static void Post(std::function<void()> work);
    // Posts announced work; a ticket of 0 is a plain Post.
    static void Post(std::function<void()> work, Ticket ticket);
    static void Drain();
    static void Clear();
    static size_t Pending();

    // Off (0) by default; the limit is wall-clock seconds per frame.
    static void SetLockstep(double wallLimitSeconds);
    static bool lockstep();
    // Announces work a worker will post; 0 when lockstep is off.
    static Ticket Expect();
    // The announced work will not come (its transfer was cancelled).
    static void Forget(Ticket ticket);
};

}  // namespace engine
