#pragma once
// Parsing the text of a scene, template or scene-list file (or a script's JSON value) into a
// document. Every problem the JSON library can report is a DataError naming the file and, where it
// knows one, the JSON pointer: a syntax error, a number beyond double range ("1e400"), and nesting
// deeper than kMaxJsonDepth, which stops the parse before anything recursive can overflow the stack.
#include <cstddef>
#include <string>

#include "platform/data/json_read.h"

namespace engine {

// Arrays and objects inside one another; the game's deepest file uses about a dozen levels.
inline constexpr std::size_t kMaxJsonDepth = 64;

// Allows // and /* */ comments and a UTF-8 byte-order mark. Throws DataError.
Json ParseJson(const std::string& text, const std::string& displayName);
// Whether ParseJson refused text that is not JSON at all (rather than JSON beyond a limit).
bool IsSyntaxError(const DataError& error);

}  // namespace engine
