// What --stats prints: a line per second of frames and a summary of the run, from the frames' own
// figures.
#include "app/desktop/frame_stats_log.h"

#include <gtest/gtest.h>

namespace {

using desktop::FrameSample;
using desktop::FrameStatsLog;

TEST(FrameStatsLog, ALineEachSecondOfFramesAndASummaryOfTheRun) {
    FrameStatsLog log;
    EXPECT_EQ(log.Summary(), "") << "nothing before the first frame";
    // Three frames inside the first second, the fourth ends it.
    EXPECT_FALSE(log.Add({10, 1, 4, 30}, 0.25));
    EXPECT_FALSE(log.Add({20, 2, 5, 34}, 0.5));
    EXPECT_FALSE(log.Add({30, 3, 6, 32}, 0.75));
    std::optional<std::string> line = log.Add({40, 2, 5, 36}, 1.0);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line,
              "stats: 4 frames in 1.00 s: frame 25.00 ms mean, 40.00 longest; step 2.00 ms, draw 5.00 ms; "
              "draw calls 33.0 mean, 36 most");
    // The next second counts only its own frames.
    EXPECT_FALSE(log.Add({100, 4, 8, 20}, 1.5));
    line = log.Add({50, 2, 6, 22}, 2.25);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line,
              "stats: 2 frames in 1.25 s: frame 75.00 ms mean, 100.00 longest; step 3.00 ms, draw 7.00 ms; "
              "draw calls 21.0 mean, 22 most");
    EXPECT_FALSE(log.Add({60, 1, 1, 10}, 2.5));
    EXPECT_EQ(log.Summary(),
              "stats: the run's 7 frames: median frame 40.00 ms, frame 44.29 ms mean, 100.00 longest; step 2.14 ms, "
              "draw 5.00 ms; draw calls 26.3 mean, 36 most");
}

}  // namespace
