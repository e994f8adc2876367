/*
 * Keeps one EditorState for the run and draws it as an ImGui window. Open reads a level named in
 * the scene's include list into a LevelDocument; the map, the selection fields and undo then edit
 * that document, and Draw checks it against the rules on each frame. The game sees edits only when
 * Play or Save hands a copy to Resources. Files are written by Save and NewLevelFromCopy alone,
 * both through a temporary file and a rename. Play, Save and NewLevelFromCopy do nothing useful
 * until a level is open, that is, while level is 0.
 */
#include "debug/LevelEditor.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <fmt/format.h>
#include <imgui.h>
#include "engine/core/JsonParse.h"
#include "engine/core/RunState.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/SaveManager.h"
#include "framework/flow/SceneLocationManager.h"
#include "game/ear/levels/EarLevelsController.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {
namespace {
using game::EarElementType;

constexpr const char* kEarScene = "scenes/Ear Scene";
// Both the name of the scene object whose children are the level includes and the folder part of a
// new level's path.
constexpr const char* kLevelsContainer = "Ear Levels";
constexpr int kEarBuildIndex = 1;
constexpr float kMapDepth = 3.0f;  // the map shows the entry to a little past the deepest reach
// Farthest distance, in screen pixels, between the mouse and an element's centre at which a click
// still selects it.
constexpr float kPickPixels = 9.0f;
// DrawSelection uses positions in this array as combo indices, so its list of names must keep the
// same order.
constexpr EarElementType kKinds[] = {EarElementType::Debris, EarElementType::Pimple, EarElementType::Wax,
                                     EarElementType::Hair};

// level is 1-based, with 0 meaning that nothing is open. selected is an index into the document's
// elements, not a name, so it has to be reset or range-checked after anything that removes or
// replaces elements.
struct EditorState {
    LevelDocument doc;
    int level = 0;
    std::string path;  // the level's resource path
    int selected = -1;
    // True from the press that begins a gesture until the release that ends it, even while the
    // mouse is outside the map.
    bool dragging = false;
    glm::vec2 addAt{0.0f};  // canal point of a right-click
    std::string status;
    std::function<void()> startBot;
};
EditorState& S() { return RunState::Get<EditorState>(); }

// None and values outside the enum end in the grey below. Because the switch has no default label,
// a compiler can warn when a new kind is left without a colour.
ImU32 KindColour(EarElementType kind, int alpha = 255) {
    switch (kind) {
        case EarElementType::Debris: return IM_COL32(150, 105, 62, alpha);
        case EarElementType::Wax: return IM_COL32(226, 160, 48, alpha);
        case EarElementType::Hair: return IM_COL32(70, 52, 44, alpha);
        case EarElementType::Pimple: return IM_COL32(214, 58, 58, alpha);
        case EarElementType::None: break;
    }
    return IM_COL32(140, 140, 140, alpha);
}

// The level include paths of the Ear Scene, in hierarchy order.
std::vector<std::string> LevelPaths() {
    // The position in this list gives the level number: entry 0 is level 1. A child without a
    // string template is skipped and takes no number. If the scene does not load the list is
    // empty, and Open then refuses any number.
    std::vector<std::string> out;
    const auto scene = Resources::LoadJson(kEarScene);
    if (!scene || !scene->is_object() || !scene->contains("objects")) return out;
    for (const auto& o : (*scene)["objects"]) {
        if (!o.is_object() || StringOr(o, "name", {}) != kLevelsContainer || !o.contains("children")) continue;
        for (const auto& c : o["children"])
            if (c.is_object() && c.contains("template") && c["template"].is_string())
                out.push_back(c["template"].get<std::string>());
    }
    return out;
}

// A file that cannot be opened comes back as an empty string, not as an error; the callers find
// out when they parse or search the text.
std::string ReadFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes next to the target and then renames over it, so a failed write leaves the old file whole.
// error may be null and is set only on failure.
bool WriteFile(const std::string& file, const std::string& text, std::string* error) {
    const std::string temp = file + ".tmp";
    std::error_code ec;
    std::filesystem::remove(temp, ec);  // a symlink there would lead the write elsewhere
    {
        // The enclosing block closes the stream before the rename; Windows normally refuses to
        // rename a file that is still open.
        std::ofstream out(temp, std::ios::trunc);
        out << text;
        // Flushing here brings a full disk to light while it can still be reported; the destructor
        // would swallow the failure.
        if (!out.flush()) {
            if (error) *error = "cannot write " + temp;
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);  // whole file or nothing
    if (ec) {
        if (error) *error = "cannot replace " + file + ": " + ec.message();
        return false;
    }
    return true;
}

// The game reads the edited document from now on, without a save.
void UseInGame() {
    auto& s = S();
    // Going through text gives the game a value of its own, so later edits do not reach it until
    // the next Play or Save.
    Resources::Replace(s.path, std::make_shared<const nlohmann::json>(nlohmann::json::parse(s.doc.Doc().dump())));
}

// Null unless the Ear Scene is active and the edited level is the one switched on in it. SyncMove
// and DrawInView depend on this to leave other levels alone.
GameObject* ShownLevelObject() {
    if (SceneManager::ActiveScene().buildIndex != kEarBuildIndex) return nullptr;
    for (const auto& object : TheWorld().Objects())
        if (!object->IsDestroyed())
            if (const auto* c = object->GetComponent<EarLevelsController>()) {
                const auto& list = c->LevelsList();
                // Level 1 is entry 0. With no level open i is -1, which the range test below turns
                // into null.
                const int i = S().level - 1;
                if (i < 0 || i >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(i)]) return nullptr;
                GameObject& level = list[static_cast<std::size_t>(i)]->GetGameObject();
                return level.ActiveInHierarchy() ? &level : nullptr;
            }
    return nullptr;
}

// A moved element moves in the 3D view at once; other edits show there on Play.
void SyncMove(int element) {
    // The element is looked up by name under the level. If the scene has no object of that name,
    // the move stays in the document only.
    GameObject* level = ShownLevelObject();
    if (!level) return;
    Transform* t = level->GetTransform().Find(S().doc.Name(element));
    if (!t) return;
    // Read back after Move, so the object gets the same position and rotation that a save would
    // write.
    const auto& e = S().doc.Doc()["children"][static_cast<std::size_t>(element)];
    const auto& p = e["position"];
    const auto& r = e["rotation"];
    t->SetLocalPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    t->SetLocalEulerAngles({r[0].get<float>(), r[1].get<float>(), r[2].get<float>()});
}

struct MapFrame {
    ImVec2 origin, size;
    // Angles -180 to 180 span the width and depths 0 to kMapDepth the height. On a map 360 wide at
    // origin 0, angle 90 lands at x = 270, and depth 1.5 lies halfway down.
    ImVec2 ToScreen(float angle, float depth) const {
        return {origin.x + (angle + 180.0f) / 360.0f * size.x, origin.y + depth / kMapDepth * size.y};
    }
    // The inverse of ToScreen, except that depth is clamped to the map while the angle is not: x =
    // 396 on a map 360 wide gives 216 degrees.
    glm::vec2 ToCanal(ImVec2 p) const {
        return {(p.x - origin.x) / size.x * 360.0f - 180.0f, std::clamp((p.y - origin.y) / size.y * kMapDepth, 0.0f, kMapDepth)};
    }
};

int Pick(const MapFrame& f, ImVec2 mouse) {
    const LevelDocument& d = S().doc;
    int best = -1;
    float bestDist = kPickPixels;
    for (int i = 0; i < d.Count(); ++i) {
        const ImVec2 p = f.ToScreen(d.Angle(i), d.Depth(i));
        const float dist = std::hypot(p.x - mouse.x, p.y - mouse.y);
        // With <= the later of two equally near elements wins, which is also the one drawn on top.
        // Starting from kPickPixels makes anything farther away count as a miss, -1.
        if (dist <= bestDist) {
            best = i;
            bestDist = dist;
        }
    }
    return best;
}

// Matches by element name. A break with an empty name belongs to the level as a whole, and Draw
// prints it without a prefix.
bool Broken(const std::vector<RuleBreak>& breaks, const std::string& name) {
    return std::any_of(breaks.begin(), breaks.end(), [&](const RuleBreak& b) { return b.element == name; });
}

// Draws first and handles the mouse afterwards, so an edit made here shows on the map in the next
// frame. The rings come from breaks, which Draw worked out before this call.
void DrawMap(const std::vector<RuleBreak>& breaks) {
    auto& s = S();
    LevelDocument& d = s.doc;
    // The minimum also keeps the size above zero, as ToCanal divides by it.
    const float width = std::max(ImGui::GetContentRegionAvail().x, 240.0f);
    MapFrame f{ImGui::GetCursorScreenPos(), ImVec2(width, width * 0.62f)};
    // An item over the whole map claims the mouse; without it a drag would move the window instead
    // of the element.
    ImGui::InvisibleButton("map", f.size, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    ImDrawList* dl = ImGui::GetWindowDrawList();

    const ImVec2 end(f.origin.x + f.size.x, f.origin.y + f.size.y);
    dl->AddRectFilled(f.origin, end, IM_COL32(236, 170, 148, 255));
    // The lighter band marks the depths between the rules' minimum and maximum.
    dl->AddRectFilled(f.ToScreen(-180.0f, LevelRules::kMinDepth), f.ToScreen(180.0f, LevelRules::kMaxDepth),
                      IM_COL32(246, 196, 176, 255));
    for (int a = -135; a <= 135; a += 45)
        dl->AddLine(f.ToScreen(static_cast<float>(a), 0.0f), f.ToScreen(static_cast<float>(a), kMapDepth),
                    a == 0 ? IM_COL32(190, 120, 100, 255) : IM_COL32(214, 150, 130, 255));
    for (int i = 0; i < d.Count(); ++i) {
        const EarElementType kind = d.Kind(i);
        const float a = d.Angle(i), z = d.Depth(i);
        // Where the kind's instrument touches it: the tip inside this diamond.
        const LevelRules::Reach r = LevelRules::ReachOf(kind);
        // Each corner lies one full reach away along a single axis. Along the edges the two trade
        // off: at half the reach in angle, half the reach in depth is left.
        const ImVec2 diamond[4] = {f.ToScreen(a - r.degrees, z), f.ToScreen(a, z - r.depth), f.ToScreen(a + r.degrees, z),
                                   f.ToScreen(a, z + r.depth)};
        dl->AddPolyline(diamond, 4, KindColour(kind, 140), ImDrawFlags_Closed, 1.0f);
        const ImVec2 c = f.ToScreen(a, z);
        dl->AddCircleFilled(c, 6.0f, KindColour(kind));
        if (kind == EarElementType::Pimple) dl->AddCircleFilled(c, 2.2f, IM_COL32(252, 246, 236, 255));
        // The red ring is smaller than the white one below, so an element that is both broken and
        // selected shows both.
        if (Broken(breaks, d.Name(i))) dl->AddCircle(c, 9.0f, IM_COL32(230, 20, 20, 255), 0, 2.0f);
        if (i == s.selected) dl->AddCircle(c, 11.0f, IM_COL32(255, 255, 255, 255), 0, 2.0f);
    }
    dl->AddText(ImVec2(f.origin.x + 4, f.origin.y + 2), IM_COL32(90, 50, 40, 255), "-180");
    dl->AddText(ImVec2(f.ToScreen(0.0f, 0.0f).x + 3, f.origin.y + 2), IM_COL32(90, 50, 40, 255), "0 (up)");
    dl->AddText(ImVec2(end.x - 30, f.origin.y + 2), IM_COL32(90, 50, 40, 255), "180");

    // A press on empty map gives -1, which clears the selection and starts no drag.
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        s.selected = Pick(f, mouse);
        s.dragging = s.selected >= 0;
        if (s.dragging) d.BeginGesture();
    }
    // Does not ask for hovered, so a drag goes on past the map's edge and its gesture is closed
    // wherever the button is released.
    if (s.dragging) {
        if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
            const glm::vec2 at = f.ToCanal(mouse);
            d.Move(s.selected, at.x, at.y);
            SyncMove(s.selected);
        } else {
            s.dragging = false;
            d.EndGesture();
        }
    }
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
        // Stored at the click, because the mouse has moved on to the menu by the time a kind is
        // chosen.
        s.addAt = f.ToCanal(mouse);
        ImGui::OpenPopup("add element");
    }
    if (ImGui::BeginPopup("add element")) {
        ImGui::TextDisabled("%.0f°, depth %.2f", s.addAt.x, s.addAt.y);
        for (EarElementType k : kKinds)
            if (ImGui::MenuItem(fmt::format("Add {}", NameOf(k)).c_str())) s.selected = d.Add(k, s.addAt.x, s.addAt.y);
        ImGui::EndPopup();
    }
}

