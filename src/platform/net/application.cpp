/*
 * Checks an address and passes it to one replaceable handler kept for the whole process. OpenURL
 * turns away what CheckWebUrl objects to before the handler sees it, so handlers need no check of
 * their own. Until SetUrlHandler installs another, addresses are just logged.
 */
#include "platform/net/application.h"

#include "platform/core/log.h"
#include "platform/net/program.h"
#include "platform/net/web_url.h"

namespace engine {

namespace {

bool LogOnly(const std::string& url) {
    Log::Info("open url: ", UrlForLog(url));
    return true;
}

Application::UrlHandler& InstalledHandler() {
    static Application::UrlHandler handler = LogOnly;
    return handler;
}

}  // namespace

bool Application::OpenURL(const std::string& url) {
    std::string problem = CheckWebUrl(url);
    if (!problem.empty()) {
        Log::Error("open url refused (", problem, "): ", UrlForLog(url));
        return false;
    }
    return InstalledHandler()(url);
}

void Application::SetUrlHandler(UrlHandler handler) {
    InstalledHandler() = handler ? std::move(handler) : UrlHandler(LogOnly);
}

Application::UrlHandler Application::SystemBrowser(std::string program) {
    return [program = std::move(program)](const std::string& url) {
        std::string error;
        int pid = StartProgram(program, {url}, error);
        if (pid < 0) {
            Log::Error("could not open the browser with ", program, ": ", error);
            return false;
        }
        // Waiting happens elsewhere because a browser may run for hours; true therefore means the
        // program started, not that the page opened.
        ReapInBackground(pid);
        return true;
    };
}

}  // namespace engine
