#pragma once
// Setting one field of a live object as a scene file would set it: the value is read and checked by
// the same rules as the file's, references name live objects ("@Farm/Pen") and templates
// ("template:Cow"). A value the rules refuse changes nothing and the loader's message says why; a
// value taken is told to the component (Component::OnValidate), so what it shows follows.
// Scenario scripts (`set`) and the inspector edit through this.
//
//   std::string why = EditField(rack, "capacity", Json(4), registry);   // "" when taken
#include <string>
#include <string_view>

#include "platform/data/json_read.h"

namespace engine {

class ComponentRegistry;
class Object;

// `target` is a scene object (its own fields: name, tag, active, layer), its Transform (position,
// rotation, scale) or a registered component. Returns the problem (no file, no path), empty when the
// value was taken.
std::string EditField(Object* target, std::string_view field, const Json& value, const ComponentRegistry& registry);

// The fields of `target` as a file writes them, by name.
Json FieldValues(const Object* target, const ComponentRegistry& registry);

}  // namespace engine
