#pragma once
// The transport requests use until another is installed. The build links one definition: libcurl
// on the desktop (platform/net/curl_transport.cpp), the browser's fetch in the web build
// (platform/web/fetch_transport.cpp).
#include <memory>

#include "platform/net/web_transport.h"

namespace engine {

std::shared_ptr<WebTransport> MakeDefaultTransport();

}  // namespace engine
