// Web GET over real HTTP against a local server: each kind of answer, limits, abandoning a request,
// owners that go away, engine resets.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/net/web_request.h"
#include "unit/net/local_http_server.h"
#include "unit/net/net_fixture.h"

using namespace engine;
using net_test::CallRecord;
using net_test::FramesUntil;
using net_test::LocalHttpServer;
using net_test::RealTimeUntil;

namespace {

// Marks a case whose byte count is not checked. It is the largest value of the type, so it cannot
// be mistaken for a count in the table.
constexpr size_t kAnyBytes = std::numeric_limits<size_t>::max();

class HttpGetTest : public net_test::NetTest {
protected:
    // Each test gets its own server on its own port, so recorded targets and hang-ups start empty.
    // As a member of the derived fixture it is destroyed before the base part.
    LocalHttpServer server;
};

// Has no behaviour; it only serves as an owner whose lifetime a test can end.
class Listener : public Component {};

TEST_F(HttpGetTest, EachKindOfAnswerResolvesAsItsKind) {
    struct Case {
        const char* target;
        WebError error;
        long status;
        size_t bytes;
        const char* body;
    };
    // A status of 0 means that no answer arrived at all. The garbled case does get its 200, then
    // fails while the body is being decoded, so neither its body nor its byte count is pinned
    // down.
    const Case cases[] = {
        {"/ok?p=17", WebError::None, 200, 11, "hello, farm"},
        {"/empty?p=18", WebError::None, 200, 0, ""},
        {"/missing", WebError::ProtocolError, 404, 12, "no such page"},
        {"/hangup", WebError::ConnectionError, 0, 0, ""},
        {"/garbled", WebError::DataProcessingError, 200, kAnyBytes, nullptr},
    };
    std::vector<std::string> targets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        targets.push_back(c.target);
        CallRecord record;
        WebRequest request = WebRequest::Get(server.Url(c.target));
        request.Send(record.Callback());
        // The callback must wait for a later frame, however quickly the local server answers, so
        // callers can finish their own setup after Send.
        EXPECT_EQ(record.calls, 0) << "never answered inside Send";
        EXPECT_EQ(request.result().error, WebError::InProgress);

        ASSERT_TRUE(FramesUntil([&] { return request.done(); }));
        EXPECT_EQ(record.calls, 1);
        EXPECT_EQ(record.last.error, c.error) << record.last.errorText;
        EXPECT_EQ(record.last.status, c.status);
        if (c.bytes != kAnyBytes) {
            EXPECT_EQ(record.last.downloadedBytes, c.bytes);
        }
        if (c.body) {
            EXPECT_EQ(record.last.body, c.body);
        }
        // Each failure carries a text, including a 404 whose transfer itself went well, and a
        // success carries none.
        EXPECT_EQ(record.last.errorText.empty(), c.error == WebError::None);
        EXPECT_EQ(request.result().error, c.error);
    }
    // The query (the anti-cache part of a check) reaches the server untouched.
    EXPECT_EQ(server.targets(), targets);
}

TEST_F(HttpGetTest, ClosedPortIsAConnectionError) {
    WebRequest request = WebRequest::Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/");
    request.Send();
    ASSERT_TRUE(FramesUntil([&] { return request.done(); }));
    EXPECT_EQ(request.result().error, WebError::ConnectionError);
    EXPECT_EQ(request.result().status, 0);
    EXPECT_FALSE(request.result().errorText.empty());
}

TEST_F(HttpGetTest, BodyIsCappedButEveryByteIsCounted) {
    WebRequest request = WebRequest::Get(server.Url("/big"));
    // The limit trims only the stored body. The transfer runs to its end, stays a success and
    // reports its full size.
    request.SetBodyLimit(1000).Send();
    ASSERT_TRUE(FramesUntil([&] { return request.done(); }));
    EXPECT_TRUE(request.result().ok());
    EXPECT_EQ(request.result().downloadedBytes, LocalHttpServer::kBigBodySize);
    EXPECT_EQ(request.result().body, std::string(1000, 'x'));
}

TEST_F(HttpGetTest, SlowAnswerPastTheTimeoutIsAConnectionError) {
    WebRequest request = WebRequest::Get(server.Url("/hold"));
    // Nothing releases the held answer in this test, so only the timeout can end the request.
    request.SetTimeout(0.2).Send();
    ASSERT_TRUE(FramesUntil([&] { return request.done(); }));
    EXPECT_EQ(request.result().error, WebError::ConnectionError);
    // Leaving out the first letter matches both "Timed out" and "timed out". The text is what
    // tells a timeout from other connection errors.
    EXPECT_NE(request.result().errorText.find("imed out"), std::string::npos) << request.result().errorText;
}

