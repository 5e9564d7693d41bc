/*
 * Keeps one process-wide table of clip lengths, created on first use; its transparent comparison
 * lets Length search by string_view without building a string.
 */
#include "platform/audio/audio_clips.h"

#include <map>

#include "platform/core/log.h"

namespace engine {

namespace {
std::map<std::string, float, std::less<>>& Lengths() {
    static std::map<std::string, float, std::less<>> lengths;
    return lengths;
}
}  // namespace

void AudioClips::SetLength(std::string_view clip, float seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negatives.
    if (!(seconds > 0)) {
        Log::Warning("AudioClips: clip '", clip, "' given a length of ", seconds, " s; ignored");
        return;
    }
    Lengths().insert_or_assign(std::string(clip), seconds);
}

float AudioClips::Length(std::string_view clip) {
    auto it = Lengths().find(clip);
    return it != Lengths().end() ? it->second : kDefaultLength;
}

void AudioClips::Clear() { Lengths().clear(); }

}  // namespace engine
