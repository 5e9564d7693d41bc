#pragma once
// Opening web pages in the system browser (privacy policy, terms of use, the store page). Only
// http and https addresses go out, and never through a shell. Where they go is a handler: the
// default only logs (headless runs), the desktop front end installs SystemBrowser(), tests install
// one that records. Main thread only.
#include <functional>
#include <string>

namespace engine {

class Application {
public:
    // Gets an address that passed CheckWebUrl; true when the address was handed over.
    using UrlHandler = std::function<bool(const std::string& url)>;

    // False, with a logged error, for anything but an http or https address, or when the
    // handler could not hand it over.
    static bool OpenURL(const std::string& url);

    // Null restores the default handler, which logs "open url: ..." and reports success.
    static void SetUrlHandler(UrlHandler handler);

    // Runs `program url` (the desktop's opener by default) as a child process with the address
    // as its one argument; the child is reaped in the background.
    static UrlHandler SystemBrowser(std::string program = "xdg-open");
};

}  // namespace engine
