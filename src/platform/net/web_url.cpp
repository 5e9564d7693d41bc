/*
 * Decides whether an address may be fetched, and makes a shortened form of one for the log.
 * CheckWebUrl applies its tests in order and returns the first reason for refusal, so later steps
 * can build on what earlier ones established. UrlForLog refuses nothing, so it can also be given
 * an address that failed the check. Both drop user info through the same helper, and no state is
 * kept between calls.
 */
#include "platform/net/web_url.h"

#include <cctype>

#include "platform/core/log.h"

namespace engine {

namespace {

std::string Lower(std::string text) {
    // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsSchemeText(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

// "user:pass@host:port" -> "host:port".
std::string WithoutUserInfo(const std::string& authority) {
    // The last '@' counts, so "a@b@host:80" yields "host:80" and no part of the user info is taken
    // for the host.
    size_t at = authority.rfind('@');
    return at == std::string::npos ? authority : authority.substr(at + 1);
}

std::string HostOf(const std::string& hostAndPort) {
    // A bracketed IPv6 address holds colons itself, so it cannot be cut at the first one:
    // "[::1]:80" gives "::1". Without the closing bracket the result is empty, which CheckWebUrl
    // reports as a missing host.
    if (!hostAndPort.empty() && hostAndPort[0] == '[') {
        size_t close = hostAndPort.find(']');
        return close == std::string::npos ? std::string() : hostAndPort.substr(1, close - 1);
    }
    return hostAndPort.substr(0, hostAndPort.find(':'));
}

}  // namespace

std::string CheckWebUrl(const std::string& url) {
    if (url.empty()) return "empty URL";
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return "URL contains spaces or control characters";
    }
    size_t colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    // An address without a colon has an empty scheme and ends here, so `colon` is a valid index
    // for the compare below.
    if (!IsSchemeText(scheme)) return "not a URL: it has no scheme";
    scheme = Lower(scheme);
    if (scheme != "http" && scheme != "https")
        return "unsupported URL scheme '" + scheme + "': only http and https are allowed";
    if (url.compare(colon, 3, "://") != 0) return "not a URL: '://' must follow the scheme";
    size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (HostOf(WithoutUserInfo(authority)).empty()) return "URL has no host";
    return {};
}

std::string UrlForLog(const std::string& url) {
    size_t cut = url.find_first_of("?#");
    std::string shown = url.substr(0, cut);
    size_t sep = shown.find("://");
    if (sep != std::string::npos) {
        size_t start = sep + 3;
        size_t end = shown.find('/', start);
        std::string authority = shown.substr(start, end == std::string::npos ? std::string::npos : end - start);
        shown = shown.substr(0, start) + WithoutUserInfo(authority) +
                (end == std::string::npos ? std::string() : shown.substr(end));
    }
    constexpr size_t kLongest = 200;
    // Both markers are added after the cut to 200 characters, so a long path cannot push them out.
    if (shown.size() > kLongest) shown = shown.substr(0, kLongest) + "...";
    if (cut != std::string::npos) shown += "?...";
    return EscapedForLog(shown);
}

}  // namespace engine
