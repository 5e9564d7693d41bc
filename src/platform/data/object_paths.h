#pragma once
// Objects by path: '/'-separated names from a root ("Farm/CowPen/Trough"). Paths reach inactive
// objects too (a script checks that a locked pen is still hidden); templates are never reached.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class GameObject;
class Object;

// The object at `path` below one of `roots`; the first match wins when names repeat.
GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path);
// The same over the loaded scene and the persistent objects.
GameObject* FindSceneObject(std::string_view path);
// Scene and persistent roots, in creation order; none that is being destroyed.
std::vector<GameObject*> SceneAndPersistentRoots();

// '*' matches any run of characters within one name, '?' one character, and a "**" segment any
// number of names: "Farm/Field*/Patch*", "**/Trough".
bool PathMatches(std::string_view pattern, std::string_view path);
// Every scene or persistent object whose path matches, in tree order.
std::vector<GameObject*> FindSceneObjects(std::string_view pattern, bool activeOnly);

// "Farm/Pen" for an object, "Farm/Pen:CowPen" for a component, for messages.
std::string DescribeTarget(const Object* target, const ComponentRegistry& registry);

}  // namespace engine
