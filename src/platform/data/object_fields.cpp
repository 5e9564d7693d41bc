/*
 * Maps the file names of an object's and a transform's built-in fields to setter calls, instead of
 * going through a Describe visitor. Each value is parsed by json_read first, so a malformed one
 * fails before its setter runs. A whole transform entry is read key by key through the
 * single-field reader, and written back with the same three keys.
 */
#include "platform/data/object_fields.h"

#include "platform/core/transform.h"

namespace engine {

void ReadObjectField(GameObject* object, std::string_view field, const Json& value, const ReadContext& ctx,
                     const JsonPath& fieldAt, const JsonPath& valueAt) {
    // An unknown name is reported at fieldAt, a bad value at valueAt; callers may pass two
    // different places.
    if (field == "name")
        object->SetName(json_read::String(value, ctx, valueAt));
    else if (field == "tag")
        object->SetTag(json_read::String(value, ctx, valueAt));
    else if (field == "active")
        object->SetActive(json_read::Bool(value, ctx, valueAt));
    else if (field == "layer")
        object->SetLayer(json_read::Layer(value, ctx, valueAt));
    else
        ctx.Fail(fieldAt, "unknown field '" + std::string(field) + "' of GameObject (expected name, tag, active, layer)");
}

void ReadTransformField(Transform* transform, std::string_view field, const Json& value, const ReadContext& ctx,
                        const JsonPath& fieldAt, const JsonPath& valueAt) {
    if (field == "position")
        transform->SetLocalPosition(json_read::Vector3Value(value, ctx, valueAt));
    else if (field == "rotation")
        transform->SetLocalRotation(json_read::Rotation(value, ctx, valueAt));
    else if (field == "scale")
        transform->SetLocalScale(json_read::Vector3Value(value, ctx, valueAt));
    else
        ctx.Fail(fieldAt, "unknown field '" + std::string(field) + "' of Transform (expected position, rotation, scale)");
}

void ReadTransform(Transform* transform, const Json& entry, const ReadContext& ctx, const JsonPath& at) {
    if (!entry.is_object()) json_read::FailExpected(ctx, at, "a transform {\"position\", \"rotation\", \"scale\"}", entry);
    for (const auto& [key, value] : entry.items()) {
        // Keys apply in file order, so those before a bad one have already changed the transform
        // when the error is raised.
        JsonPath here(at, key);
        ReadTransformField(transform, key, value, ctx, here, here);
    }
}

Json WriteTransform(const Transform* transform) {
    Json out = Json::object();
    out["position"] = json_write::Vector3Value(transform->localPosition());
    // Written as Euler degrees rounded to thousandths, so a rotation may read back slightly
    // different.
    out["rotation"] = json_write::Rotation(transform->localRotation());
    out["scale"] = json_write::Vector3Value(transform->localScale());
    return out;
}

}  // namespace engine
