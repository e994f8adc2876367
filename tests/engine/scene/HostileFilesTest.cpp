// Files that are not what a loader expects in their place: a folder, a FIFO,
// a symlink loop, a huge file, a path holding NUL, a key given twice. Each is
// one error naming the file, like a file that does not parse, and never a
// hang or an abort.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/core/DataFile.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {
namespace fs = std::filesystem;

// A failure here can log more than one line, so the helper returns all errors in the order they
// were logged, where the data tests look for one.
class HostileFiles : public test::EngineFixture {
protected:
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& l : trace::Captured())
            if (l["kind"] == "log" && l["level"] == "error") out.push_back(l["message"]);
        return out;
    }
    static bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }
};

TEST_F(HostileFiles, AnUnreadableTemplateIsOneErrorNamingItAndTheSceneStillRefusesCleanly) {
    // Each case makes its odd file through a plain function pointer. The lambdas convert to it
    // because they capture nothing, so the path is all they can work with. Opening a FIFO for
    // reading normally waits for a writer, which is how a loader without the check would hang.
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
        const char* why;
    } cases[] = {
        {"a directory", [](const fs::path& f) { fs::create_directories(f); }, "it is a directory, not a file"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "it is a FIFO, not a file"},
        {"a symlink loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }, "Too many levels of symbolic links"},
        {"too large",
         [](const fs::path& f) {
             // Valid JSON apart from its size: the text around the x's adds 12 bytes to the limit,
             // so size is the sole reason to refuse it.
             std::ofstream out(f);
             out << "{\"name\": \"";
             out << std::string(kMaxDataFileBytes, 'x') << "\"}";
         },
         "is larger than 16 MiB, the limit of a data file"},
    };
    for (const Case& c : cases) {
        WriteAssetText("scenes/Test Scene A", R"({"objects": [{"name": "Holder", "children": [{"template": "Odd/Part"}]}]})");
        const fs::path file = assets / "Odd" / "Part.json";
        // Clears what an earlier case left, then makes the parent folder, since the maker creates
        // just the last part of the path.
        fs::remove_all(file);
        fs::create_directories(file.parent_path());
        c.make(file);
        trace::ClearCaptured();
        EXPECT_FALSE(SceneManager::LoadNow(0)) << c.name;
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 2u) << c.name;  // the file, then the include that needed it
        EXPECT_TRUE(Has(errors[0], file.string() + ": ") && Has(errors[0], c.why)) << c.name << ": " << errors[0];
        EXPECT_TRUE(Has(errors[1], "names a template that could not be read: 'Odd/Part'")) << errors[1];
        fs::remove_all(file);
    }
}

TEST_F(HostileFiles, AResourcePathHoldingNulIsRefusedNotReadAsItsFolder) {
    WriteAssetText("Odd/Part", R"({"name": "Part"})");
    trace::ClearCaptured();
    // The length is given so that the string keeps its NUL: eight letters and signs plus one.
    // System calls stop at a NUL, so the ".json" added after it would be lost and another path
    // opened.
    EXPECT_EQ(Resources::LoadJson(std::string("Odd/Part\0", 9)), nullptr);
    EXPECT_EQ(Resources::LoadJson(std::string("\0", 1)), nullptr);  // the assets folder itself, unchecked
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    // The NUL is written out as an escape, so the line in the log stays readable.
    EXPECT_TRUE(Has(errors[1], "\\u{0000}.json: cannot be read: its path holds a NUL character")) << errors[1];
}

