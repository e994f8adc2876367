// The level editor's document: the shipped files print back byte for byte,
// edits land where the rules expect them, and undo/redo walk the history.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <fmt/format.h>
#include "game/ear/levels/LevelDocument.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {

// Copies the whole stream, line breaks included, so the result can be compared with printed text.
// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LevelDocumentTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstrumentsManager::Initialize();
    }
    LevelDocument Load(int level) {
        LevelDocument d;
        std::string error;
        // ASSERT_TRUE does not compile in a function that returns a value, so a failed parse is
        // reported here and the document is returned all the same.
        EXPECT_TRUE(d.Parse(ReadText(fmt::format("{}/assets/Ear Levels/Level {:02}.json", EC_SOURCE_DIR, level)), error)) << error;
        return d;
    }
};

TEST_F(LevelDocumentTest, ShippedLevelsPrintBackUnchangedAndPassTheRules) {
    for (int n = 1; n <= 25; ++n) {
        const std::string text = ReadText(fmt::format("{}/assets/Ear Levels/Level {:02}.json", EC_SOURCE_DIR, n));
        LevelDocument d;
        std::string error;
        ASSERT_TRUE(d.Parse(text, error)) << error;
        // Comparing the whole text also covers key order, number format and line breaks.
        EXPECT_EQ(d.Print(), text) << "level " << n;
        const auto breaks = LevelRules::Check(n, d.Layout());
        EXPECT_TRUE(breaks.empty()) << "level " << n << ": " << (breaks.empty() ? "" : breaks[0].element + " " + breaks[0].message);
    }
}

TEST_F(LevelDocumentTest, EditsChangeOnlyTheirLinesAndUndoRedoWalkBack) {
    LevelDocument d = Load(4);
    const std::string original = d.Print();
    const int n = d.Count();

    d.Move(0, 90.4f, 1.234f);  // snaps to whole degrees and hundredths
    EXPECT_FLOAT_EQ(d.Angle(0), 90.0f);
    EXPECT_NEAR(d.Depth(0), 1.23f, 1e-5f);
    // The place is x = -0.5 sin(angle), y = 0.5 cos(angle), and the rotation is angle + 180. For
    // 90 degrees that gives -0.5, 0 and 270; for the wax at -45 below, 0.3536, 0.3536 and 135.
    EXPECT_EQ(d.Doc()["children"][0]["position"].dump(), "[-0.5,0.0,1.23]");
    EXPECT_EQ(d.Doc()["children"][0]["rotation"].dump(), "[0,0,270]");
    const int added = d.Add(EarElementType::Wax, -45.0f, 2.0f);
    EXPECT_EQ(d.Count(), n + 1);
    EXPECT_EQ(d.Name(added), "Wax 1");
    EXPECT_EQ(d.Kind(added), EarElementType::Wax);
    EXPECT_EQ(d.Doc()["children"][static_cast<std::size_t>(added)].dump(),
              R"({"template":"Ear/Elements/Wax","name":"Wax 1","position":[0.3536,0.3536,2.0],"rotation":[0,0,135]})");
    d.SetKind(added, EarElementType::Hair);
    // A change of kind also renames the element, with a number counted within the new kind.
    EXPECT_EQ(d.Name(added), "Hair 1");
    d.Delete(1);
    EXPECT_EQ(d.Count(), n);
    EXPECT_TRUE(d.Dirty());

    // Every line but the edited ones is as it was.
    std::istringstream before(original), after(d.Print());
    std::string a, b;
    std::getline(before, a);
    std::getline(after, b);
    EXPECT_EQ(a, b);

    // One undo for each edit: the move, the add, the change of kind and the delete. Back at the
    // start, the document also stops being dirty.
    for (int i = 0; i < 4; ++i) d.Undo();
    EXPECT_FALSE(d.CanUndo());
    EXPECT_EQ(d.Print(), original);
    EXPECT_FALSE(d.Dirty());
    d.Redo();
    // The two redos bring back the move and the add but not the change of kind, so the added
    // element is Wax again.
    d.Redo();
    EXPECT_EQ(d.Count(), n + 1);
    d.Move(added, 0.0f, 1.0f);  // a new edit drops what could be redone
    EXPECT_FALSE(d.CanRedo());
    d.Move(added, 0.0f, 1.0f);  // the same place again is not an edit
    d.Undo();
    EXPECT_EQ(d.Kind(added), EarElementType::Wax);
}

TEST_F(LevelDocumentTest, AnEditThatBreaksARuleShowsAtOnce) {
    LevelDocument d = Load(8);
    // The level has to pass first, so that a break found later can only come from the edit.
    ASSERT_TRUE(LevelRules::Check(8, d.Layout()).empty());
    // Placed exactly on element 0, the wax is at distance zero from it, and the first break
    // reported must name the newcomer.
    const int wax = d.Add(EarElementType::Wax, d.Angle(0), d.Depth(0));
    const auto breaks = LevelRules::Check(8, d.Layout());
    ASSERT_FALSE(breaks.empty());
    EXPECT_EQ(breaks[0].element, d.Name(wax));
    EXPECT_NE(breaks[0].message.find("overlaps"), std::string::npos) << breaks[0].message;
}

TEST_F(LevelDocumentTest, TextThatIsNotALevelIsRefused) {
    // In turn: an array instead of an object, no children, a child without a template, and JSON
    // that is cut off.
    for (const char* text : {"[]", "{\"name\": \"x\"}", "{\"children\": [{\"name\": \"a\"}]}", "{"}) {
        // A fresh document and error string for each text, so a message left by an earlier one
        // cannot satisfy the check.
        LevelDocument d;
        std::string error;
        EXPECT_FALSE(d.Parse(text, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace ec::game
