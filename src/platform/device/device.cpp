// The device facts' state and its reset with the engine.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/handheld.h"
#include "platform/device/quality_settings.h"
#include "platform/device/system_info.h"

namespace engine {

namespace {

// Works out the machine's memory once per process and keeps it, so an engine reset does not read
// it again. A missing or malformed /proc/meminfo falls through to the page count.
int MachineMemoryMb() {
    static const int megabytes = [] {
        std::ifstream meminfo("/proc/meminfo");
        if (meminfo)
            if (std::optional<int> mb = SystemInfo::ParseMemTotalMb(meminfo)) return *mb;
        const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        // sysconf gives -1 when it cannot tell, which ends as 0 here.
        if (pages <= 0 || pageSize <= 0) return 0;
        // Widened before multiplying, as the byte count can pass 32 bits: 4000000 pages of 4096
        // bytes give 15625 MB.
        return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    }();
    return megabytes;
}

struct DeviceFacts {
    std::optional<int> systemMemoryMb;  // set by a test; else the machine's
    int graphicsMemoryMb = SystemInfo::kDefaultGraphicsMemoryMb;
    int qualityLevel = 0;
    int vibrations = 0;
};
// Built on first use, so it is ready for load-time code in other files too.
DeviceFacts& Facts() {
    static DeviceFacts facts;
    return facts;
}

// Returns the facts to the machine's values when the engine resets, so one test's settings do not
// leak into the next.
class DeviceReset final : public EngineSystem {
public:
    void Reset() override { Facts() = {}; }
};

// The initialiser runs for its side effect at load time. `reset` is static because the engine is
// handed its address.
[[maybe_unused]] const bool registered = [] {
    static DeviceReset reset;
    Engine::Get().AddSystem(&reset, kAudioSystem);
    return true;
}();

}  // namespace

// Skips lines until the first "MemTotal:", and that line decides: if it is malformed, later ones
// are not tried. 16318480 kB gives 15936.
std::optional<int> SystemInfo::ParseMemTotalMb(std::istream& meminfo) {
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key, unit;
        long long amount = -1;
        if (!(fields >> key) || key != "MemTotal:") continue;
        if (!(fields >> amount >> unit) || amount < 0 || unit != "kB") return std::nullopt;
        return static_cast<int>(std::min<long long>(amount / 1024, std::numeric_limits<int>::max()));
    }
    return std::nullopt;
}

// value_or evaluates its argument first, so the machine is asked even when a test has set a value.
int SystemInfo::systemMemorySize() { return Facts().systemMemoryMb.value_or(MachineMemoryMb()); }
int SystemInfo::graphicsMemorySize() { return Facts().graphicsMemoryMb; }
// A negative size is stored as 0, which still counts as set and hides the machine's value.
void SystemInfo::SetSystemMemorySize(int megabytes) { Facts().systemMemoryMb = std::max(0, megabytes); }
void SystemInfo::SetGraphicsMemorySize(int megabytes) { Facts().graphicsMemoryMb = std::max(0, megabytes); }
// Restores the two memory sizes only; the quality level and vibration count stay.
void SystemInfo::UseDeviceValues() {
    Facts().systemMemoryMb.reset();
    Facts().graphicsMemoryMb = kDefaultGraphicsMemoryMb;
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> levels{"Low", "Medium", "High"};
    return levels;
}

int QualitySettings::GetQualityLevel() { return Facts().qualityLevel; }

void QualitySettings::SetQualityLevel(int level) {
    // With three names the highest level is 2, so 5 becomes 2 and -1 becomes 0.
    const int highest = static_cast<int>(names().size()) - 1;
    const int clamped = std::clamp(level, 0, highest);
    if (clamped != level) Log::Warning("SetQualityLevel: no level ", level, "; using ", clamped);
    Facts().qualityLevel = clamped;
}

void Handheld::Vibrate() { ++Facts().vibrations; }
int Handheld::vibrationCount() { return Facts().vibrations; }

}  // namespace engine