// Rings over the 3D view where the document's elements are.
void DrawInView(const std::vector<RuleBreak>& breaks) {
    if (!ShownLevelObject()) return;
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const auto& s = S();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const float height = static_cast<float>(Input::ScreenSize().y);
    // Converts camera pixels to ImGui units, and y is flipped below because the camera counts it
    // from the bottom. With a height of 1440 and a display of 720 the scale is 0.5, so sp.y = 1080
    // is drawn at y = 180. The max avoids dividing by zero.
    const float scale = ImGui::GetIO().DisplaySize.y / std::max(height, 1.0f);
    for (int i = 0; i < s.doc.Count(); ++i) {
        const LevelElement e{s.doc.Name(i), s.doc.Kind(i), {}, {}};
        // The stored local position is used as a world point; the two agree while the level and
        // its parents stand at the origin, unturned and unscaled.
        const auto& p = s.doc.Doc()["children"][static_cast<std::size_t>(i)]["position"];
        const glm::vec3 sp = camera->WorldToScreenPoint({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        // A point behind the camera would still project to somewhere on the screen, so it gets no
        // ring.
        if (sp.z <= camera->nearClipPlane) continue;
        const ImVec2 c(sp.x * scale, (height - sp.y) * scale);
        // A dark ring under a light one reads on skin and on the element alike.
        const bool selected = i == s.selected;
        const float r = (selected ? 34.0f : 26.0f) * scale;
        dl->AddCircle(c, r + 1.5f, IM_COL32(40, 20, 15, 200), 0, 3.0f);
        dl->AddCircle(c, r, selected ? IM_COL32(255, 255, 255, 255) : IM_COL32(255, 240, 200, 230), 0, selected ? 3.0f : 2.0f);
        if (Broken(breaks, e.name)) dl->AddCircle(c, r + 5.0f, IM_COL32(230, 30, 30, 255), 0, 2.5f);
    }
}

void DrawSelection() {
    auto& s = S();
    LevelDocument& d = s.doc;
    // Undo and redo run before this in the same frame and may have changed the number of elements,
    // so the index is checked again before use.
    if (s.selected < 0 || s.selected >= d.Count()) {
        s.selected = -1;
        ImGui::TextDisabled("Click an element to select it; right-click the map to add one.");
        return;
    }
    ImGui::Text("%s", d.Name(s.selected).c_str());
    int kind = 0;
    for (int k = 0; k < 4; ++k)
        if (kKinds[k] == d.Kind(s.selected)) kind = k;
    const char* names[] = {"Debris", "Pimple", "Wax", "Hair"};
    if (ImGui::Combo("kind", &kind, names, 4)) d.SetKind(s.selected, kKinds[kind]);
    float angle = d.Angle(s.selected), depth = d.Depth(s.selected);
    bool moved = ImGui::DragFloat("angle", &angle, 1.0f, -180.0f, 180.0f, "%.0f°");
    // The call stands left of || on purpose: the other way round, a change of angle would skip
    // drawing the depth field for that frame.
    moved = ImGui::DragFloat("depth", &depth, 0.01f, 0.0f, kMapDepth, "%.2f") || moved;
    if (moved) {
        d.Move(s.selected, angle, depth);
        SyncMove(s.selected);
    }
    // The key counts only while no text field has the keyboard, where Delete should remove
    // characters.
    if (ImGui::Button("Delete") || (!ImGui::GetIO().WantTextInput && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Delete)))) {
        d.Delete(s.selected);
        s.selected = -1;
    }
}

}  // namespace

