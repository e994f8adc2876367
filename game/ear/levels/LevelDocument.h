// One ear level's file as the level editor holds it: the JSON document in
// the file's own key order, the edits a designer makes (move an element to
// an angle and depth, add one of a kind, delete one, change its kind), undo
// and redo, the layout the authoring rules check, and the text written back.
//
// The text keeps the shipped files' style (the level's own keys on their own
// lines, one element per line, keys in the order they were read, numbers as
// they were written), so printing an unedited file gives it back byte for
// byte and a saved edit shows in a diff as the lines it changed.
//
// Not here: drawing or input (debug/LevelEditor), the rules (LevelRules).
#pragma once
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "game/ear/levels/LevelRules.h"

namespace ec::game {

class LevelDocument {
public:
    using Json = nlohmann::ordered_json;

    // Element kinds by template, e.g. "Ear/Elements/Wax" → Wax.
    static std::string TemplateOf(EarElementType kind);
    static EarElementType KindOfTemplate(const std::string& templatePath);

    // False (with `error` set) when the text is not a level: an object whose
    // "children" is a list.
    bool Parse(const std::string& text, std::string& error);
    std::string Print() const;
    const Json& Doc() const { return doc; }

    int Count() const;
    std::string Name(int element) const;
    EarElementType Kind(int element) const;
    float Angle(int element) const;   // degrees, as an instrument's Euler z
    float Depth(int element) const;

    // Each edit can be undone; an edit that changes nothing is not recorded.
    // Angles snap to whole degrees and depths to 0.01, as hand-written files do.
    void Move(int element, float angle, float depth);
    int Add(EarElementType kind, float angle, float depth);  // the new element's index
    void Delete(int element);
    void SetKind(int element, EarElementType kind);
    void Rename(const std::string& levelName);

    // A drag is one edit: the moves between these two undo together.
    void BeginGesture() { gestureStart = undo.size(); }
    void EndGesture();

    bool CanUndo() const { return !undo.empty(); }
    bool CanRedo() const { return !redo.empty(); }
    void Undo();
    void Redo();
    // True once an edit (or an undo of the saved state) differs from the file.
    bool Dirty() const { return doc != saved; }
    void MarkSaved() { saved = doc; }

    std::vector<LevelElement> Layout() const;

private:
    void Record();
    Json& Element(int element);
    const Json* ElementOrNull(int element) const;
    std::string FreeName(EarElementType kind) const;

    Json doc;
    Json saved;
    std::vector<Json> undo;
    std::vector<Json> redo;
    std::size_t gestureStart = 0;
};

}  // namespace ec::game
