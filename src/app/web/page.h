#pragma once
// What the browser build asks of its page (shell.html) besides the canvas.
#include <string>

namespace web {

// Shows a message above the game (the page's notice line), e.g. that a fresh game starts.
void ShowNotice(const std::string& text);
// Opens an address that passed the engine's URL check in a new tab.
bool OpenInNewTab(const std::string& url);
// Browsers start sound only after the player touched the page: the audio context resumes on the
// first touch, click or key press.
void StartSoundOnFirstTouch();
// Called after every frame; the first one marks the page as playing (the page hides its loading
// line and records when the splash was first shown, for scripts/bench).
void FrameShown();

}  // namespace web