void LevelEditor::SetBotPlayer(std::function<void()> startBot) { S().startBot = std::move(startBot); }
int LevelEditor::Level() { return S().level; }
const std::string& LevelEditor::Status() { return S().status; }
LevelDocument& LevelEditor::Document() { return S().doc; }

// Loads into a local document and commits it only after parsing succeeds, so a failed Open changes
// nothing but the status and the level already open stays.
bool LevelEditor::Open(int level) {
    auto& s = S();
    const auto paths = LevelPaths();
    if (level < 1 || level > static_cast<int>(paths.size())) {
        s.status = fmt::format("the Ear Scene has no level {}", level);
        return false;
    }
    const std::string path = paths[static_cast<std::size_t>(level - 1)];
    // The editor reads and writes only inside the assets folder.
    if (!Resources::InsideAssets(path)) {
        s.status = fmt::format("{}: level {} includes '{}', which leads outside the assets folder", Resources::FileOf(kEarScene),
                               level, path);
        return false;
    }
    std::string error;
    LevelDocument doc;
    if (!doc.Parse(ReadFile(Resources::FileOf(path)), error)) {
        s.status = fmt::format("{}: {}", Resources::FileOf(path), error);
        return false;
    }
    s.doc = std::move(doc);
    s.level = level;
    s.path = path;
    // The old index belonged to the previous document.
    s.selected = -1;
    s.status = fmt::format("editing level {} ({})", level, path);
    return true;
}

