#pragma once
// Writing a whole output file (a dump, a report, a screenshot, a sound clip) so that a failure is
// never taken for success and never leaves a file half written: the bytes go to a temporary file
// beside the target, which is flushed, closed and checked before it is renamed over the target. An
// existing file is replaced in one step or left as it was. A target that is not a regular file (a
// device such as /dev/stdout, a pipe) is written in place, with the same checks.
#include <string>
#include <string_view>

namespace engine {

// Empty on success, else "cannot write PATH: why".
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace engine
