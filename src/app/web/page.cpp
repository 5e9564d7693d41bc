#include "app/web/page.h"

#include <emscripten.h>

namespace web {

namespace {

// clang-format off
EM_JS(void, farm_show_notice, (const char* text), {
  var notice = document.getElementById('notice');
  if (!notice) return;
  notice.textContent = UTF8ToString(text);
  notice.hidden = false;
});
EM_JS(int, farm_open_in_new_tab, (const char* url), {
  // With noopener the browser gives no handle back, so there is no failure to see.
  window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  return 1;
});
// Emscripten's OpenAL keeps its audio contexts in AL.contexts; each resumes once the page has had
// a gesture, and the listeners go once sound runs.
EM_JS(void, farm_start_sound_on_first_touch, (), {
  var events = ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'];
  var resume = function () {
    var running = true;
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var context = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (!context) continue;
        if (context.state !== 'running') { running = false; context.resume(); }
      }
    }
    if (running) events.forEach(function (type) { document.removeEventListener(type, resume, true); });
  };
  events.forEach(function (type) { document.addEventListener(type, resume, true); });
});
EM_JS(void, farm_first_frame_shown, (), {
  Module['farmFirstFrameAt'] = performance.now();
  var loading = document.getElementById('loading');
  if (loading) loading.hidden = true;
});
// clang-format on

}  // namespace

void ShowNotice(const std::string& text) { farm_show_notice(text.c_str()); }

bool OpenInNewTab(const std::string& url) { return farm_open_in_new_tab(url.c_str()) != 0; }

void StartSoundOnFirstTouch() { farm_start_sound_on_first_touch(); }

void FrameShown() {
    static bool shown = false;
    if (shown) return;
    shown = true;
    farm_first_frame_shown();
}

}  // namespace web
