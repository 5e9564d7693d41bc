#pragma once
// The real transport: each request runs libcurl on a thread of its own, so a slow or abandoned
// request never holds up the next one. Cancelling wakes the thread at once.
#include <memory>
#include <thread>
#include <vector>

#include "platform/net/web_transport.h"

namespace engine {

class CurlTransport final : public WebTransport {
public:
    CurlTransport();
    // Cancels every transfer still running and waits for its thread; they report Aborted.
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    std::shared_ptr<WebTransfer> Start(const WebFetch& fetch, Completion done) override;
    bool answersFromWorkerThreads() const override { return true; }

    class Transfer;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<Transfer> transfer;
    };
    void JoinFinishedWorkers();

    std::vector<Worker> workers_;
};

}  // namespace engine
