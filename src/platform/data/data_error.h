#pragma once
// A problem in authored data: which file, where in it (a JSON pointer) and what was expected, e.g.
//   assets/scenes/farm0.json: /objects/12/components/3/type: unknown component type 'CowPenn'
// Loaders throw it internally and hand it out as text; it never reaches game code.
#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string pointer, std::string problem);

    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, pointer_, problem_;
};

// "file: pointer: problem"; the pointer part is left out when empty (a whole-file problem).
std::string FormatDataError(const std::string& file, const std::string& pointer, const std::string& problem);

// The outcome of a load: empty `error` means it worked.
struct LoadResult {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

}  // namespace engine
