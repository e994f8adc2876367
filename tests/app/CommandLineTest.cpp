// The program's command line, run as a real process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "app/Script.h"
#include "engine/audio/Wav.h"

namespace ec::app {
namespace {

// The code stays -1 unless the process exited by itself, so it matches none of the codes 0, 1 and
// 2 that the tests expect.
struct Result {
    int code = -1;
    std::string err;
};

// Runs the program through the shell, waits for it, and reads its error output back from a file.
// The arguments go in unquoted so that the shell splits them; a caller must quote a path that may
// hold spaces.
Result RunProgram(const std::string& args) {
    // One folder per test process: the runs share its data folder one after another, while
    // stderr.txt is truncated by each run's redirection.
    const auto dir = std::filesystem::temp_directory_path() / ("ec-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string errFile = (dir / "stderr.txt").string();
    const std::string cmd = std::string(EC_BINARY) + " --headless --data-dir '" + (dir / "data").string() + "' " + args +
                            " >/dev/null 2>'" + errFile + "'";
    const int status = std::system(cmd.c_str());
    Result r;
    // The value of system() is a wait status, not an exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS gives back the 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// A refused command line must end with code 2 and one line on stderr that names the option at
// fault, so that a calling script can tell it from a failed run, which ends with 1.
TEST(CommandLine, BadInputGivesExitCodeTwoAndOneLine) {
    // Entry 0 is valid and entry 1 has an unknown phase, which proves that the reported index
    // counts from 0 and points at the bad entry.
    const std::string script = (std::filesystem::temp_directory_path() / "ec-bad-script.json").string();
    std::ofstream(script) << R"({"actions": [{"frame": 1, "type": "touch", "phase": "Began", "fx": 0.5, "fy": 0.5},
                                             {"frame": 2, "type": "touch", "phase": "Pressed", "fx": 0.5, "fy": 0.5}]})";
    // Each pair holds the arguments and the text that the error line must contain. Some values sit
    // just past a limit: level 26 of 25, and seed 4294967296, which is 2^32 and would wrap to 0 in
    // 32 bits. In "--monkey 1 --bot win" it is the combination that is refused.
    const std::pair<std::string, std::string> cases[] = {
        {"--frames -3", "--frames"},
        {"--no-such-option", "no-such-option"},
        {"--screen 1080by1920", "--screen"},
        {"--bot lose", "--bot"},
        {"--start-level 26", "--start-level"},
        {"--monkey 1 --bot win", "--monkey"},
        {"--monkey banana", "--monkey"},
        // One rule for every number: finite, in range, whole for counts.
        {"--seconds nan", "--seconds"},
        {"--seconds inf", "--seconds"},
        {"--at -1 --screenshot x.png", "--at"},
        {"--frames 9999999999999999999999", "--frames"},
        {"--frames 1.5", "--frames"},
        {"--frames 0x10", "--frames"},
        {"--seed 4294967296", "--seed"},
        {"--levels 0 --bot win", "--levels"},
        {"--screen 99999x1920", "--screen"},
        {"--script " + script, "script entry 1: field 'phase'"},
    };
    for (const auto& [args, named] : cases) {
        const Result r = RunProgram(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_EQ(Lines(r.err), 1) << args << ": " << r.err;
        EXPECT_NE(r.err.find(named), std::string::npos) << args << ": " << r.err;
    }
}

TEST(CommandLine, AShortHeadlessRunEndsNormally) {
    // The accepted side of the number rules: 3e1 is a whole 30 and passes as a count, where 1.5
    // does not, and 4294967295 is the largest 32-bit seed.
    for (const char* args : {"--frames 30", "--frames 3e1", "--seconds 0.5", "--seed 4294967295 --frames 2"}) {
        const Result r = RunProgram(args);
        EXPECT_EQ(r.code, 0) << args << ": " << r.err;
    }
}

TEST(CommandLine, AudioOutWritesWhatTheRunSoundsLike) {
    // Four seconds of the Room: its ambience fading in with the scene, then the bot's tap on Play.
    const std::string file = (std::filesystem::temp_directory_path() / ("ec-mix-" + std::to_string(::getpid()) + ".wav")).string();
    const Result r = RunProgram("--seconds 4 --bot win --audio-out '" + file + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    const auto pcm = DecodeWav(bytes, error);
    // Removed before the assertion below, which would leave the test early and keep the file.
    std::filesystem::remove(file);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->channels, 2);
    // The length follows from the frame count: at a rate of 48000, 192000 frames make 4 seconds,
    // and 189600 to 194400 would pass.
    EXPECT_NEAR(static_cast<double>(pcm->Frames()) / pcm->sampleRate, 4.0, 0.05);
    // Samples are widened to int first, since the magnitude of -32768 does not fit in 16 bits. The
    // peak must end between 301 and 32766.
    int peak = 0;
    for (std::int16_t s : pcm->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 300) << "the Room is heard";
    EXPECT_LT(peak, 32767) << "and nothing clips";
}

TEST(CommandLine, ATraceThatCannotBeWrittenIsOneErrorAndExitCodeOne) {
    // On Linux /dev/full opens normally and fails each write with "no space left", so the error
    // can only come from writing the trace, not from opening it.
    const Result r = RunProgram("--frames 30 --trace /dev/full");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
}

TEST(Script, EntriesAreValidatedByIndexAndField) {
    // Each script is paired with the start of its expected error. The touch without a position
    // lacks both coordinates, and x is the one reported. In the bare list, entry 0 is a number
    // without fields, so the entry itself is named.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"actions": [{"type": "pause"}]})", "script entry 0: field 'frame'"},
        {R"({"actions": [{"frame": 3, "type": "jump"}]})", "script entry 0: field 'type'"},
        {R"({"actions": [{"frame": 3, "type": "touch", "phase": "Began"}]})", "script entry 0: field 'x'"},
        {R"({"actions": [{"frame": 3, "type": "touch", "phase": "Began", "fx": 2, "fy": 0.5}]})", "script entry 0: field 'fx'"},
        {R"({"actions": [{"frame": 3, "type": "touch", "finger": -1, "phase": "Began", "x": 1, "y": 1}]})", "script entry 0: field 'finger'"},
        {R"([1, 2])", "script entry 0: field '(entry)'"},
        // Ids that would wrap into a small one, and positions beyond a float.
        {R"({"actions": [{"frame": 3, "type": "touch", "finger": 4294967296, "phase": "Began", "x": 1, "y": 1}]})", "script entry 0: field 'finger'"},
        {R"({"actions": [{"frame": 3, "type": "touch", "finger": 10, "phase": "Began", "x": 1, "y": 1}]})", "script entry 0: field 'finger'"},
        {R"({"actions": [{"frame": 3, "type": "touch", "phase": "Began", "x": 1e300, "y": 1}]})", "script entry 0: field 'x'"},
    };
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(ParseScript(nlohmann::json::parse(text), error).has_value()) << text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the wording after the field name is free to change.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
    std::string error;
    // The later frame is listed first, so a parser that kept the given order would fail below.
    auto ok = ParseScript(nlohmann::json::parse(R"({"actions": [{"frame": 9, "type": "quit"},
        {"frame": 2, "type": "touch", "finger": 1, "phase": "Moved", "x": 10, "y": 20}]})"), error);
    ASSERT_TRUE(ok.has_value()) << error;
    ASSERT_EQ(ok->actions.size(), 2u);
    EXPECT_EQ(ok->actions[0].frame, 2);  // sorted by frame
}

}  // namespace
}  // namespace ec::app
