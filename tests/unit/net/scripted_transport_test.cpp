// The scripted transport: rules by address prefix, delays in frames and seconds, timeouts,
// recording, aborting; and the checks every request passes before any transport sees it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/net/scripted_transport.h"
#include "platform/net/web_request.h"
#include "unit/net/net_fixture.h"

using namespace engine;
using net_test::CallRecord;

namespace {

class ScriptedTransportTest : public net_test::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        WebRequest::SetTransport(transport);
    }
    // Sends `url` and steps frames until it is done (at most `frames`).
    static WebResult Fetch(const std::string& url, int frames = 10) {
        WebRequest request = WebRequest::Get(url);
        request.Send();
        for (int i = 0; i < frames && !request.done(); ++i) Frame();
        return request.result();
    }

    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
};

TEST_F(ScriptedTransportTest, LongestMatchingPrefixAnswers) {
    transport->Answer("https://farm.test/", ScriptedAnswer::Ok("root"));
    transport->Answer("https://farm.test/deep/", ScriptedAnswer::Status(404, "nope"));
    transport->Answer("https://offline.test/", ScriptedAnswer::Offline());
    ScriptedAnswer garbled = ScriptedAnswer::Ok("??");
    garbled.error = WebError::DataProcessingError;
    transport->Answer("https://garbled.test/", garbled);
    transport->Answer("https://farm.test/replaced", ScriptedAnswer::Ok("first"));
    transport->Answer("https://farm.test/replaced", ScriptedAnswer::Ok("second"));

    struct Case {
        const char* url;
        WebError error;
        long status;
        const char* body;
        const char* errorText;
    };
    const Case cases[] = {
        {"https://farm.test/page", WebError::None, 200, "root", ""},
        {"https://farm.test/deep/page", WebError::ProtocolError, 404, "nope", "HTTP 404"},
        {"https://farm.test/replaced/x", WebError::None, 200, "second", ""},
        {"https://offline.test/", WebError::ConnectionError, 0, "", "Cannot connect to destination host"},
        {"https://garbled.test/", WebError::DataProcessingError, 200, "??", "Data processing error"},
        {"https://elsewhere.test/", WebError::ConnectionError, 0, "", "no scripted answer for this address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WebResult result = Fetch(c.url);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.body);
        EXPECT_EQ(result.downloadedBytes, std::string(c.body).size());
        EXPECT_EQ(result.errorText, c.errorText);
    }
}

TEST_F(ScriptedTransportTest, RecordsEveryRequestWithItsSettings) {
    transport->Answer("https://farm.test/", ScriptedAnswer::Ok());
    WebRequest::Get("https://farm.test/a?p=1").SetTimeout(1).Send();
    WebRequest::Get("https://farm.test/b").SetBodyLimit(64).Send();
    ASSERT_EQ(transport->requests().size(), 2u);
    EXPECT_EQ(transport->requestedUrls(), (std::vector<std::string>{"https://farm.test/a?p=1", "https://farm.test/b"}));
    EXPECT_EQ(transport->requests()[0].timeoutSeconds, 1);
    EXPECT_EQ(transport->requests()[1].timeoutSeconds, WebRequest::kDefaultTimeoutSeconds);
    EXPECT_EQ(transport->requests()[1].bodyLimit, 64u);
    transport->ClearRequests();
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(ScriptedTransportTest, FrameDelayDecidesTheDeliveryFrame) {
    for (int delay : {0, 1, 4}) {
        SCOPED_TRACE(delay);
        transport->Answer("https://farm.test/", ScriptedAnswer::Ok("x").AfterFrames(delay));
        CallRecord record;
        WebRequest request = WebRequest::Get("https://farm.test/");
        request.Send(record.Callback());
        EXPECT_FALSE(request.done()) << "answered inside Send";
        Frames(delay);
        EXPECT_EQ(record.calls, 0);
        Frame();
        EXPECT_EQ(record.calls, 1);
        EXPECT_TRUE(record.last.ok());
    }
}

TEST_F(ScriptedTransportTest, SecondsDelayRunsOnRealTime) {
    transport->Answer("https://farm.test/", ScriptedAnswer::Ok().AfterSeconds(0.5));
    Time::SetTimeScale(0);  // game time stands still; the answer still comes
    WebRequest request = WebRequest::Get("https://farm.test/");
    request.Send();
    Frames(29);  // 0.483 s
    EXPECT_FALSE(request.done());
    Frames(3);
    EXPECT_TRUE(request.done());
    EXPECT_TRUE(request.result().ok());
}

TEST_F(ScriptedTransportTest, TimeoutEndsASlowAnswer) {
    struct Case {
        ScriptedAnswer answer;
        double timeout;
        WebError expected;
    };
    const Case cases[] = {
        {ScriptedAnswer::Never(), 1, WebError::ConnectionError},
        {ScriptedAnswer::Ok().AfterSeconds(2), 1, WebError::ConnectionError},
        {ScriptedAnswer::Ok().AfterSeconds(0.5), 1, WebError::None},
    };
    for (const Case& c : cases) {
        transport->Answer("https://farm.test/", c.answer);
        WebRequest request = WebRequest::Get("https://farm.test/");
        request.SetTimeout(c.timeout).Send();
        Frames(50);  // 0.83 s
        EXPECT_EQ(request.done(), c.expected == WebError::None);
        Frames(15);
        ASSERT_TRUE(request.done());
        EXPECT_EQ(request.result().error, c.expected);
        if (c.expected != WebError::None) {
            EXPECT_EQ(request.result().errorText, "Request timeout");
        }
    }
}

TEST_F(ScriptedTransportTest, NeverAnsweringRequestWaitsUntilAborted) {
    transport->Answer("https://farm.test/", ScriptedAnswer::Never());
    CallRecord record;
    WebRequest request = WebRequest::Get("https://farm.test/");
    request.SetTimeout(0).Send(record.Callback());
    Frames(600);
    EXPECT_FALSE(request.done());
    request.Abort();
    Frame();
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.last.error, WebError::Aborted);
}

TEST_F(ScriptedTransportTest, AbortDropsAnAnswerAlreadyOnItsWay) {
    transport->Answer("https://farm.test/", ScriptedAnswer::Ok("x"));
    CallRecord record;
    WebRequest request = WebRequest::Get("https://farm.test/");
    request.Send(record.Callback());
    request.Abort();
    Frames(5);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.last.error, WebError::Aborted);
    EXPECT_EQ(request.result().body, "");
}

