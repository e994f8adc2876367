// The level editor: a page of the debug console (shown with it, F1), for the
// ear level on show. The canal is unrolled into a map (the angle around it
// left to right, the depth from the entry downwards) with every element of
// the level coloured by kind and the window in which each instrument's tip
// touches it; the same elements are ringed in the 3D view. Click to select,
// drag to move, right-click to add, Delete to remove, change the kind;
// Ctrl+Z and Ctrl+Y undo and redo. The authoring rules are checked on every
// edit and shown with the words of --check-levels. Play shows the edited
// level in the Ear (for the player's hands or the bot's) without saving it
// and without touching the saved progression; the editor keeps its document
// and history meanwhile. Save writes the level's file back into the assets
// folder; "New level from a copy" adds a level to the Ear Scene.
//
// Not here: the document and its edits (LevelDocument), the rules.
#pragma once
#include <functional>
#include <string>
#include "game/ear/levels/LevelDocument.h"

namespace ec::game {

class LevelEditor {
public:
    static constexpr const char* Title = "Level Editor";

    // ImGui calls; inside the debug console's frame.
    static void Draw();

    // The run's way of letting the bot play one level (set by the app).
    static void SetBotPlayer(std::function<void()> startBot);

    // What the buttons do, for tests and for the window.
    static bool Open(int level);   // loads level `level` (1-based) of the Ear Scene
    static void Play(bool withBot);
    static bool Save(std::string* error = nullptr);
    static bool NewLevelFromCopy(std::string* error = nullptr);
    static int Level();             // the level being edited, 0 for none
    static const std::string& Status();
    static LevelDocument& Document();
};

}  // namespace ec::game
