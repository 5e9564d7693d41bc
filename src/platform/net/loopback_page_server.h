#pragma once
// A tiny HTTP server on 127.0.0.1 that answers every GET with one fixed page (by default an empty
// 204, the internet check's blank page). Scenarios and tests start and stop it to take the game
// online and offline without any request leaving the machine: once started it keeps its port, so
// the address stays the same across Stop and Start, and a stopped server refuses connections.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class LoopbackPageServer {
public:
    LoopbackPageServer() = default;
    ~LoopbackPageServer();
    LoopbackPageServer(const LoopbackPageServer&) = delete;
    LoopbackPageServer& operator=(const LoopbackPageServer&) = delete;

    // Starts listening (on the port of an earlier start, else a free one); false with `error` set
    // when it cannot.
    bool Start(std::string& error);
    void Stop();
    bool running() const { return listener_ >= 0; }
    // "http://127.0.0.1:PORT/blank"; empty before the first start.
    std::string Url() const;

    // What every request gets (before Start): a body makes the check count the device offline.
    void SetBody(std::string body);
    // Request targets ("/blank?p=3") seen, in arrival order.
    std::vector<std::string> targets() const;

private:
    void Serve();

    int listener_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
    std::string body_;
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
};

}  // namespace engine
