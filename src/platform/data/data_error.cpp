/*
 * Builds the exception's what() text and its three separately readable parts from the same
 * arguments.
 */
#include "platform/data/data_error.h"

namespace engine {

std::string FormatDataError(const std::string& file, const std::string& pointer, const std::string& problem) {
    std::string text = file;
    if (!pointer.empty()) text += ": " + pointer;
    return text + ": " + problem;
}

// The base class is constructed first, so the text is composed before the strings are moved from.
DataError::DataError(std::string file, std::string pointer, std::string problem)
    : std::runtime_error(FormatDataError(file, pointer, problem)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      problem_(std::move(problem)) {}

}  // namespace engine