TEST_F(HostileFiles, AnIncludeLeadingOutsideTheAssetsFolderIsRefusedNamingTheSceneFile) {
    WriteAssetText("Odd/Part", R"({"name": "Part"})");
    // Built by adding to the string, not with a path separator, so it is a sibling whose full name
    // begins with the assets folder's name. A check that merely compared the start of the text
    // would let it through.
    const fs::path outside = assets.string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "Part.json") << R"({"name": "Outside"})";
    // Three ways out: an absolute path, a climb to the sibling folder, and a path that starts in a
    // real folder and climbs past the top. The last names no existing file, yet is refused for
    // where it leads.
    for (const std::string& path : std::vector<std::string>{(outside / "Part").string(), "../" + outside.filename().string() + "/Part", "Odd/../../x"}) {
        WriteAssetText("scenes/Test Scene A", R"({"objects": [{"name": "Holder", "children": [{"template": ")" + path + R"("}]}]})");
        Resources::ClearCache();
        trace::ClearCaptured();
        EXPECT_FALSE(SceneManager::LoadNow(0)) << path;
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 2u) << path;
        EXPECT_TRUE(Has(errors[0], "'" + path + "': a resource path should lead inside the assets folder")) << errors[0];
        EXPECT_TRUE(Has(errors[1], Resources::FileOf("scenes/Test Scene A")) && Has(errors[1], "names a template that could not be read"))
            << errors[1];
        // Asking whether a resource exists follows the same rule as loading, and so does listing a
        // folder below.
        EXPECT_FALSE(Resources::Exists(path)) << path;
    }
    EXPECT_TRUE(Resources::ListFolder("../" + outside.filename().string()).empty());
    fs::remove_all(outside);
}

TEST(DataFile, ReadsAWholeRegularFileAndSaysWhyItCannot) {
    const fs::path dir = fs::temp_directory_path() / ("ec-datafile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "ok") << "0123456789";
    DataFileError error;
    // The limit itself is allowed: ten bytes pass with a limit of 10 and are refused with 9.
    EXPECT_EQ(ReadDataFile(dir / "ok", 10, error).value_or("?"), "0123456789");
    EXPECT_FALSE(ReadDataFile(dir / "ok", 9, error));
    EXPECT_EQ(error.why, "is larger than 9 bytes, the limit of a data file");
    EXPECT_FALSE(ReadDataFile(dir / "none", 10, error));
    EXPECT_TRUE(error.missing);
    // A link to nothing counts as a missing file, the same as a name that is not there.
    fs::create_symlink("none", dir / "dangling");
    EXPECT_FALSE(ReadDataFile(dir / "dangling", 10, error));
    EXPECT_TRUE(error.missing);
    fs::remove_all(dir);
}

TEST(JsonParse, AKeyGivenTwiceIsAnErrorNamingIt) {
    std::string error;
    // nlohmann's plain parser accepts this text and keeps one of the two values. Keys are compared
    // within one object, so the same key in two objects is fine.
    EXPECT_FALSE(ParseJson(R"({"name": "A", "children": [{"scale": [1, 1, 1], "scale": [2, 2, 2]}]})", error));
    EXPECT_EQ(error, "the key 'scale' appears twice in one object");
    EXPECT_TRUE(ParseJson(R"([{"scale": 1}, {"scale": 2}])", error));  // the same key in two objects
}

TEST(JsonParse, BuildsTheSameDocumentAsThePlainParser) {
    // Covers the kinds of value where a second parser could differ: signed, fractional and the
    // largest unsigned 64-bit numbers, an escaped letter, and empty objects and lists at several
    // depths.
    const std::string text = R"({"a": [1, -2, 3.5, 18446744073709551615, true, null, "s\u00e9", {"b": {}}, []], "c": {"d": [[]]}})";
    std::string error;
    const auto doc = ParseJson(text, error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(*doc, nlohmann::json::parse(text));
    // The third argument allows comments. On failure value_or gives a JSON null, which cannot
    // equal the expected object.
    EXPECT_EQ(ParseJson("/* a */ {\"x\": 1} // b", error, true).value_or(nullptr), nlohmann::json::parse("{\"x\": 1}"));
    EXPECT_FALSE(ParseJson("{\"x\": 1} trailing", error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

TEST(LogEscape, WhatATerminalWouldActOnIsWrittenAsEscapes) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain text, caf\xC3\xA9 \xE2\x9C\x93", "plain text, caf\xC3\xA9 \xE2\x9C\x93"},
        {"a\nb\tc", "a\nb\tc"},
        {std::string("nul\0here", 8), "nul\\u{0000}here"},
        {"\x1B[31mred", "\\u{001B}[31mred"},
        {"bad \xFF byte, cut \xC3", "bad \\xFF byte, cut \\xC3"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"evil\xE2\x80\xAEtxt.exe", "evil\\u{202E}txt.exe"},
        {"c1 \xC2\x9B", "c1 \\u{009B}"},
    };
    for (const Case& c : cases) EXPECT_EQ(log::Escaped(c.in), c.out);
}

}  // namespace
}  // namespace ec
