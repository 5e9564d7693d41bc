#pragma once
// Address checks shared by web requests and the browser: only http and https addresses with a
// host and without spaces or control characters go out.
#include <string>

namespace engine {

// Empty when `url` may be fetched or opened; otherwise why not.
std::string CheckWebUrl(const std::string& url);

// The address without credentials, query or fragment, which may carry keys or tokens.
std::string UrlForLog(const std::string& url);

}  // namespace engine
