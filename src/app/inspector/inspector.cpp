/*
 * Draws an ImGui panel over the running game and lets the user select objects, edit their fields
 * and change saved keys. Each frame, BeforeFrame handles the toggle key and finds the selection
 * again by path, then Draw builds the panel and records where things landed. A typed value goes
 * from a draft, through parsing and the registry's rules, into the live object, and is queued
 * under the object's path until it is written to the scene file. Pointer handlers wrapped at
 * construction decide whether the game or the panel gets a press.
 */
#include "app/inspector/inspector.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/desktop/desktop_app.h"
#include "app/desktop/window.h"
#include "app/inspector/pick.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_error.h"
#include "platform/data/field_edit.h"
#include "platform/data/json_parse.h"
#include "platform/data/json_write.h"
#include "platform/data/object_paths.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "platform/data/write_back.h"
#include "platform/prefs/pref_store.h"

namespace inspector {

using namespace engine;

namespace {

const ImVec4 kRed{1.0f, 0.45f, 0.4f, 1};
const ImVec4 kGreen{0.55f, 0.95f, 0.55f, 1};
constexpr float kClickSlop = 6;  // pixels a press may move and still be a click

// The selection is held twice: as a reference to the live object, which can become empty, and as a
// path, which outlasts it. Drafts and refusals belong to the current selection, queued edits to a
// path.
class Panel final : public Inspector {
public:
    // The order matters: the context must exist before GetIO and the style calls, and before the
    // two backends, which attach themselves to it. The window's OpenGL context has to be current
    // here.
    explicit Panel(desktop::Window& window) : window_(window) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini beside the game
        io.Fonts->AddFontFromFileTTF(desktop::DefaultFontPath(), 15);
        ImGui::StyleColorsDark();
        ImGui::GetStyle().Alpha = 0.94f;
        ImGui_ImplGlfw_InitForOpenGL(window.handle(), true);
        ImGui_ImplOpenGL3_Init("#version 330");
        WrapPointer();
    }
    // Takes things down in reverse order, since both backends still need the context while they
    // shut down.
    ~Panel() override {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
    }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    bool open() const override { return open_; }
    bool typing() const override { return open_ && ImGui::GetIO().WantTextInput; }
    void SetOpen(bool open) override { open_ = open; }
    // Only stores the path; BeforeFrame looks the object up, so a path can be selected before its
    // object exists.
    void Select(const std::string& path) override {
        selected_ = nullptr;
        selectedPath_ = path;
        reveal_ = true;
    }

    bool PanelBox(Box& box) const override {
        if (!panelBox_) return false;
        box = *panelBox_;
        return true;
    }
    std::string selection() const override { return selectedPath_; }
    bool FieldBox(const std::string& group, const std::string& field, Box& box) const override {
        auto found = fieldBoxes_.find(group + "." + field);
        if (found == fieldBoxes_.end()) return false;
        box = found->second;
        return true;
    }
    std::string Refusal(const std::string& group, const std::string& field) const override {
        auto found = problems_.find(group + "." + field);
        return found != problems_.end() ? found->second : std::string();
    }

    void BeforeFrame() override {
        // The key is polled, so the last state is kept and only the change from up to down
        // toggles; holding F1 for many frames flips the panel once.
        bool f1 = glfwGetKey(window_.handle(), GLFW_KEY_F1) == GLFW_PRESS;
        if (f1 && !f1Down_) open_ = !open_;
        f1Down_ = f1;
        // Runs again each frame until the path is found, so the selection returns once an object
        // with that path exists.
        if (!selected_.get() && !selectedPath_.empty()) selected_ = FindSceneObject(selectedPath_);  // after a reload
    }

