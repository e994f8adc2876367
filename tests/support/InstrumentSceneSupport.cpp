/*
 * Loads a scene with the chosen instruments and a single level, then drives it to the point where
 * an instrument can be steered. LoadScene must come before PlayTurn, which looks the instrument up
 * under "Instruments" and runs frames until it is ready.
 */
#include "tests/support/InstrumentSceneSupport.h"

#include <memory>
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/instruments/IInstrumentMove.h"

namespace ec::game::test {

void InstrumentScene::LoadScene(const std::vector<std::string>& instruments, json elements) {
    // Starts as an explicit array so that an empty instrument list gives empty children rather
    // than null.
    json list = json::array();
    for (const std::string& name : instruments) list.push_back({{"template", "Ear/Instruments/" + name}});
    json doc = {{"name", "Instrument Test"},
                {"objects",
                 // Under a parent: a template included at the top level is not woken by the loader.
                 {{{"name", "Ear"}, {"children", {{{"template", "Ear/Ear Canal"}}}}},
                  {{"name", "Instruments"}, {"children", list}},
                  {{"name", "Instrument Activation"},
                   {"components", {{{"type", "ActivateInstrumentManager"}, {"instrumentsContainer", "Instruments"}}}}},
                  {{"name", "Levels"}, {"children", json::array({Level("Level 1", std::move(elements))})}},
                  {{"name", "Ear Levels"}, {"components", {{{"type", "EarLevelsController"}, {"levelsContainer", "Levels"}}}}},
                  {{"name", "Canvas"},
                   {"components", {{{"type", "Canvas"}, {"referenceResolution", {1080, 1920}}}}},
                   {"children", {{{"template", "Ear/Tweezer Panel"}}}}}}}};
    SceneLoader::LoadScene(std::make_shared<json>(std::move(doc)), "Instrument Test.json", TheWorld().ActiveScene());
}

// `instrument` is a name under "Instruments"; Find throws if there is none.
bool InstrumentScene::PlayTurn(const std::string& instrument) {
    Frames(1);
    fw::PubSubManager::Publish(game::EarCameraOnPositionEvent{});
    IInstrumentMove* move = Find("Instruments/" + instrument).GetComponent<IInstrumentMove>();
    // 300 frames are five seconds of engine time. The condition is checked before each frame and
    // once more after the last, so false means the instrument was still not ready by then.
    return FramesUntil([move] { return move->CanUpdate(); }, 300);
}

}  // namespace ec::game::test
