#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port) for tests, one thread per connection:
//   /ok       200 "hello, farm"
//   /empty    200 with an empty body
//   /missing  404 "no such page"
//   /hangup   closes the connection without answering
//   /garbled  200 claiming a gzip body that is not gzip
//   /big      200 with kBigBodySize bytes
//   /hold     answers 200 "late answer" only after ReleaseHeld(); notes a client that hangs up first
// Anything else is a 404. The query part of a request is ignored but recorded.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

class LocalHttpServer {
public:
    static constexpr size_t kBigBodySize = 100000;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& target) const;
    // Every waiting and later /hold request answers.
    void ReleaseHeld();

    // Bounded waits (a few seconds) for things the server saw; false on time-out.
    bool WaitForRequests(const std::string& path, size_t count);
    bool WaitForHangUps(size_t count);
    // Request targets ("/ok?p=3") in arrival order.
    std::vector<std::string> targets() const;

    // A port on 127.0.0.1 that nobody listens on.
    static int UnusedPort();

private:
    void AcceptLoop();
    void Serve(int client);
    void Hold(int client);
    void Note(std::vector<std::string>& list, std::string entry);

    int listener_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    int releasePipe_[2] = {-1, -1};
    std::thread acceptor_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> connections_;
    std::vector<std::string> targets_;
    std::vector<std::string> hangUps_;
};

}  // namespace net_test