    void Draw(const desktop::FrameStats& stats) override {
        // The ImGui frame runs even with the panel closed, which keeps its input state current;
        // only the panel's contents depend on `open_`. The boxes are cleared first so that a
        // closed panel reports none from an earlier frame.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        fieldBoxes_.clear();
        panelBox_.reset();
        if (open_) DrawPanel(stats);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

private:
    // The game gets no pointer the panel takes; with the panel open a click in the world selects.
    void WrapPointer() {
        // Copies of the handlers set so far, which the wrappers call on. Handlers assigned to the
        // window after this replace the wrappers, and the panel then no longer filters the
        // pointer.
        auto down = window_.events.pointerDown, up = window_.events.pointerUp, move = window_.events.pointerMove;
        window_.events.pointerDown = [this, down](float x, float y) {
            // Decided once at the press and kept until the release. A drag begun in the world
            // still reaches the game when it crosses the panel, and a press on the panel gives the
            // game neither moves nor a release.
            gamePointer_ = !(open_ && ImGui::GetIO().WantCaptureMouse);
            if (!gamePointer_) return;
            pressX_ = x;
            pressY_ = y;
            if (down) down(x, y);
        };
        window_.events.pointerMove = [this, move](float x, float y) {
            if (gamePointer_ && move) move(x, y);
        };
        window_.events.pointerUp = [this, up](float x, float y) {
            if (!gamePointer_) return;
            gamePointer_ = false;
            if (up) up(x, y);
            // The game has had its release by now, so a click both acts in the game and selects.
            // The slop is per axis: a press at (100, 100) released at (106, 94) is a click, at
            // (107, 100) a drag. PickObject counts y from the bottom, so in a framebuffer 720 high
            // y = 100 becomes 620.
            if (open_ && std::abs(x - pressX_) <= kClickSlop && std::abs(y - pressY_) <= kClickSlop)
                if (GameObject* picked = PickObject({x, static_cast<float>(window_.framebufferHeight()) - y}))
                    Select(picked);
        };
    }

    // Drafts and refusals are keyed by group and field without the object, so they must go here or
    // they would show under the same field of the next object. `edits_` is keyed by path and
    // stays, so coming back to an object finds its unwritten edits.
    void Select(GameObject* object) {
        selected_ = object;
        selectedPath_ = object->transform()->Path();
        drafts_.clear();
        problems_.clear();
        writeStatus_.clear();
        reveal_ = true;
    }

    const ComponentRegistry* Registry() const {
        SceneLoader* loader = SceneManager::loader();
        return loader ? &loader->registry() : nullptr;
    }

    void DrawPanel(const desktop::FrameStats& stats) {
        const ImGuiIO& io = ImGui::GetIO();
        // With no ini file to restore from, these apply at each start and the user's moves hold
        // only for the session. A display of 1000 by 500 gives a panel of 620 by 360.
        ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize({io.DisplaySize.x * 0.62f, io.DisplaySize.y * 0.72f}, ImGuiCond_FirstUseEver);
        // Begin is false when the window is collapsed, yet End must still be called. `panelBox_`
        // is then left empty, so a collapsed panel counts as not drawn. The close button clears
        // `open_` through the pointer.
        if (!ImGui::Begin("Inspector (F1)", &open_)) {
            ImGui::End();
            return;
        }
        const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        panelBox_ = Box{at.x, at.y, at.x + size.x, at.y + size.y};
        // A picture drawn between scripted frames has no frame time of its own.
        if (stats.frameSeconds > 0)
            ImGui::Text("frame %.1f ms   draw calls %d   %s", stats.frameSeconds * 1000, stats.drawCalls,
                        SceneManager::GetActiveScene().name.c_str());
        else
            ImGui::Text("frame -   draw calls %d   %s", stats.drawCalls, SceneManager::GetActiveScene().name.c_str());
        const ComponentRegistry* registry = Registry();
        if (registry == nullptr) {
            ImGui::TextUnformatted("no scene loaded");
            ImGui::End();
            return;
        }
        if (ImGui::CollapsingHeader("Objects", ImGuiTreeNodeFlags_DefaultOpen)) Tree();
        // Read after the tree has run, so a click there shows the new object's fields in the same
        // frame.
        if (GameObject* object = selected_.get();
            object && ImGui::CollapsingHeader("Selected", ImGuiTreeNodeFlags_DefaultOpen))
            Fields(object, *registry);
        if (ImGui::CollapsingHeader("Saved keys")) SavedKeys();
        ImGui::End();
    }

    void Tree() {
        filter_.Draw("filter");
        ImGui::BeginChild("tree", {0, ImGui::GetTextLineHeightWithSpacing() * 12}, true);
        for (GameObject* root : SceneAndPersistentRoots()) Node(root);
        ImGui::EndChild();
        // Kept set while the path has no live object, so that the tree still opens to it once it
        // appears.
        if (selected_.get()) reveal_ = false;
    }

    // With a filter, the matching objects by path; without, the tree.
    void Node(GameObject* object) {
        const std::string path = object->transform()->Path();
        const bool chosen = selected_.get() == object;
        if (filter_.IsActive()) {
            // Children are visited even when their parent does not match, so a match deep in the
            // tree is found under parents the filter hides.
            if (filter_.PassFilter(path.c_str()) && ImGui::Selectable(path.c_str(), chosen)) Select(object);
            for (Transform* child : object->transform()->children()) Node(child->gameObject());
            return;
        }
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | (chosen ? ImGuiTreeNodeFlags_Selected : 0) |
                                   (object->transform()->children().empty() ? ImGuiTreeNodeFlags_Leaf : 0);
        // A new selection (a click in the world, --inspector PATH) opens the tree down to it.
        if (reveal_ && selectedPath_.starts_with(path + "/")) ImGui::SetNextItemOpen(true);
        if (!object->activeInHierarchy())
            ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        // The object's address is the widget's ID, so siblings with the same name open and close
        // separately.
        bool expanded = ImGui::TreeNodeEx(object, flags, "%s", object->name().c_str());
        if (!object->activeInHierarchy()) ImGui::PopStyleColor();
        if (reveal_ && chosen) ImGui::SetScrollHereY(0.3f);
        // A click on the arrow only opens or closes the node and leaves the selection alone.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) Select(object);
        // TreePop belongs only to a node that was open; calling it for a closed one would
        // unbalance ImGui's stack.
        if (!expanded) return;
        for (Transform* child : object->transform()->children()) Node(child->gameObject());
        ImGui::TreePop();
    }

    void Fields(GameObject* object, const ComponentRegistry& registry) {
        ImGui::TextUnformatted(selectedPath_.c_str());
        FieldGroup("GameObject", object, registry);
        FieldGroup("Transform", object->transform(), registry);
        std::map<std::string, int> seen;
        for (size_t i = 1; i < object->components().size(); ++i) {
            Component* component = object->components()[i].get();
            const ComponentInfo* info = registry.InfoOf(component);
            // Components the registry does not know have no field description to draw from and are
            // passed over.
            if (info == nullptr) continue;
            // Write-back names a component by its class: only the first of a class is written.
            bool first = seen[info->name]++ == 0;
            // Keeps the widgets of components apart where their titles and field names are the
            // same.
            ImGui::PushID(static_cast<int>(i));
            FieldGroup(first ? info->name : info->name + " (another)", component, registry);
            ImGui::PopID();
        }
        // Taken after the groups are drawn, so an edit entered this frame is already in the count.
        // The lookup makes an empty list for an object without edits.
        std::vector<EditedField>& edits = edits_[selectedPath_];
        ImGui::Separator();
        ImGui::BeginDisabled(edits.empty());
        if (ImGui::Button("Write edited fields to the scene file")) {
            // The message takes its count before the list is cleared. On failure the list stays,
            // so the button can be pressed again.
            std::string error = WriteBackToActiveScene(selectedPath_, edits);
            writeStatus_ = error.empty() ? "wrote " + std::to_string(edits.size()) + " field(s) to " +
                                               SceneManager::ActiveSceneFile()
                                         : error;
            writeFailed_ = !error.empty();
            if (!writeFailed_) edits.clear();
        }
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::Text("%zu edited", edits.size());
        if (!writeStatus_.empty()) ImGui::TextColored(writeFailed_ ? kRed : kGreen, "%s", writeStatus_.c_str());
    }

    // One component (or the object, or its transform): a line per field, its value as JSON text.
    void FieldGroup(const std::string& title, Object* target, const ComponentRegistry& registry) {
        if (!ImGui::TreeNodeEx(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
        // Read from the live object every frame, so fields the game changes are seen changing.
        Json values = FieldValues(target, registry);
        for (auto& [field, value] : values.items()) {
            const std::string key = title + "." + field;
            auto draft = drafts_.find(key);
            // A draft wins over the live value while its box is active. Leaving the box without
            // Enter drops the draft and the field shows the live value again.
            std::string text = draft != drafts_.end() ? draft->second : JsonText(value);
            // A negative width leaves that much room at the right for the label: nine font
            // heights, 135 pixels at size 15.
            ImGui::SetNextItemWidth(-ImGui::GetFontSize() * 9);
            bool entered = ImGui::InputText(field.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue);
            // These calls describe the last item drawn, so they must come before any other widget.
            fieldBoxes_[key] = {ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y, ImGui::GetItemRectMax().x,
                                ImGui::GetItemRectMax().y};
            if (ImGui::IsItemActive())
                drafts_[key] = text;
            else if (!entered)
                drafts_.erase(key);
            // Comes after the draft handling because Apply drops the draft itself, whether the
            // value is taken or refused.
            if (entered) Apply(title, target, field, text, registry);
            if (auto problem = problems_.find(key); problem != problems_.end())
                ImGui::TextColored(kRed, "  %s", problem->second.c_str());
        }
        ImGui::TreePop();
    }

    void Apply(const std::string& title, Object* target, const std::string& field, const std::string& text,
               const ComponentRegistry& registry) {
        const std::string key = title + "." + field;
        drafts_.erase(key);
        Json value;
        try {
            value = ParseJson(text, "the value");
        } catch (const DataError&) {
            // `12` parses as a number and `"12"` as a string, while `pear` fails to parse and is
            // taken as the string it is.
            value = text;  // plain text, as scripts take it (pear, @Farm/Pen)
        }
        // An empty result means the value was taken. A refusal is kept for display and nothing is
        // queued, so an earlier accepted edit of the field still stands.
        std::string problem = EditField(target, field, value, registry);
        if (!problem.empty()) {
            problems_[key] = problem;
            return;
        }
        problems_.erase(key);
        // What the field holds now, as the file will write it.
        Json written = FieldValues(target, registry)[field];
        // An edit to a further component of the same class changes the running object but is not
        // queued.
        std::string type = title.ends_with(" (another)") ? std::string() : title;
        if (type.empty()) return;
        std::vector<EditedField>& edits = edits_[selectedPath_];
        // One entry per field: setting a value to 2 and then 3 leaves only the 3 to be written.
        std::erase_if(edits, [&](const EditedField& e) { return e.type == type && e.field == field; });
        edits.push_back({type, field, written});
    }

    void SavedKeys() {
        if (!PrefStore::IsOpen()) return;
        ImGui::BeginChild("keys", {0, ImGui::GetTextLineHeightWithSpacing() * 10}, true);
        for (const PrefEntry& entry : PrefStore::Current().Entries()) {
            // The prefix keeps saved keys apart from component fields in the shared draft and
            // refusal maps.
            const std::string key = "pref:" + entry.key;
            auto draft = drafts_.find(key);
            std::string text = draft != drafts_.end() ? draft->second
                                                      : std::visit(
                                                            [](const auto& v) -> std::string {
                                                                using V = std::decay_t<decltype(v)>;
                                                                // A string is shown bare, without JSON quotes, to
                                                                // match SetKey, which stores the typed text as it
                                                                // is.
                                                                if constexpr (std::is_same_v<V, std::string>)
                                                                    return v;
                                                                else
                                                                    return JsonText(Json(v));
                                                            },
                                                            entry.value);
            ImGui::SetNextItemWidth(-ImGui::GetFontSize() * 14);
            bool entered = ImGui::InputText(entry.key.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue);
            if (ImGui::IsItemActive())
                drafts_[key] = text;
            else if (!entered)
                drafts_.erase(key);
            if (entered) SetKey(entry, text);
            if (auto problem = problems_.find(key); problem != problems_.end())
                ImGui::TextColored(kRed, "  %s", problem->second.c_str());
        }
        ImGui::EndChild();
    }

    // A saved key keeps its type: an int takes a whole number, a float a number, a string any text.
    void SetKey(const PrefEntry& entry, const std::string& text) {
        const std::string key = "pref:" + entry.key;
        drafts_.erase(key);
        problems_.erase(key);
        // Not parsed, so typing 12 into a string key stores the text "12" and the key stays a
        // string.
        if (std::holds_alternative<std::string>(entry.value)) {
            PrefStore::SetString(entry.key, text);
            return;
        }
        // Stays null when the text does not parse; null is no number, so both branches below then
        // report the refusal.
        Json value;
        try {
            value = ParseJson(text, "the value");
        } catch (const DataError&) {
        }
        if (std::holds_alternative<std::int32_t>(entry.value)) {
            // Compared as 64 bits before narrowing, so 3000000000 is refused instead of wrapping.
            // 2.0 is refused too, since it parses as a float.
            if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
                value.get<std::int64_t>() <= INT32_MAX)
                PrefStore::SetInt(entry.key, value.get<std::int32_t>());
            else
                problems_[key] = "expected a whole number from -2147483648 to 2147483647, got '" + text + "'";
        } else if (value.is_number()) {
            PrefStore::SetFloat(entry.key, value.get<float>());
        } else {
            problems_[key] = "expected a number, got '" + text + "'";
        }
    }

    // Not owned; the window must outlive the panel.
    desktop::Window& window_;
    bool open_ = false;
    bool f1Down_ = false;
    bool reveal_ = false;  // the tree still has to open down to the selection
    // True from a press the game received until its release.
    bool gamePointer_ = false;
    // Where that press began, in pixels from the top left, to tell a click from a drag.
    float pressX_ = 0, pressY_ = 0;
    Ref<GameObject> selected_;
    std::string selectedPath_;
    ImGuiTextFilter filter_;
    std::map<std::string, std::string> drafts_;              // text being typed, by field
    std::map<std::string, std::string> problems_;            // the last refusal, by field
    std::map<std::string, std::vector<EditedField>> edits_;  // taken edits not yet written, by object path
    std::map<std::string, Box> fieldBoxes_;                  // where this frame drew each field
    std::optional<Box> panelBox_;                            // where this frame drew the panel
    std::string writeStatus_;
    bool writeFailed_ = false;
};

}  // namespace

std::unique_ptr<Inspector> MakeInspector(desktop::Window& window) { return std::make_unique<Panel>(window); }

}  // namespace inspector
