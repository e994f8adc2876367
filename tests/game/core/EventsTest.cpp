// The catalog of event records, the game's and the framework's, and their
// trace lines: every record publishes under its own name with exactly its
// fields at their defaults, and field values take their trace form
// (enumerations by name, vectors as arrays, callables as a placeholder).
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/events/FrameworkEvents.h"
#include "game/core/events/EarEvents.h"
#include "game/core/events/RoomEvents.h"

namespace ec::game {
namespace {

using fw::EndlessGameEndEvent;
using fw::EndlessGameStartEvent;
using fw::ItemUnlockEvent;
using fw::ItemUpgradeEvent;
using fw::LevelCompleteEvent;
using fw::LevelSetEvent;
using fw::LevelStartEvent;
using fw::LevelUpEvent;
using fw::NonParameterizedAction;
using fw::PubSubManager;
using nlohmann::json;

// Captures trace lines in memory for the tests below. Run state and captured lines are cleared
// both before and after each test, because they are shared statics and would otherwise carry over
// into the next one.
class EventsTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        trace::ClearCaptured();
        trace::Capture(true);
    }
    void TearDown() override {
        trace::Capture(false);
        trace::ClearCaptured();
        RunState::Reset();
    }
    // Returns the newest captured line of kind "event", skipping lines of other kinds. With no
    // such line it returns a null json, whose "fields" entry equals none of the expected objects,
    // so the comparison fails.
    static json LastEventLine() {
        const auto& lines = trace::Captured();
        // The index is unsigned, so it is tested before it is decremented; the loop ends at 0
        // without wrapping and an empty capture skips it.
        for (auto i = lines.size(); i-- > 0;)
            if (lines[i].value("kind", "") == "event") return lines[i];
        return json();
    }
};

// One row of the catalog. The std::function hides the record's type, so that records of unrelated
// types fit into one vector.
struct CatalogCase {
    std::function<void()> publishDefault;
    std::string name;
    json fields;
};
// The record is created when the returned function runs, not when the table is built, so
// publishing happens inside the loop, after the capture has been cleared.
template <class T> std::function<void()> PublishDefault() {
    return [] { PubSubManager::Publish(T{}); };
}

