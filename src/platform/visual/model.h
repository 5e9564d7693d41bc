#pragma once
// A model drawn in place of the object's own shapes: a glTF file by name ("Cow" is the front end's
// models/Cow.gltf, which the build generates and an artist's file may replace). Where the file is
// missing or broken the object's shapes show instead and the front end says so once. A part whose
// material is named "Coat" takes the colour of the object's first shape, so a variant recoloured
// in the scene (the golden cow) keeps its colour with the model.
#include <string>

#include "platform/core/component.h"

namespace engine {

class Model final : public Component {
public:
    std::string model;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("model", &Model::model);
    }
};

}  // namespace engine
