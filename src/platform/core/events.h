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
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    static void Drain();
    static void Clear();
    static size_t Pending();
};

}  // namespace engine