TEST_F(EventsTraceTest, EveryRecordHasItsNameAndItsFieldsAtTheirDefaults) {
    const json zero3 = json::array({0.0, 0.0, 0.0});
    // Fields are compared as whole objects, so a field that is added, removed or renamed in a
    // record fails here until its row is changed too. The order of the fields doesn't matter. An
    // unset callable is null, and Level is a string in ItemUpgradeEvent but a number in the other
    // records.
    const std::vector<CatalogCase> cases = {
        {PublishDefault<CameraStartAnimationDoneEvent>(), "CameraStartAnimationDoneEvent", json::object()},
        {PublishDefault<FocusOnEarEvent>(), "FocusOnEarEvent", json::object()},
        {PublishDefault<OpenRoomScreenElementsEvent>(), "OpenRoomScreenElementsEvent", json::object()},
        {PublishDefault<PrepareNexCharacterEvent>(), "PrepareNexCharacterEvent", json::object()},
        {PublishDefault<SpawnCharacterEvent>(), "SpawnCharacterEvent", json::object()},
        {PublishDefault<EarCameraOnPositionEvent>(), "EarCameraOnPositionEvent", json::object()},
        {PublishDefault<ActivateNextInstrumentEvent>(), "ActivateNextInstrumentEvent", json::object()},
        {PublishDefault<UIInstrumentDoneEvent>(), "UIInstrumentDoneEvent", json::object()},
        {PublishDefault<ClearEarElementsCollectedEvent>(), "ClearEarElementsCollectedEvent", json::object()},
        {PublishDefault<EarElementIFocusEvent>(), "EarElementIFocusEvent",
         {{"EarElementType", "None"}, {"OnUpdateSkinMesh", nullptr}}},
        {PublishDefault<EarElementCollectedEvent>(), "EarElementCollectedEvent", {{"EarElementType", "None"}}},
        {PublishDefault<ShakeCameraEvent>(), "ShakeCameraEvent", {{"Duration", 0.0}, {"Strength", 0.0}}},
        {PublishDefault<SpawnVfxEvent>(), "SpawnVfxEvent",
         {{"VfxType", "None"}, {"SpawnPosition", zero3}, {"SpawnRotation", zero3}}},
        {PublishDefault<EarLevelDoneEvent>(), "EarLevelDoneEvent", json::object()},
        {PublishDefault<EarLevelFailedEvent>(), "EarLevelFailedEvent", json::object()},
        {PublishDefault<InstrumentCollectedEvent>(), "InstrumentCollectedEvent", {{"InstrumentType", "None"}}},
        {PublishDefault<LevelStartEvent>(), "LevelStartEvent", {{"Level", 0}}},
        {PublishDefault<LevelCompleteEvent>(), "LevelCompleteEvent", {{"Success", false}, {"Level", 0}}},
        {PublishDefault<ItemUnlockEvent>(), "ItemUnlockEvent", {{"ItemName", ""}, {"ItemType", ""}}},
        {PublishDefault<ItemUpgradeEvent>(), "ItemUpgradeEvent", {{"ItemName", ""}, {"ItemType", ""}, {"Level", ""}}},
        {PublishDefault<LevelUpEvent>(), "LevelUpEvent", {{"Level", 0}}},
        {PublishDefault<EndlessGameStartEvent>(), "EndlessGameStartEvent", json::object()},
        {PublishDefault<EndlessGameEndEvent>(), "EndlessGameEndEvent", {{"Score", 0}}},
        {PublishDefault<LevelSetEvent>(), "LevelSetEvent", {{"Level", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace::ClearCaptured();
        c.publishDefault();  // no listeners: the publish is still traced
        // Exactly one line, since the capture was cleared for this row; a second line would mean
        // that the publish traced something else as well. ASSERT ends the whole test, so later
        // rows aren't run after a failure here.
        ASSERT_EQ(trace::Captured().size(), 1u);
        const json line = LastEventLine();
        EXPECT_EQ(line["name"], c.name);
        EXPECT_EQ(line["fields"], c.fields);
        // Only the presence of frame and time is checked, as they describe the moment of
        // publishing and not the record.
        EXPECT_TRUE(line.contains("frame") && line.contains("time"));
    }
}

TEST_F(EventsTraceTest, FieldValuesTakeTheirTraceForm) {
    EarElementIFocusEvent focus;
    focus.EarElementType = EarElementType::Wax;
    // Any callable will do: a set one is traced as a fixed placeholder, in contrast to the null of
    // an unset one in the catalog.
    focus.OnUpdateSkinMesh = [](float) {};
    PubSubManager::Publish(focus);
    EXPECT_EQ(LastEventLine()["fields"], json({{"EarElementType", "Wax"}, {"OnUpdateSkinMesh", "<callable>"}}));

    SpawnVfxEvent vfx;
    vfx.VfxType = VfxType::PimpleHit;
    // 0.1f isn't exactly 0.1, and widened to double it would differ from the expected 0.1. The
    // match shows that vector components are shortened like single floats.
    vfx.SpawnPosition = {1.5f, -2.0f, 0.1f};
    vfx.SpawnRotation = {0.0f, 1.0f, 0.0f};
    PubSubManager::Publish(vfx);
    EXPECT_EQ(LastEventLine()["fields"], json({{"VfxType", "PimpleHit"},
                                               {"SpawnPosition", {1.5, -2.0, 0.1}},
                                               {"SpawnRotation", {0.0, 1.0, 0.0}}}));

    // Floats are written in their shortest form (0.3, not 0.30000001192092896).
    PubSubManager::Publish(ShakeCameraEvent{0.3f, 0.08f});
    EXPECT_EQ(LastEventLine()["fields"], json({{"Duration", 0.3}, {"Strength", 0.08}}));

    PubSubManager::Publish(LevelCompleteEvent{true, 12});
    EXPECT_EQ(LastEventLine()["fields"], json({{"Success", true}, {"Level", 12}}));

    // The level is passed as text and must stay a string in the trace; a number 3 would not
    // compare equal to "3".
    PubSubManager::Publish(ItemUpgradeEvent{"Hook", "Instrument", "3"});
    EXPECT_EQ(LastEventLine()["fields"], json({{"ItemName", "Hook"}, {"ItemType", "Instrument"}, {"Level", "3"}}));
}

// A record's line has to be written before its listeners are called. The relay publishes
// EarLevelDoneEvent while LevelCompleteEvent is still being delivered, so tracing after delivery
// would put the inner event first.
TEST_F(EventsTraceTest, NestedPublishesAreTracedInCallOrder) {
    auto relay = NonParameterizedAction::Lambda(this, [] { PubSubManager::Publish(EarLevelDoneEvent{}); });
    PubSubManager::RegisterListener<LevelCompleteEvent>(relay);
    PubSubManager::Publish(LevelCompleteEvent{true, 3});
    std::vector<std::string> names;
    for (const auto& line : trace::Captured()) names.push_back(line["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"LevelCompleteEvent", "EarLevelDoneEvent"}));
}

}  // namespace
}  // namespace ec::game
