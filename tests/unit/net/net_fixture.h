#pragma once
// Shared by the web tests: a fresh engine per test with the real transport back in place
// afterwards, and bounded waits for work done by real worker threads.
#include <functional>

#include "platform/net/web_request.h"
#include "support/engine_fixture.h"

namespace net_test {

// Steps engine frames, with short real pauses, until `done` holds; false after a few seconds.
bool FramesUntil(const std::function<bool()>& done);
// The same without stepping frames, for what a worker thread does on its own.
bool RealTimeUntil(const std::function<bool()>& done);

class NetTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        testing_support::EngineTest::TearDown();
        engine::WebRequest::SetTransport(nullptr);
    }
};

// Counts the calls a request makes and keeps the last result.
struct CallRecord {
    int calls = 0;
    engine::WebResult last;
    engine::WebRequest::Callback Callback() {
        return [this](const engine::WebResult& result) {
            ++calls;
            last = result;
        };
    }
};

}  // namespace net_test
