/*
 * Forwards volume and pause to the one AudioSystem, so all listeners share them, and adds or
 * removes this listener there as it switches on or off.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"

namespace engine {

float AudioListener::volume() { return AudioSystem::Get().masterVolume(); }
void AudioListener::SetVolume(float value) { AudioSystem::Get().SetMasterVolume(value); }
bool AudioListener::pause() { return AudioSystem::Get().paused(); }
void AudioListener::SetPause(bool paused) { AudioSystem::Get().SetPaused(paused); }

void AudioListener::OnEnable() { AudioSystem::Get().Add(this); }
void AudioListener::OnDisable() { AudioSystem::Get().Remove(this); }

}  // namespace engine
