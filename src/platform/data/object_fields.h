#pragma once
// The fields every scene object has, by the names files use: "name", "tag", "active", "layer", and
// the transform's "position", "rotation" (Euler degrees) and "scale", all local to the parent.
// Template overrides and scripts reach them as the types "GameObject" and "Transform".
#include <string_view>

#include "platform/data/json_read.h"
#include "platform/data/json_write.h"

namespace engine {

// One field of the object itself (name, tag, active, layer).
void ReadObjectField(GameObject* object, std::string_view field, const Json& value, const ReadContext& ctx,
                     const JsonPath& fieldAt, const JsonPath& valueAt);
// One field of a transform (position, rotation, scale).
void ReadTransformField(Transform* transform, std::string_view field, const Json& value, const ReadContext& ctx,
                        const JsonPath& fieldAt, const JsonPath& valueAt);
// A whole "transform" entry; the keys it leaves out keep their values.
void ReadTransform(Transform* transform, const Json& entry, const ReadContext& ctx, const JsonPath& at);

Json WriteTransform(const Transform* transform);

}  // namespace engine