TEST_F(HttpGetTest, AbortBeforeTheAnswerStopsTheTransferAndResolvesAborted) {
    CallRecord record;
    WebRequest request = WebRequest::Get(server.Url("/hold"));
    request.Send(record.Callback());
    // Waits until the server has the request, so that Abort meets a transfer in progress and not
    // one still connecting.
    ASSERT_TRUE(server.WaitForRequests("/hold", 1));

    request.Abort();
    // The handle resolves at once, while the callback is left for a later frame.
    EXPECT_TRUE(request.done());
    EXPECT_EQ(request.result().error, WebError::Aborted);
    EXPECT_EQ(record.calls, 0) << "never called back inside Abort";
    // Must come before the release: the server notes a hang-up only while it is still holding the
    // answer.
    ASSERT_TRUE(server.WaitForHangUps(1)) << "the worker keeps the connection open";

    server.ReleaseHeld();
    Frames(3);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.last.error, WebError::Aborted);
    request.Abort();  // no effect once done
    Frames(2);
    EXPECT_EQ(record.calls, 1);
}

TEST_F(HttpGetTest, AbortWinsOverASuccessAlreadyOnItsWay) {
    CallRecord record;
    WebRequest request = WebRequest::Get(server.Url("/ok"));
    request.Send(record.Callback());
    // The finished answer is now queued for the main thread but not yet delivered, and Abort has
    // to overrule it before the frames below run.
    ASSERT_TRUE(RealTimeUntil([] { return MainThreadQueue::Pending() > 0; })) << "the answer never came";

    request.Abort();
    Frames(3);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.last.error, WebError::Aborted);
    EXPECT_EQ(request.result().error, WebError::Aborted);
}

TEST_F(HttpGetTest, CallsBackOnlyWhileTheOwnerLives) {
    for (bool destroyOwner : {false, true}) {
        SCOPED_TRACE(destroyOwner ? "owner destroyed" : "owner alive");
        // A new server for each round, because a release lasts: after ReleaseHeld, a later "/hold"
        // on the same server would be answered immediately.
        LocalHttpServer held;
        GameObject* object = GameObject::Create("requester");
        Ref<Listener> owner = object->AddComponent<Listener>();
        CallRecord record;
        WebRequest request = WebRequest::Get(held.Url("/hold"));
        request.Send(record.Callback(), owner.get());
        ASSERT_TRUE(held.WaitForRequests("/hold", 1));
        if (destroyOwner) {
            Destroy(object);
            // The object is gone only after a frame, and the check that the reference turned empty
            // makes sure of that before the answer is let through.
            Frame();
            ASSERT_FALSE(owner);
        }

        held.ReleaseHeld();
        ASSERT_TRUE(FramesUntil([&] { return request.done(); }));
        EXPECT_EQ(request.result().status, 200) << "the request itself still completes";
        EXPECT_EQ(record.calls, destroyOwner ? 0 : 1);
    }
}

TEST_F(HttpGetTest, DroppedHandleStillCallsBack) {
    CallRecord record;
    // The handle is a temporary that dies at the end of this statement, so the request has to keep
    // itself alive. The wait below watches the record, as no handle is left to ask.
    WebRequest::Get(server.Url("/ok")).Send(record.Callback());
    ASSERT_TRUE(FramesUntil([&] { return record.calls > 0; }));
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.last.body, "hello, farm");
}

TEST_F(HttpGetTest, EngineResetAbortsPendingRequestsSilently) {
    CallRecord record;
    WebRequest request = WebRequest::Get(server.Url("/hold"));
    request.Send(record.Callback());
    ASSERT_TRUE(server.WaitForRequests("/hold", 1));

    // Unlike Abort, a reset drops the callback altogether: the request is done at once and the
    // frames run later must not call back.
    Engine::Get().Reset();
    EXPECT_TRUE(request.done());
    EXPECT_EQ(request.result().error, WebError::Aborted);
    ASSERT_TRUE(server.WaitForHangUps(1));
    server.ReleaseHeld();
    Frames(3);
    EXPECT_EQ(record.calls, 0);
}

TEST_F(HttpGetTest, ReplacingTheTransportAbortsItsTransfers) {
    CallRecord record;
    WebRequest request = WebRequest::Get(server.Url("/hold"));
    request.Send(record.Callback());
    ASSERT_TRUE(server.WaitForRequests("/hold", 1));

    WebRequest::SetTransport(nullptr);  // the running libcurl transport goes away
    // Here the callback does arrive, once and as aborted, since the engine goes on running and the
    // caller still needs an answer.
    ASSERT_TRUE(FramesUntil([&] { return request.done(); }));
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.last.error, WebError::Aborted);
}

TEST_F(HttpGetTest, ManyRequestsAtOnceAllAnswer) {
    // The vector may relocate its handles as it grows while earlier requests are running, so a
    // transfer must not depend on where its handle is stored.
    std::vector<WebRequest> requests;
    for (int i = 0; i < 12; ++i) {
        requests.push_back(WebRequest::Get(server.Url(i % 2 ? "/ok" : "/empty")));
        requests.back().Send();
    }
    ASSERT_TRUE(FramesUntil([&] {
        for (const WebRequest& r : requests)
            if (!r.done()) return false;
        return true;
    }));
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_TRUE(requests[i].result().ok());
        // Odd requests asked for "/ok" with its 11 bytes and even ones for "/empty", so a mixed-up
        // answer would show in the count.
        EXPECT_EQ(requests[i].result().downloadedBytes, i % 2 ? 11u : 0u);
    }
}

}  // namespace