// The order matters: the edited document must be in Resources and the level override in place
// before the scene change loads the Ear. Without an open level it does nothing.
void LevelEditor::Play(bool withBot) {
    auto& s = S();
    if (s.level == 0) return;
    UseInGame();
    // Trying a level is authoring: from now on the run saves nothing, and the
    // player's saved values stay as they were.
    fw::SaveManager::KeepWritesInMemory();
    // Takes the 0-based index and then the 1-based number: level 3 passes 2 and 3.
    EarLevelManager::OverrideLevelForRun(s.level - 1, s.level);
    // ChangeSceneLocation moves on from the location set here, so Room is set in order to arrive
    // at the Ear.
    fw::SceneLocationManager::SetSceneLocationType(fw::SceneLocationType::Room);
    fw::SceneLocationManager::ChangeSceneLocation();  // to the Ear, at this level
    if (withBot && s.startBot) s.startBot();
    s.status = fmt::format("playing level {}{}", s.level, withBot ? " with the bot" : "");
}

bool LevelEditor::Save(std::string* error) {
    auto& s = S();
    // Open made the same path check; it is repeated here because this is the step that writes.
    if (s.level == 0 || !Resources::InsideAssets(s.path)) return false;
    std::string why;
    if (!WriteFile(Resources::FileOf(s.path), s.doc.Print(), &why)) {
        s.status = why;
        if (error) *error = why;
        return false;
    }
    // Reached only after the rename has succeeded, so a failed save leaves the document marked as
    // edited.
    s.doc.MarkSaved();
    UseInGame();
    s.status = fmt::format("saved {}", Resources::FileOf(s.path));
    return true;
}

