#pragma once
// The scenario command `blank-page up|down`: a local server on 127.0.0.1 that answers the SDK's
// internet check with an empty page. The first `up` points the SDK settings' blankPageUrl at it
// (for settings read after that, so scripts say it before `load 0`); `down` stops it, and the
// check's requests are refused, which is offline. The address stays the same while the run lasts.
#include <string>

namespace headless {

class BlankPage {
public:
    // False with `error` set when the server cannot listen.
    static bool Up(std::string& error);
    static void Down();
};

}  // namespace headless
