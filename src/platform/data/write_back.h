#pragma once
// Writing fields edited on a live object back into the scene file it was loaded from, the rest of
// the file byte for byte as it was (json_edit.h):
//
//   std::string error = WriteBackFields("Carry/CropField", {{"CorpSetup", "unlockAmount", Json(300)}});
//
// The object is found in the file by its path of names: "Carry/CropField" is the entry named
// "CropField" among the "children" of the entry named "Carry" in "objects". A field goes to the
// entry's component of that class (the first), a "GameObject" field (name, tag, active, layer) to
// the entry itself and a "Transform" field to its "transform". An object the file does not write
// as an entry of its own (placed from a template, or made by a grid) is refused: its fields live in
// the template's file or in the placing entry's overrides.
#include <string>
#include <vector>

#include "platform/data/json_read.h"

namespace engine {

struct EditedField {
    std::string type;  // "GameObject", "Transform" or a component class
    std::string field;
    Json value;
};

// Applies the edits to a file's text; empty on success. `shownAs` names the file in messages.
std::string WriteBackFields(std::string& text, const std::string& shownAs, const std::string& objectPath,
                            const std::vector<EditedField>& edits);
// The same on the active scene's file under the assets folder (written whole, as WriteWholeFile does).
std::string WriteBackToActiveScene(const std::string& objectPath, const std::vector<EditedField>& edits);

}  // namespace engine