TEST_F(ScriptedTransportTest, BodyLimitKeepsTheFirstBytes) {
    transport->Answer("https://farm.test/", ScriptedAnswer::Ok("0123456789"));
    WebRequest request = WebRequest::Get("https://farm.test/");
    request.SetBodyLimit(4).Send();
    Frame();
    EXPECT_EQ(request.result().body, "0123");
    EXPECT_EQ(request.result().downloadedBytes, 10u);
}

TEST_F(ScriptedTransportTest, SendingTwiceIsIgnored) {
    transport->Answer("https://farm.test/", ScriptedAnswer::Ok());
    CallRecord first, second;
    WebRequest request = WebRequest::Get("https://farm.test/");
    request.Send(first.Callback());
    request.Send(second.Callback());
    Frames(3);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(transport->requests().size(), 1u);

    WebRequest abortedFirst = WebRequest::Get("https://farm.test/");
    abortedFirst.Abort();
    abortedFirst.Send(second.Callback());
    Frames(3);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(transport->requests().size(), 1u);
}

TEST_F(ScriptedTransportTest, EngineResetDropsPendingCallbacks) {
    transport->Answer("https://farm.test/", ScriptedAnswer::Ok().AfterFrames(2));
    CallRecord record;
    WebRequest request = WebRequest::Get("https://farm.test/");
    request.Send(record.Callback());
    Engine::Get().Reset();
    Frames(5);
    EXPECT_EQ(record.calls, 0);
    EXPECT_EQ(request.result().error, WebError::Aborted);
}

TEST_F(ScriptedTransportTest, OnlyHttpAndHttpsAddressesGoOut) {
    transport->Answer("", ScriptedAnswer::Ok());  // would answer anything that got through
    struct Case {
        const char* url;
        const char* reason;
    };
    const Case cases[] = {
        {"file:///etc/passwd", "unsupported URL scheme 'file'"},
        {"ftp://farm.test/x", "unsupported URL scheme 'ftp'"},
        {"javascript:alert(1)", "unsupported URL scheme 'javascript'"},
        {"", "empty URL"},
        {"farm.test/page", "no scheme"},
        {"http://", "no host"},
        {"https://farm.test/a b", "spaces or control characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CallRecord record;
        WebRequest request = WebRequest::Get(c.url);
        request.Send(record.Callback());
        EXPECT_EQ(record.calls, 0);
        Frame();
        ASSERT_EQ(record.calls, 1);
        EXPECT_EQ(record.last.error, WebError::ConnectionError);
        EXPECT_NE(record.last.errorText.find(c.reason), std::string::npos) << record.last.errorText;
    }
    EXPECT_TRUE(transport->requests().empty()) << "a refused address reached the transport";
    EXPECT_TRUE(Fetch("HTTPS://FARM.TEST/").ok());
}

}  // namespace
