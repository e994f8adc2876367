// The debug console's registry: display order across containers, pressing by
// name, values set from text within their kind and range, and the ImGui
// panel drawing the registry.
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <imgui.h>
#include "engine/core/Log.h"
#include "platform/debugconsole/DebugConsole.h"
#include "platform/debugconsole/DebugConsolePanel.h"
#include "tests/support/EngineFixture.h"

namespace ec::platform {
namespace {

// Drives the console through a fixture that registers one container with five options, one of each
// kind, before every test. The options are lambdas over that container's own fields, so a test
// acts through DebugConsole::Press or Options() and then reads the effect straight from sample.
// Tests that need more containers add them to the same registry, and their exact container counts
// rely on it holding nothing else when SetUp runs.
struct Sample : OptionContainer {
    int count = 0;
    unsigned level = 0;
    double speed = 1.0;
    bool cheat = false;
    int presses = 0;
    std::vector<Option> CreateOptions() override {
        // The last two numbers are the range the tests lean on: text outside 0 to 10 is refused,
        // and a clamped edit of 50 ends at 10.
        OptionInfo ranged{"Tuning", "Speed", 3, 0.5, 0.0, 10.0};
        // The lambdas capture this, so the options must not outlive the container. They are listed
        // out of priority order on purpose of the ordering test: Go has priority 4 but comes
        // first, Cheat has 0 but comes last.
        return {Option::Action({"Tuning", "Go", 4}, [this] { ++presses; }),
                Option::Int({"Counts", "Count", 1}, [this] { return count; }, [this](int v) { count = v; }),
                Option::UInt({"Counts", "Level", 2}, [this] { return level; }, [this](unsigned v) { level = v; }),
                Option::Double(ranged, [this] { return speed; }, [this](double v) { speed = v; }),
                Option::Bool({"Tuning", "Cheat", 0}, [this] { return cheat; }, [this](bool v) { cheat = v; })};
    }
};

// Shares priority 1 with Count, which gives the ordering test a tie between two containers.
struct Other : OptionContainer {
    std::vector<Option> CreateOptions() override { return {Option::Action({"Counts", "Other", 1}, [] {})}; }
};

class DebugConsoleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, so the registration below lands in the state the test
        // will run with.
        EngineFixture::SetUp();
        DebugConsole::Options().AddOptionContainer(sample);
    }
    // Kept by the fixture as well as handed to the registry, so tests can read the fields that the
    // options write. GoogleTest builds a new fixture object per test, so the values start from
    // their defaults.
    std::shared_ptr<Sample> sample = std::make_shared<Sample>();
};

TEST_F(DebugConsoleTest, OptionsAreOrderedByPriorityThenRegistration) {
    DebugConsole::Options().AddOptionContainer(std::make_shared<Other>());
    // Registering the same container again must change nothing: the count stays at 2 and no name
    // appears twice.
    DebugConsole::Options().AddOptionContainer(sample);
    EXPECT_EQ(DebugConsole::Options().ContainerCount(), 2u);
    std::vector<std::string> names;
    for (const Option* o : DebugConsole::Options().Ordered()) names.push_back(o->info.displayName);
    // By priority this is Cheat 0, Count 1, Other 1, Level 2, Speed 3, Go 4. Count precedes Other
    // in the tie because its container was added first.
    EXPECT_EQ(names, (std::vector<std::string>{"Cheat", "Count", "Other", "Level", "Speed", "Go"}));
    EXPECT_EQ(DebugConsole::Options().Categories(), (std::vector<std::string>{"Tuning", "Counts"}));
}

TEST_F(DebugConsoleTest, PressingRunsActionsAndShowsValues) {
    EXPECT_TRUE(DebugConsole::Press("Go"));
    EXPECT_EQ(sample->presses, 1);
    log::ResetCounts();
    // Naming a value option without "=" succeeds and logs its value as one info line; the counts
    // are reset just above so that nothing earlier is included.
    EXPECT_TRUE(DebugConsole::Press("Count"));
    EXPECT_EQ(log::Count(log::Level::Info), 1);
    std::string error;
    EXPECT_FALSE(DebugConsole::Press("Nope", &error));
    EXPECT_EQ(error, "no debug option is named \"Nope\"");
    EXPECT_FALSE(DebugConsole::Press("go")) << "names are exact";
}

TEST_F(DebugConsoleTest, ValuesAreSetFromTextWithinTheirKindAndRange) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The cases run in order against one container, so a refused text must also leave the earlier
    // value alone: Level stays 7 after "-1" and Speed stays 2.5 after "11" and "nan". 99999999999
    // does not fit a 32-bit int, and Go is an action, which takes no value.
    const Case cases[] = {{"Count=-12", true},     {"Count=abc", false},  {"Count=1.5", false},     {"Count=99999999999", false},
                          {"Level=7", true},       {"Level=-1", false},   {"Speed=2.5", true},      {"Speed=11", false},
                          {"Speed=nan", false},    {"Cheat=true", true},  {"Cheat=maybe", false},   {"Go=1", false},
                          {"Missing=1", false},    {"Count= 5 ", true}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DebugConsole::Press(c.text, &error), c.ok) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    // The last case, "Count= 5 ", replaced the -12 set by the first, so blanks around a number are
    // accepted.
    EXPECT_EQ(sample->count, 5);
    EXPECT_EQ(sample->level, 7u);
    EXPECT_EQ(sample->speed, 2.5);
    EXPECT_TRUE(sample->cheat);
    // The panel's own edits are clamped rather than refused.
    DebugConsole::Options().Find("Speed")->SetClamped(50.0);
    EXPECT_EQ(sample->speed, 10.0);
    // A negative edit of an unsigned option must stop at 0 rather than wrap round to a huge value.
    DebugConsole::Options().Find("Level")->SetClamped(-3.0);
    EXPECT_EQ(sample->level, 0u);
}

// The action adds 20 containers while it is itself being run, so Press must not depend on registry
// storage staying put during the call. The total is sample, the Adder and the 20 new ones: 22.
TEST_F(DebugConsoleTest, AnActionMayChangeTheRegistryItRunsFrom) {
    struct Adder : OptionContainer {
        std::vector<Option> CreateOptions() override {
            return {Option::Action({"X", "Add More", 0}, [] {
                for (int i = 0; i < 20; ++i) DebugConsole::Options().AddOptionContainer(std::make_shared<Other>());
            })};
        }
    };
    DebugConsole::Options().AddOptionContainer(std::make_shared<Adder>());
    EXPECT_TRUE(DebugConsole::Press("Add More"));
    EXPECT_EQ(DebugConsole::Options().ContainerCount(), 22u);
}

TEST_F(DebugConsoleTest, ThePanelDrawsTheRegistry) {
    IMGUI_CHECKVERSION();
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800, 600);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // No renderer backend is present to build the font atlas, and ImGui needs it built before
    // NewFrame. The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // Several frames are drawn because ImGui may hide a new window on its first frame while it
    // measures the contents.
    for (int frame = 0; frame < 3; ++frame) {
        ImGui::NewFrame();
        DebugConsolePanel::Draw();
        ImGui::Render();
    }
    // The draw data belongs to the context, so it is read before the context is destroyed.
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
    ImGui::DestroyContext(ctx);
    // Drawing a button for Go must not count as pressing it.
    EXPECT_EQ(sample->presses, 0);
}

}  // namespace
}  // namespace ec::platform