// Copies the document as it stands, unsaved edits included. The checks on the level, the new path
// and the scene text all come before the first write.
bool LevelEditor::NewLevelFromCopy(std::string* error) {
    auto& s = S();
    auto fail = [&](std::string why) {
        s.status = why;
        if (error) *error = why;
        return false;
    };
    if (s.level == 0) return fail("open a level first");
    const auto paths = LevelPaths();
    // With 12 levels the new one is number 13, named "Level 13"; the format below pads single
    // digits, as in "Level 03".
    const int number = static_cast<int>(paths.size()) + 1;
    const std::string name = fmt::format("Level {:02}", number);
    const std::string path = std::string(kLevelsContainer) + "/" + name;
    if (Resources::Exists(path)) return fail(Resources::FileOf(path) + " exists already");

    // The scene file gets one line: the new include after the last level's.
    const std::string sceneFile = Resources::FileOf(kEarScene);
    std::string scene = ReadFile(sceneFile);
    // Searches for the literal text, so the spacing in the scene file has to match; the doubled
    // braces are fmt's way of writing one. With no levels the "?" is not expected to match, and
    // the function fails below.
    const std::string last = fmt::format("{{\"template\": \"{}\"", paths.empty() ? std::string("?") : paths.back());
    const std::size_t at = scene.rfind(last);
    if (at == std::string::npos) return fail(sceneFile + ": the include of the last level was not found");
    // On the first line rfind returns npos, and adding 1 wraps it to 0, the start of the text.
    const std::size_t lineStart = scene.rfind('\n', at) + 1;
    const std::size_t lineEnd = scene.find('\n', at);
    // A closing brace right before the line break means no comma follows, so the insert below can
    // supply its own and keep the array valid.
    if (lineEnd == std::string::npos || scene[lineEnd - 1] != '}') return fail(sceneFile + ": the last level's include should end its line");
    // The text between the line start and the old include is repeated as indentation. The file is
    // edited as text, so its layout and comments survive.
    scene.insert(lineEnd, fmt::format(",\n{}{{\"template\": \"{}\", \"name\": \"{}\", \"active\": false, \"deferChildren\": true}}",
                                      scene.substr(lineStart, at - lineStart), path, name));

    LevelDocument copy = s.doc;
    copy.Rename(name);
    std::string why;
    // The level file goes first, so that the scene never names a file that has not been written.
    if (!WriteFile(Resources::FileOf(path), copy.Print(), &why)) return fail(why);
    if (!WriteFile(sceneFile, scene, &why)) return fail(why);
    // The last argument lets the parser skip comments in the scene file. This must come before
    // Open, which looks up the new number in the scene held by Resources.
    Resources::Replace(kEarScene, std::make_shared<const nlohmann::json>(nlohmann::json::parse(scene, nullptr, true, true)));
    Open(number);
    // Set after Open, which writes a status of its own.
    s.status = fmt::format("level {} made from a copy: {}", number, Resources::FileOf(path));
    return true;
}

