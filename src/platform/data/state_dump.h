#pragma once
// The whole state as JSON, for tests, scripts and bug reports: every scene and persistent object
// (path, active flags, transform, every component's fields and run-time state) and every PrefStore
// key. With `withState` off an object dumps in the scene-file form and loads back as it was.
#include "platform/data/json_write.h"

namespace engine {

class SceneLoader;

// An object and its children. With state: also "path", "activeInHierarchy" and world position.
Json DumpObject(const GameObject* object, const WriteContext& ctx);
// {"type": ..., fields..., "state": {...}}; a class the registry does not know gives its type only.
Json DumpComponent(const Component* component, const WriteContext& ctx);
// Every key and value of the current PrefStore (an empty object when none is open).
Json DumpPrefs();
// {"scene": {...}, "objects": [...], "prefs": {...}}. `loader` names templates; it may be null.
Json DumpState(const ComponentRegistry& registry, const SceneLoader* loader);
// Indented JSON text with lists of plain values (vectors, colours) on one line.
std::string DumpText(const Json& value);
// A WriteContext that names components by `registry` and templates by `loader` (may be null).
WriteContext MakeWriteContext(const ComponentRegistry& registry, const SceneLoader* loader, bool withState);

}  // namespace engine
