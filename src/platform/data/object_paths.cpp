/*
 * Looks up live objects by their '/'-separated paths, either exactly or by wildcard pattern, and
 * names a target as text. Exact lookup picks a root by its first name and lets the transform find
 * the rest. Pattern lookup walks the hierarchy under the same roots, splits each candidate's path
 * into segments and matches those against the pattern's. Scene roots come before persistent ones,
 * so a scene object wins an exact lookup when both have the path.
 */
#include "platform/data/object_paths.h"

#include "platform/core/engine.h"
#include "platform/data/component_registry.h"

namespace engine {

namespace {

// The parts are views into `path`, so its text must outlive them. Empty segments are kept: "A/"
// gives "A" and "", and an empty path gives one empty part.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool NameMatches(std::string_view pattern, std::string_view name) {
    // Iterative wildcard match with one backtrack point: linear enough for object names.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // Let the last '*' swallow one more character and retry: for "*ab" against "aab", the
            // 'b' fails at the second 'a', so matching restarts there and succeeds.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool SegmentsMatch(const std::vector<std::string_view>& pattern, size_t p, const std::vector<std::string_view>& path, size_t n) {
    if (p == pattern.size()) return n == path.size();
    if (pattern[p] == "**") {
        for (size_t skip = n; skip <= path.size(); ++skip)
            if (SegmentsMatch(pattern, p + 1, path, skip)) return true;
        return false;
    }
    return n < path.size() && NameMatches(pattern[p], path[n]) && SegmentsMatch(pattern, p + 1, path, n + 1);
}

void Collect(GameObject* object, const std::vector<std::string_view>& pattern, bool activeOnly, std::vector<GameObject*>& found) {
    // An object awaiting destruction hides its whole subtree; parents are otherwise added before
    // their children.
    if (object->destroyPending()) return;
    if (!activeOnly || object->activeInHierarchy()) {
        std::string path = object->transform()->Path();
        if (SegmentsMatch(pattern, 0, Split(path), 0)) found.push_back(object);
    }
    for (Transform* child : object->transform()->children()) Collect(child->gameObject(), pattern, activeOnly, found);
}

}  // namespace

GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->name() != first || root->destroyPending()) continue;
        if (slash == std::string_view::npos) return root;
        // Roots may share a name, so when the rest of the path is not below this one, the search
        // goes on to the next.
        if (Transform* t = root->transform()->Find(std::string(path.substr(slash + 1)))) return t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> SceneAndPersistentRoots() {
    std::vector<GameObject*> roots;
    for (SceneMembership membership : {SceneMembership::Scene, SceneMembership::Persistent})
        for (GameObject* root : Engine::Get().Roots(membership))
            if (!root->destroyPending()) roots.push_back(root);
    return roots;
}

GameObject* FindSceneObject(std::string_view path) { return FindByPath(SceneAndPersistentRoots(), path); }

bool PathMatches(std::string_view pattern, std::string_view path) { return SegmentsMatch(Split(pattern), 0, Split(path), 0); }

std::vector<GameObject*> FindSceneObjects(std::string_view pattern, bool activeOnly) {
    std::vector<std::string_view> parts = Split(pattern);
    std::vector<GameObject*> found;
    for (GameObject* root : SceneAndPersistentRoots()) Collect(root, parts, activeOnly, found);
    return found;
}

std::string DescribeTarget(const Object* target, const ComponentRegistry& registry) {
    if (auto* go = dynamic_cast<const GameObject*>(target)) return go->transform()->Path();
    if (auto* c = dynamic_cast<const Component*>(target)) {
        const ComponentInfo* info = registry.InfoOf(c);
        // The registered name is preferred, with the class name as fallback, giving text like
        // "Farm/Pen:CowPen".
        return c->transform()->Path() + ":" + (info ? info->name : c->type().name);
    }
    return "(nothing)";
}

}  // namespace engine
