#pragma once
// What `--stats` prints: the window's frames as measured, a line per second of play (frames, the
// mean and longest frame, the step and draw times on the main thread, draw calls) and a summary
// when the run ends. Frame time is the wall time from one frame's start to the next's, presenting
// (and, when paced, waiting for the display) included; draw time is the renderer's submission of
// the frame, the GL's rasterising that follows it at the swap not included.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct FrameSample {
    double frameMs = 0;
    double stepMs = 0;
    double drawMs = 0;
    int drawCalls = 0;
};

class FrameStatsLog {
public:
    // A frame that ended `atSeconds` after the run began. Once a second of frames has gathered,
    // returns their line.
    std::optional<std::string> Add(const FrameSample& frame, double atSeconds);
    // Every frame of the run; empty before the first.
    std::string Summary() const;

private:
    std::vector<FrameSample> all_, second_;
    double secondBegan_ = 0;
};

}  // namespace desktop
