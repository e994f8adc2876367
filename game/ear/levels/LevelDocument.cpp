/*
 * Keeps a level as one JSON tree and treats history as whole copies of it: an edit stores the
 * current tree with Record, then changes it in place, and Undo and Redo move trees between the
 * document and the two stacks. Parse must accept a text first, since its shape checks are what let
 * the readers index a position without testing it. Layout turns the tree into the plain element
 * list that LevelRules::Check takes, while Print writes the tree back as text.
 */
#include "game/ear/levels/LevelDocument.h"

#include <cmath>
#include <fmt/format.h>
#include "engine/core/EnumNames.h"
#include "engine/core/JsonParse.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

namespace ec::game {
namespace {
using Json = LevelDocument::Json;

constexpr double kWall = LevelRules::kWallRadius;

double Round(double v, double step) { return std::round(v / step) * step + 0.0; }  // + 0.0: never "-0.0"

// fmod keeps the sign of its input, so a negative remainder is shifted up by a turn: -90 gives
// 270, 450 gives 90.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// Recursive because a plain dump() puts no space after commas and colons. Keys pass through dump()
// too, which adds the quotes and escapes.
void Inline(const Json& j, std::string& out) {
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [k, v] : j.items()) {
            if (!first) out += ", ";
            first = false;
            out += Json(k).dump() + ": ";
            Inline(v, out);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (i) out += ", ";
            Inline(j[i], out);
        }
        out += ']';
    } else {
        out += j.dump();
    }
}

}  // namespace

std::string LevelDocument::TemplateOf(EarElementType kind) { return "Ear/Elements/" + std::string(NameOf(kind)); }

// Reads the kind from the template's own EarElementController component, not from its path, so a
// template with another name still resolves. An unreadable file, a missing component or an unknown
// kind name gives None.
EarElementType LevelDocument::KindOfTemplate(const std::string& path) {
    const auto doc = Resources::LoadJson(path);
    if (!doc || !doc->is_object() || !doc->contains("components") || !(*doc)["components"].is_array())
        return EarElementType::None;
    for (const auto& c : (*doc)["components"])
        if (c.is_object() && StringOr(c, "type", {}) == "EarElementController" && c.contains("elementType") &&
            c["elementType"].is_string())
            return EnumFromName<EarElementType>(c["elementType"].get<std::string>()).value_or(EarElementType::None);
    return EarElementType::None;
}

bool LevelDocument::Parse(const std::string& text, std::string& error) {
    // No callback and no exceptions: a syntax error comes back as a discarded value, tested next.
    // The last argument lets the text contain comments, which are skipped.
    Json j = Json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (!j.contains("children") || !j["children"].is_array()) {
        error = "a level needs a \"children\" list";
        return false;
    }
    // Angle, Depth and Layout read entries 0 to 2 of the position unchecked, so an element with
    // fewer must be refused here.
    for (const auto& c : j["children"])
        if (!c.is_object() || !c.contains("position") || !c["position"].is_array() || c["position"].size() != 3) {
            error = "every element needs a \"position\" of three numbers";
            return false;
        }
    // Assigned only after the checks pass, so a refused text leaves the open level and its history
    // as they were. The old stacks hold trees of the previous text and must go.
    doc = std::move(j);
    saved = doc;
    undo.clear();
    redo.clear();
    return true;
}

std::string LevelDocument::Print() const {
    std::string out = "{\n";
    bool first = true;
    for (const auto& [k, v] : doc.items()) {
        if (!first) out += ",\n";
        first = false;
        out += "  " + Json(k).dump() + ": ";
        // An empty list goes to Inline instead and prints as [] on the key's line.
        if (k == "children" && v.is_array() && !v.empty()) {
            out += "[\n";
            for (std::size_t i = 0; i < v.size(); ++i) {
                out += "    ";
                Inline(v[i], out);
                out += i + 1 < v.size() ? ",\n" : "\n";
            }
            out += "  ]";
        } else {
            Inline(v, out);
        }
    }
    out += "\n}\n";
    return out;
}

// Before a successful Parse the document is null; contains is then false and the count is 0.
int LevelDocument::Count() const {
    return doc.contains("children") ? static_cast<int>(doc["children"].size()) : 0;
}

// The pointer leads into the children array, so it must not be kept across an add, a delete, an
// undo or a redo.
const Json* LevelDocument::ElementOrNull(int i) const {
    if (i < 0 || i >= Count()) return nullptr;
    return &doc["children"][static_cast<std::size_t>(i)];
}

// No range check: callers test the index with ElementOrNull first.
Json& LevelDocument::Element(int i) { return doc["children"][static_cast<std::size_t>(i)]; }

// An element without a name, or an index out of range, gets its 1-based number: index 2 reads
// "#3".
std::string LevelDocument::Name(int i) const {
    const Json* e = ElementOrNull(i);
    return e && e->contains("name") && (*e)["name"].is_string() ? (*e)["name"].get<std::string>() : fmt::format("#{}", i + 1);
}

EarElementType LevelDocument::Kind(int i) const {
    const Json* e = ElementOrNull(i);
    if (!e || !e->contains("template") || !(*e)["template"].is_string()) return EarElementType::None;
    return KindOfTemplate((*e)["template"].get<std::string>());
}

float LevelDocument::Angle(int i) const {
    const Json* e = ElementOrNull(i);
    if (!e) return 0.0f;
    const auto& p = (*e)["position"];
    return LevelRules::AngleOf({p[0].get<float>(), p[1].get<float>(), 0.0f});
}

float LevelDocument::Depth(int i) const {
    const Json* e = ElementOrNull(i);
    return e ? (*e)["position"][2].get<float>() : 0.0f;
}

