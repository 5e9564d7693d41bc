#pragma once
// How long each sound clip plays, by clip name. The front end that loads the clips fills the table;
// a clip it does not list lasts kDefaultLength. The table describes assets, so it stays across
// engine resets.
#include <string>
#include <string_view>

namespace engine {

class AudioClips {
public:
    static constexpr float kDefaultLength = 1.0f;

    // `seconds` must be positive; anything else is warned and ignored.
    static void SetLength(std::string_view clip, float seconds);
    static float Length(std::string_view clip);
    static void Clear();
};

}  // namespace engine
