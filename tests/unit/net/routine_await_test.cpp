// Awaiting a web request from a routine: the routine resumes with the result, and a routine that
// is stopped or loses its object while waiting neither resumes nor trips over the late answer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/net/scripted_transport.h"
#include "platform/net/web_request.h"
#include "platform/routine/routine.h"
#include "unit/net/local_http_server.h"
#include "unit/net/net_fixture.h"

using namespace engine;
using net_test::FramesUntil;
using net_test::LocalHttpServer;

namespace {

// Outlives the component, so a test can look after the component is gone.
struct Outcome {
    std::optional<WebRequest> request;
    std::optional<WebResult> result;
    int64_t resumedInFrame = -1;
};

class Fetcher : public Component {
public:
    Routine Fetch(std::string url, std::shared_ptr<Outcome> outcome) {
        WebRequest request = WebRequest::Get(url);
        outcome->request = request;
        WebResult result = co_await request.SendAndWait();
        outcome->result = result;
        outcome->resumedInFrame = Time::frameCount();
    }
    // The request made inside the awaiting expression.
    Routine FetchInline(std::string url, std::shared_ptr<Outcome> outcome) {
        outcome->result = co_await WebRequest::Get(url).SendAndWait();
    }
};

class Waiter : public Component {
public:
    Routine Wait(WebRequest request, std::shared_ptr<Outcome> outcome) {
        outcome->result = co_await request.SendAndWait();
    }
};

class RoutineAwaitTest : public net_test::NetTest {
protected:
    Fetcher* NewFetcher() { return GameObject::Create("fetcher")->AddComponent<Fetcher>(); }
    LocalHttpServer server;
};

TEST_F(RoutineAwaitTest, RoutineResumesWithTheResult) {
    auto outcome = std::make_shared<Outcome>();
    Fetcher* fetcher = NewFetcher();
    fetcher->StartCoroutine(fetcher->Fetch(server.Url("/ok"), outcome));
    EXPECT_FALSE(outcome->result);
    ASSERT_TRUE(FramesUntil([&] { return outcome->result.has_value(); }));
    EXPECT_TRUE(outcome->result->ok());
    EXPECT_EQ(outcome->result->status, 200);
    EXPECT_EQ(outcome->result->downloadedBytes, 11u);
}

TEST_F(RoutineAwaitTest, RequestMadeInTheAwaitExpressionWorks) {
    auto outcome = std::make_shared<Outcome>();
    Fetcher* fetcher = NewFetcher();
    fetcher->StartCoroutine(fetcher->FetchInline(server.Url("/missing"), outcome));
    ASSERT_TRUE(FramesUntil([&] { return outcome->result.has_value(); }));
    EXPECT_EQ(outcome->result->error, WebError::ProtocolError);
    EXPECT_EQ(outcome->result->status, 404);
}

TEST_F(RoutineAwaitTest, StoppedRoutineNeverResumesWhenTheAnswerComesLater) {
    enum class Ending { StopRoutines, DestroyObject, DeactivateObject };
    for (Ending ending : {Ending::StopRoutines, Ending::DestroyObject, Ending::DeactivateObject}) {
        SCOPED_TRACE(static_cast<int>(ending));
        LocalHttpServer held;
        auto outcome = std::make_shared<Outcome>();
        Fetcher* fetcher = NewFetcher();
        fetcher->StartCoroutine(fetcher->Fetch(held.Url("/hold"), outcome));
        ASSERT_TRUE(held.WaitForRequests("/hold", 1));
        Frames(2);
        switch (ending) {
            case Ending::StopRoutines: fetcher->StopAllCoroutines(); break;
            case Ending::DestroyObject: Destroy(fetcher->gameObject()); break;
            case Ending::DeactivateObject: fetcher->gameObject()->SetActive(false); break;
        }
        Frame();

        held.ReleaseHeld();
        WebRequest request = *outcome->request;
        ASSERT_TRUE(FramesUntil([&] { return request.done(); }));
        EXPECT_EQ(request.result().status, 200) << "the request runs on";
        Frames(3);
        EXPECT_FALSE(outcome->result) << "the stopped routine resumed";
    }
}

TEST_F(RoutineAwaitTest, ResumesInTheFrameTheResultArrives) {
    auto transport = std::make_shared<ScriptedTransport>();
    transport->Answer("https://farm.test/", ScriptedAnswer::Ok("x").AfterFrames(2));
    WebRequest::SetTransport(transport);
    auto outcome = std::make_shared<Outcome>();
    Fetcher* fetcher = NewFetcher();
    int64_t sentIn = Time::frameCount();
    fetcher->StartCoroutine(fetcher->Fetch("https://farm.test/a", outcome));

    Frames(2);
    EXPECT_FALSE(outcome->result);
    Frame();
    ASSERT_TRUE(outcome->result);
    EXPECT_EQ(outcome->resumedInFrame, sentIn + 3);
    EXPECT_EQ(outcome->result->body, "x");
}

TEST_F(RoutineAwaitTest, AwaitingAFinishedRequestContinuesAtOnce) {
    auto transport = std::make_shared<ScriptedTransport>();
    transport->Answer("https://farm.test/", ScriptedAnswer::Ok());
    WebRequest::SetTransport(transport);
    WebRequest aborted = WebRequest::Get("https://farm.test/a");
    aborted.Abort();
    auto outcome = std::make_shared<Outcome>();
    Waiter* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    waiter->StartCoroutine(waiter->Wait(aborted, outcome));
    ASSERT_TRUE(outcome->result) << "waited although the request was done";
    EXPECT_EQ(outcome->result->error, WebError::Aborted);
    EXPECT_TRUE(transport->requests().empty()) << "an aborted request was sent";
}

}  // namespace
