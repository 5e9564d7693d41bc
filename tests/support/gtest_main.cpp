// Test main for every unit-test executable: engine log lines stay quiet unless FARM_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("FARM_LOG") == nullptr) engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
