#pragma once
// The crash-report client's switch for capturing uncaught exceptions. On by default; the SDK's
// splash turns it off when the application quits, so the shutdown's own errors are not reported.
namespace engine {

class CrashReports {
public:
    static bool captureExceptions() { return capture_; }
    static void SetCaptureExceptions(bool value) { capture_ = value; }

private:
    static inline bool capture_ = true;
};

}  // namespace engine
