// Device facts: memory sizes from the machine or set by a test, the quality level, haptics.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/engine.h"
#include "platform/device/handheld.h"
#include "platform/device/quality_settings.h"
#include "platform/device/system_info.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

using DeviceTest = testing_support::EngineTest;

TEST_F(DeviceTest, FactsCanBeSetAndAnEngineResetRestoresTheMachinesValues) {
    // Read before anything is overridden, because it is the reference for both restores further
    // down.
    const int machine = SystemInfo::systemMemorySize();
    EXPECT_GT(machine, 0) << "this machine reports its memory";
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), SystemInfo::kDefaultGraphicsMemoryMb);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(Handheld::vibrationCount(), 0);

    SystemInfo::SetSystemMemorySize(3072);
    SystemInfo::SetGraphicsMemorySize(512);
    QualitySettings::SetQualityLevel(1);
    Handheld::Vibrate();
    Handheld::Vibrate();
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 512);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Handheld::vibrationCount(), 2);

    Engine::Get().Reset();
    EXPECT_EQ(SystemInfo::systemMemorySize(), machine);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), SystemInfo::kDefaultGraphicsMemoryMb);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(Handheld::vibrationCount(), 0);

    // Unlike the reset above, this checks that UseDeviceValues alone drops an override, here one
    // that was clamped from -5 to 0.
    SystemInfo::SetSystemMemorySize(-5);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 0) << "no negative memory";
    SystemInfo::UseDeviceValues();
    EXPECT_EQ(SystemInfo::systemMemorySize(), machine);
}

TEST_F(DeviceTest, QualityLevelsOutsideTheListAreClamped) {
    // Levels are indexes into the list of names, so the last valid one is the size less one.
    const int highest = static_cast<int>(QualitySettings::names().size()) - 1;
    // With a single level both ends of the clamp would be 0 and the checks below could not tell
    // them apart.
    ASSERT_GE(highest, 1) << "the game picks level 1 on big devices";
    QualitySettings::SetQualityLevel(highest + 4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), highest);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(DeviceTest, MemTotalIsReadFromMeminfoText) {
    struct Case {
        const char* text;
        // Empty means no usable figure was found, which is different from a real result of 0.
        std::optional<int> megabytes;
    };
    // Kilobytes are divided by 1024 and rounded down: 16318480 / 1024 is just over 15936, and 1023
    // kB gives 0, which still counts as found. The entry may stand on a later line, but a missing
    // number or a unit other than kB yields nothing.
    const Case cases[] = {
        {"MemTotal:       16318480 kB\nMemFree:         1000 kB\n", 15936},
        {"MemFree:         1000 kB\nMemTotal:    4194304 kB\n", 4096},
        {"MemTotal:       1023 kB\n", 0},
        {"MemFree:         1000 kB\n", std::nullopt},
        {"MemTotal: lots\n", std::nullopt},
        {"MemTotal: 4194304 MB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        std::istringstream text(c.text);
        EXPECT_EQ(SystemInfo::ParseMemTotalMb(text), c.megabytes) << c.text;
    }
}

}  // namespace
