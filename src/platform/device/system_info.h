#pragma once
// Facts about the device the game runs on. They come from the machine (system memory from
// /proc/meminfo, or the page count where there is none) and can be set for tests; resetting the
// engine returns them to the machine's values.
#include <istream>
#include <optional>

namespace engine {

class SystemInfo {
public:
    static constexpr int kDefaultGraphicsMemoryMb = 1024;

    // Megabytes of main memory (0 when the machine does not say).
    static int systemMemorySize();
    static int graphicsMemorySize();
    static void SetSystemMemorySize(int megabytes);
    static void SetGraphicsMemorySize(int megabytes);
    // Back to the machine's own values.
    static void UseDeviceValues();

    // "MemTotal:  16318480 kB" in a /proc/meminfo text, in megabytes; nothing when it is missing or malformed.
    static std::optional<int> ParseMemTotalMb(std::istream& meminfo);
};

}  // namespace engine
