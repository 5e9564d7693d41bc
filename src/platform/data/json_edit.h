#pragma once
// Changes one value in the text of a JSON file (comments allowed, as in scene files) and leaves every
// other byte as it was, so a designer's layout and comments survive an edit made by a tool (the
// inspector's write-back, scripts/balance --set):
//
//   std::string error = SetJsonValue(text, "/objects/5/components/0/unlockAmount", Json(300));
//
// The pointer names the value (JSON pointer: "/"-separated keys and indexes, "~1" for '/' and "~0"
// for '~' inside a key). Beyond JSON pointers, a step into a list may name its element instead of
// counting to it: the first object whose "name" or "type" is the step, so
// "/objects/Carry/children/CropField/components/CorpSetup/unlockAmount" survives entries added
// above it. A value that is there is replaced; a key its object lacks is added after
// the object's last member. Anything else (no such array element, a step through a number) is
// refused, naming the pointer. The text is parsed again after the edit, so an edit never leaves a
// file that no longer reads.
#include <string>
#include <string_view>

#include "platform/data/json_read.h"

namespace engine {

// Empty on success, else what is wrong; `text` changes only on success.
std::string SetJsonValue(std::string& text, std::string_view pointer, const Json& value);
// Whether the text (JSON that reads) has a value at the pointer.
bool HasJsonValue(std::string_view text, std::string_view pointer);

}  // namespace engine
