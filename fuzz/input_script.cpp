// Input scripts (--script): parsed as the program parses them, then played
// frame by frame into the engine's input, as a run would.
#include <string>
#include "app/Script.h"
#include "engine/core/JsonParse.h"
#include "engine/input/Input.h"
#include "fuzz/FuzzSupport.h"

using namespace ec;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine& engine = fuzz::Run();
    std::string error;
    auto doc = ParseJson(fuzz::Text(data, size), error);
    if (!doc) return 0;
    auto script = app::ParseScript(*doc, error);
    if (!script) return 0;
    // Only the frames that hold actions: a script may name frame 10^18.
    for (const auto& a : script->actions) {
        script->Play(a.frame, {1080, 1920});
        engine.Frame(1.0 / 60.0);
    }
    Input::CancelAllFingers();
    engine.Frame(1.0 / 60.0);
    return 0;
}