// Must run before the change, because it stores the tree as it stands. A new edit also drops the
// redo trees, which continue from a state that is being left.
void LevelDocument::Record() {
    undo.push_back(doc);
    redo.clear();
}

// Angle 0 lies at +y and grows towards -x. Angle 90 with depth 1.234 gives position [-0.5, 0.0,
// 1.23] and rotation z 270, which turns the element's up axis back to the canal's axis.
void LevelDocument::Move(int i, float angle, float depth) {
    if (!ElementOrNull(i)) return;
    const double a = Round(angle, 1.0);
    const double r = a * 3.14159265358979323846 / 180.0;
    Json position = Json::array({Round(-kWall * std::sin(r), 0.0001), Round(kWall * std::cos(r), 0.0001), Round(depth, 0.01)});
    Json rotation = Json::array({0, 0, static_cast<int>(Wrap360(static_cast<float>(a) + 180.0f)) % 360});
    const Json& e = *ElementOrNull(i);
    // JSON numbers compare by value, so an integer 0 in the file equals the 0.0 computed here and
    // a move that changes nothing adds no undo step.
    if (e["position"] == position && e.contains("rotation") && e["rotation"] == rotation) return;
    Record();
    Element(i)["position"] = std::move(position);
    Element(i)["rotation"] = std::move(rotation);
}

// Takes the lowest free number: with "Wax 1" and "Wax 3" present the next is "Wax 2".
std::string LevelDocument::FreeName(EarElementType kind) const {
    const std::string base(NameOf(kind));
    for (int n = 1;; ++n) {
        const std::string name = fmt::format("{} {}", base, n);
        bool taken = false;
        for (int i = 0; i < Count() && !taken; ++i) taken = Name(i) == name;
        if (!taken) return name;
    }
}

int LevelDocument::Add(EarElementType kind, float angle, float depth) {
    Record();
    Json e = Json::object();
    e["template"] = TemplateOf(kind);
    e["name"] = FreeName(kind);
    // A placeholder at angle 0 and depth 0, so that Move has a position to compare with; it also
    // fixes the order in which the keys print.
    e["position"] = Json::array({0.0, kWall, 0.0});
    e["rotation"] = Json::array({0, 0, 180});
    if (!doc.contains("children")) doc["children"] = Json::array();
    doc["children"].push_back(std::move(e));
    const int index = Count() - 1;
    // The placement is part of the same edit.
    std::vector<Json> keep = std::move(undo);
    // Move may record a snapshot of the half-placed element. It lands in the emptied stack and is
    // thrown away when the kept one returns, so one Undo removes the whole addition.
    Move(index, angle, depth);
    undo = std::move(keep);
    return index;
}

// Later elements shift down by one, so an index held by the caller may now mean another element.
void LevelDocument::Delete(int i) {
    if (!ElementOrNull(i)) return;
    Record();
    doc["children"].erase(static_cast<std::size_t>(i));
}

void LevelDocument::SetKind(int i, EarElementType kind) {
    if (!ElementOrNull(i) || Kind(i) == kind) return;
    Record();
    Json& e = Element(i);
    e["template"] = TemplateOf(kind);
    // A name that said the old kind says the new one.
    const std::string old = StringOr(e, "name", {});
    // The trailing space makes this a match on the whole word: "Wax 2" is renamed, "Waxy" is left
    // alone.
    for (auto k : {EarElementType::Debris, EarElementType::Pimple, EarElementType::Wax, EarElementType::Hair})
        if (old.rfind(std::string(NameOf(k)) + " ", 0) == 0) {
            // Cleared first so that the element's own name does not count as taken: one named
            // "Hair 1" that becomes a hair keeps that name instead of getting "Hair 2".
            e["name"] = "";
            e["name"] = FreeName(kind);
            break;
        }
}

void LevelDocument::Rename(const std::string& levelName) {
    if (StringOr(doc, "name", {}) == levelName) return;
    Record();
    doc["name"] = levelName;
}

// The entry at gestureStart is the tree from before the first move, the only one worth keeping.
// Starting at 3, five moves make 8 entries; those from index 4 on are erased, and one Undo goes
// back to before the drag.
void LevelDocument::EndGesture() {
    if (undo.size() > gestureStart + 1)
        undo.erase(undo.begin() + static_cast<std::ptrdiff_t>(gestureStart) + 1, undo.end());
}

// The saved tree is not touched, so undoing back to it makes Dirty false again.
void LevelDocument::Undo() {
    if (undo.empty()) return;
    redo.push_back(std::move(doc));
    doc = std::move(undo.back());
    undo.pop_back();
}

void LevelDocument::Redo() {
    if (redo.empty()) return;
    undo.push_back(std::move(doc));
    doc = std::move(redo.back());
    redo.pop_back();
}

std::vector<LevelElement> LevelDocument::Layout() const {
    std::vector<LevelElement> out;
    for (int i = 0; i < Count(); ++i) {
        const Json& e = *ElementOrNull(i);
        // Skipped as LevelRules::Layout skips inactive objects. Positions in the result can
        // therefore differ from element indices.
        if (e.contains("active") && e["active"] == false) continue;
        const auto& p = e["position"];
        glm::vec3 euler{0.0f};
        if (e.contains("rotation") && e["rotation"].is_array() && e["rotation"].size() == 3)
            euler = {e["rotation"][0].get<float>(), e["rotation"][1].get<float>(), e["rotation"][2].get<float>()};
        // Up is +y turned by the rotation; without a rotation it stays +y. At angle 0 a z of 180
        // gives (0, -1, 0), straight at the axis.
        out.push_back({Name(i), Kind(i), {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()},
                       Transform::EulerToQuat(euler) * glm::vec3(0.0f, 1.0f, 0.0f)});
    }
    return out;
}

}  // namespace ec::game
