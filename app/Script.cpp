/*
 * Checks a script of timed actions and feeds it to the input and the application. LoadScript reads
 * the file, parses the text and hands the document to ParseScript, which stops at the first bad
 * entry, so the caller gets a whole script or one error line. The result is sorted by frame
 * because Play walks it with a cursor, `next`, that is kept in the Script and moves only forward.
 * Call Play with rising frame numbers.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <fmt/format.h>
#include "engine/main/Application.h"
#include "engine/core/DataFile.h"
#include "engine/core/JsonParse.h"

namespace ec::app {
namespace {

// Inclusive, and 64 bits wide so that an unsigned JSON number is compared without first being
// narrowed.
constexpr std::uint64_t kMaxScriptFinger = 9;

// The match is exact and case-sensitive; nullopt leaves it to the caller to quote the unknown word
// in its error.
std::optional<ScriptAction::Type> TypeOf(const std::string& s) {
    using T = ScriptAction::Type;
    if (s == "touch") return T::Touch;
    if (s == "pause") return T::Pause;
    if (s == "resume") return T::Resume;
    if (s == "focusLost") return T::FocusLost;
    if (s == "focusGained") return T::FocusGained;
    if (s == "quit") return T::Quit;
    return std::nullopt;
}

std::optional<TouchPhase> PhaseOf(const std::string& s) {
    if (s == "Began") return TouchPhase::Began;
    if (s == "Moved") return TouchPhase::Moved;
    if (s == "Stationary") return TouchPhase::Stationary;
    if (s == "Ended") return TouchPhase::Ended;
    if (s == "Canceled") return TouchPhase::Canceled;
    return std::nullopt;
}

}  // namespace

// A bare array is taken as well as an object with "actions". An empty list gives an empty script,
// and fields an action does not use are ignored, such as "finger" on a pause.
std::optional<Script> ParseScript(const nlohmann::json& doc, std::string& error) {
    const nlohmann::json* list = nullptr;
    if (doc.is_array()) list = &doc;
    else if (doc.is_object() && doc.contains("actions") && doc["actions"].is_array()) list = &doc["actions"];
    if (!list) {
        error = "the script should be an object with an \"actions\" array";
        return std::nullopt;
    }
    Script script;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        // Returns nullopt so that each check can report and leave in one statement. The index in
        // the message counts from 0.
        auto fail = [&](const char* field, const std::string& what) {
            error = fmt::format("script entry {}: field '{}' {}", i, field, what);
            return std::nullopt;
        };
        if (!e.is_object()) return fail("(entry)", "should be an object");
        ScriptAction a;
        // The order of the tests matters: indexing a const object by a missing key is undefined,
        // and get throws on a wrong type. 10.0 is rejected, since JSON reads it as a float.
        if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 0)
            return fail("frame", "should be a frame number (an integer >= 0)");
        a.frame = e["frame"].get<long long>();
        if (!e.contains("type") || !e["type"].is_string()) return fail("type", "should be one of touch, pause, resume, focusLost, focusGained, quit");
        auto t = TypeOf(e["type"].get<std::string>());
        if (!t) return fail("type", fmt::format("names an unknown action '{}'", e["type"].get<std::string>()));
        a.type = *t;
        if (a.type == ScriptAction::Type::Touch) {
            if (e.contains("finger")) {
                const auto& fj = e["finger"];
                // Checked in 64 bits: a larger id must not wrap into a small one.
                const bool inRange = fj.is_number_unsigned() ? fj.get<std::uint64_t>() <= kMaxScriptFinger
                                                             : fj.is_number_integer() && fj.get<std::int64_t>() >= 0 &&
                                                                   fj.get<std::int64_t>() <= static_cast<std::int64_t>(kMaxScriptFinger);
                // -1 takes the signed branch and fails at >= 0; 4294967297, which would wrap to 1
                // in 32 bits, fails at the upper limit; 2.0 is no integer and fails too.
                if (!inRange)
                    return fail("finger", fmt::format("should be a finger id (an integer from 0 to {})", kMaxScriptFinger));
                a.finger = static_cast<int>(fj.get<std::int64_t>());
            }
            if (!e.contains("phase") || !e["phase"].is_string()) return fail("phase", "should be one of Began, Moved, Stationary, Ended, Canceled");
            auto p = PhaseOf(e["phase"].get<std::string>());
            if (!p) return fail("phase", fmt::format("names an unknown phase '{}'", e["phase"].get<std::string>()));
            a.phase = *p;
            const bool px = e.contains("x") || e.contains("y");
            const bool fr = e.contains("fx") || e.contains("fy");
            // Equal flags mean that both kinds of position were given or neither. Canceled and
            // Stationary may go without one because Play uses no position for them.
            if (px == fr && a.phase != TouchPhase::Canceled && a.phase != TouchPhase::Stationary)
                return fail(px ? "fx" : "x", "give a position either in pixels (x, y) or in screen fractions (fx, fy)");
            const char* kx = fr ? "fx" : "x";
            const char* ky = fr ? "fy" : "y";
            if (px || fr) {
                // One coordinate is enough to choose the pair, so an entry with "x" alone gets
                // this far and is reported for its missing "y".
                if (!e.contains(kx) || !e[kx].is_number()) return fail(kx, "should be a number");
                if (!e.contains(ky) || !e[ky].is_number()) return fail(ky, "should be a number");
                a.position = {e[kx].get<float>(), e[ky].get<float>()};
                // Tested after the narrowing to float: 1e39 is finite as a double but too large
                // for a float.
                if (!std::isfinite(a.position.x)) return fail(kx, "should be a finite number");
                if (!std::isfinite(a.position.y)) return fail(ky, "should be a finite number");
                a.fractional = fr;
                // Only fractions have a range to check here; the screen's size is not known until
                // Play. If both are out of range, x is the one named.
                if (fr && (a.position.x < 0 || a.position.x > 1 || a.position.y < 0 || a.position.y > 1))
                    return fail(a.position.x < 0 || a.position.x > 1 ? kx : ky, "should be a fraction of the screen between 0 and 1");
            }
        }
        script.actions.push_back(a);
    }
    // Entries may stand in any order in the file. The sort must be stable so that a Began and an
    // Ended of the same frame keep their written order.
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
    DataFileError readError;
    const auto text = ReadDataFile(path, kMaxDataFileBytes, readError);
    if (!text) {
        error = "the script file " + path + " " + readError.why;
        return std::nullopt;
    }
    std::string why;
    auto doc = ParseJson(*text, why);
    if (!doc) {
        error = "the script file " + path + " is not valid JSON: " + why;
        return std::nullopt;
    }
    return ParseScript(*doc, error);
}

void Script::Play(long long frame, glm::ivec2 screen) {
    // With actions at frames 10, 10 and 12, Play(10) runs two, Play(11) none, and a jump to
    // Play(13) steps over the last without playing it. Testing for <= keeps such a late entry from
    // blocking those behind it.
    while (next < actions.size() && actions[next].frame <= frame) {
        const ScriptAction& a = actions[next++];
        if (a.frame < frame) continue;  // a frame already gone by
        // Scaled at play time, with the current screen: (0.5, 0.25) on 1080 x 1920 becomes (540,
        // 480).
        const glm::vec2 p = a.fractional ? a.position * glm::vec2(screen) : a.position;
        switch (a.type) {
            case ScriptAction::Type::Touch:
                switch (a.phase) {
                    case TouchPhase::Began: Input::FingerDown(a.finger, p); break;
                    case TouchPhase::Moved: Input::FingerMove(a.finger, p); break;
                    // Accepted in a script but sends nothing: a finger that is down stays where it
                    // is.
                    case TouchPhase::Stationary: break;
                    case TouchPhase::Ended: Input::FingerUp(a.finger, p); break;
                    case TouchPhase::Canceled: Input::FingerCancel(a.finger); break;
                }
                break;
            case ScriptAction::Type::Pause: Application::NotifyPause(true); break;
            case ScriptAction::Type::Resume: Application::NotifyPause(false); break;
            case ScriptAction::Type::FocusLost: Application::NotifyFocus(false); break;
            case ScriptAction::Type::FocusGained: Application::NotifyFocus(true); break;
            // Leaves only the switch, so later entries of the same frame are still played.
            case ScriptAction::Type::Quit: Application::Quit(); break;
        }
    }
}

}  // namespace ec::app
