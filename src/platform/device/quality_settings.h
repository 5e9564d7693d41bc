#pragma once
// The graphics quality level the renderer draws at: 0 is the lowest. The game picks it from the
// device's memory; it starts at 0 and returns to 0 when the engine resets.
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static const std::vector<std::string>& names();  // one per level, lowest first
    static int GetQualityLevel();
    // A level outside 0..names().size()-1 is clamped, with a warning.
    static void SetQualityLevel(int level);
};

}  // namespace engine
