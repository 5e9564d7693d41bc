#pragma once
// Starting another program directly: every argument reaches it as one argv element, exactly as
// given, with no shell to split or expand it.
#include <string>
#include <vector>

namespace engine {

// The child's process id, or -1 with the reason in `error`. The program is looked up on PATH
// unless it contains a slash. The caller waits for (reaps) the child.
int StartProgram(const std::string& program, const std::vector<std::string>& arguments, std::string& error);

// Waits for the child on a background thread so it leaves no zombie behind.
void ReapInBackground(int pid);

}  // namespace engine