void LevelEditor::Draw() {
    auto& s = S();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float width = std::min(440.0f, display.x * 0.6f);
    ImGui::SetNextWindowPos(ImVec2(display.x - width - 10.0f, 10.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(width, 0.0f), ImGuiCond_FirstUseEver);
    // Begin returns false for a collapsed window, yet ImGui still needs the matching End.
    if (!ImGui::Begin(Title)) {
        ImGui::End();
        return;
    }
    // The level on show is the one to edit, unless one is open already.
    if (SceneManager::ActiveScene().buildIndex == kEarBuildIndex && s.level != EarLevelManager::LoadLevelIndex() + 1 &&
        !s.doc.Dirty())
        Open(EarLevelManager::LoadLevelIndex() + 1);

    int level = std::max(s.level, 1);
    ImGui::SetNextItemWidth(110.0f);
    // A number that Open refuses does not stick: the next frame fills the field from s.level
    // again.
    if (ImGui::InputInt("level", &level) && level != s.level) Open(level);
    if (s.level == 0) {
        ImGui::TextWrapped("%s", s.status.empty() ? "Open the Ear, or pick a level." : s.status.c_str());
        ImGui::End();
        return;
    }
    ImGui::SameLine();
    ImGui::TextDisabled("%s%s", s.path.c_str(), s.doc.Dirty() ? " (edited)" : "");

    // Checked once per frame, before any edit below, so the map, the rings and the list at the
    // bottom all describe the same state.
    const auto breaks = LevelRules::Check(s.level, s.doc.Layout());
    DrawMap(breaks);
    DrawInView(breaks);

    ImGuiIO& io = ImGui::GetIO();
    // While a text field is active, Ctrl+Z and Ctrl+Y belong to the field.
    if (!io.WantTextInput && io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Z))) s.doc.Undo();
    if (!io.WantTextInput && io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Y))) s.doc.Redo();
    // Each BeginDisabled needs its EndDisabled, so no return may come between them.
    ImGui::BeginDisabled(!s.doc.CanUndo());
    if (ImGui::Button("Undo")) s.doc.Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!s.doc.CanRedo());
    if (ImGui::Button("Redo")) s.doc.Redo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Play")) Play(false);
    ImGui::SameLine();
    if (ImGui::Button("Bot plays")) Play(true);
    ImGui::SameLine();
    ImGui::BeginDisabled(!s.doc.Dirty());
    if (ImGui::Button("Save")) Save();
    ImGui::EndDisabled();
    if (ImGui::Button("New level from a copy")) NewLevelFromCopy();

    ImGui::Separator();
    DrawSelection();
    ImGui::Separator();
    if (breaks.empty()) {
        ImGui::TextColored(ImVec4(0.3f, 0.75f, 0.35f, 1.0f), "Every rule holds.");
    } else {
        for (const auto& b : breaks)
            ImGui::TextWrapped("%s%s%s", b.element.c_str(), b.element.empty() ? "" : ": ", b.message.c_str());
    }
    if (!s.status.empty()) ImGui::TextDisabled("%s", s.status.c_str());
    ImGui::End();
}

}  // namespace ec::game
