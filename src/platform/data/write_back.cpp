/*
 * Turns edits to a live object's fields into changes in a scene file's text. The object's path of
 * names becomes a JSON pointer, and each edit extends it to its own value. The edits run in order
 * on a copy, which replaces the caller's text once all have succeeded. The active-scene form adds
 * reading the file and writing it back. Errors return as message strings, and an empty string
 * means success.
 */
#include "platform/data/write_back.h"

#include "platform/core/file_write.h"
#include "platform/data/assets.h"
#include "platform/data/data_error.h"
#include "platform/data/json_edit.h"
#include "platform/data/scene_manager.h"

namespace engine {

namespace {

// "~" and "/" inside a name, as a pointer step writes them.
std::string Step(std::string_view name) {
    // Without the escapes a name holding "/" would split into two steps: "a/b~c" becomes
    // "a~1b~0c".
    std::string step;
    for (char c : name) step += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return step;
}

// "Carry/CropField" becomes "/objects/Carry/children/CropField": "/children" goes before every
// name but the first.
std::string EntryPointer(const std::string& objectPath) {
    std::string pointer = "/objects";
    size_t at = 0;
    for (bool first = true;; first = false) {
        size_t slash = objectPath.find('/', at);
        if (!first) pointer += "/children";
        pointer += "/" + Step(objectPath.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        if (slash == std::string::npos) return pointer;
        at = slash + 1;
    }
}

}  // namespace

std::string WriteBackFields(std::string& text, const std::string& shownAs, const std::string& objectPath,
                            const std::vector<EditedField>& edits) {
    const std::string entry = EntryPointer(objectPath);
    // Checked before any edit. An entry with a "template" is refused even when it has a "name".
    if (!HasJsonValue(text, entry + "/name") || HasJsonValue(text, entry + "/template"))
        return shownAs + ": '" + objectPath +
               "' is not an entry of its own in this file (placed from a template, made by a grid or included from a "
               "part): edit the template's or the part's file, or the placing entry's overrides";
    std::string edited = text;
    for (const EditedField& edit : edits) {
        std::string pointer = edit.type == "GameObject" ? entry + "/" + Step(edit.field)
                              : edit.type == "Transform"
                                  ? entry + "/transform/" + Step(edit.field)
                                  : entry + "/components/" + Step(edit.type) + "/" + Step(edit.field);
        // An entry without a "transform" gets one.
        if (edit.type == "Transform" && !HasJsonValue(edited, entry + "/transform"))
            SetJsonValue(edited, entry + "/transform", Json::object());
        // Each edit works on the result of those before it, and the first failure drops them all.
        if (std::string error = SetJsonValue(edited, pointer, edit.value); !error.empty())
            return shownAs + ": " + objectPath + " " + edit.type + "." + edit.field + ": " + error;
    }
    text = std::move(edited);
    return {};
}

std::string WriteBackToActiveScene(const std::string& objectPath, const std::vector<EditedField>& edits) {
    // The cast gives null when the assets do not come from a folder.
    auto* folder = dynamic_cast<const DirectoryAssets*>(Assets::Source().get());
    std::string file = SceneManager::ActiveSceneFile();
    if (folder == nullptr || file.empty()) return "no scene file to write to";
    std::string shownAs = folder->DisplayName(file);
    std::optional<std::string> text;
    try {
        text = folder->Read(file);
    } catch (const DataError& e) {
        return e.what();
    }
    if (!text) return shownAs + ": no such file";
    // Returning here leaves the file on disk untouched.
    if (std::string error = WriteBackFields(*text, shownAs, objectPath, edits); !error.empty()) return error;
    return WriteWholeFile((folder->root() / file).string(), *text);
}

}  // namespace engine
