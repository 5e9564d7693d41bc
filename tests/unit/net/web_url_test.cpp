// Which addresses may go out, and how they look in the log.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/web_url.h"

using namespace engine;

namespace {

TEST(WebUrlTest, AcceptsHttpAndHttpsWithAHost) {
    for (const char* url : {"http://example.com", "https://example.com/path?q=1#top", "HTTPS://EXAMPLE.COM",
                            "http://127.0.0.1:8080/", "http://[::1]:80/", "https://user@example.com/",
                            "https://example.com/;touch%20x"}) {
        EXPECT_EQ(CheckWebUrl(url), "") << url;
    }
}

TEST(WebUrlTest, RefusesEverythingElseWithTheReason) {
    struct Case {
        const char* url;
        const char* reason;
    };
    const Case cases[] = {
        {"", "empty URL"},
        {"file:///etc/passwd", "unsupported URL scheme 'file'"},
        {"javascript:alert(document.cookie)", "unsupported URL scheme 'javascript'"},
        {"market://details?id=com.farm", "unsupported URL scheme 'market'"},
        {"; rm -rf ~", "spaces or control characters"},
        {";rm", "no scheme"},
        {"example.com/page", "no scheme"},
        {"http:example.com", "'://' must follow the scheme"},
        {"http://", "no host"},
        {"http://:80/", "no host"},
        {"https://user@/path", "no host"},
        {"https://example.com/\r\nX-Injected: 1", "spaces or control characters"},
        {"https://example.com/a b", "spaces or control characters"},
        {"https://example.com/\x7f", "spaces or control characters"},
    };
    for (const Case& c : cases) {
        std::string reason = CheckWebUrl(c.url);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.url << " -> " << reason;
    }
}

TEST(WebUrlTest, LogFormDropsCredentialsQueryAndFragment) {
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"https://user:secret@api.example.com/v1/event?key=abc123#x", "https://api.example.com/v1/event?..."},
        {"http://example.com/page", "http://example.com/page"},
        {"https://example.com?token=1", "https://example.com?..."},
        {"javascript:alert(1)", "javascript:alert(1)"},
        // A refused URL with a line break cannot forge a second log line.
        {"http://example.com/a\nerror: forged", "http://example.com/a\\nerror: forged"},
        {"http://example.com/\x1b[31mred\t", "http://example.com/\\x1b[31mred\\t"},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlForLog(c.url), c.shown) << c.url;
}

}  // namespace
