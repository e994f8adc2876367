// Opening links: only http(s) links reach the program, as one argument and
// without a shell (shell syntax in a link stays text); everything else is
// refused with one error line; a missing program is one error, not a crash.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "platform/system/OpenUrl.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace ec::platform {
namespace {

// A stand-in for xdg-open that writes its arguments, one per line.
class OpenUrlTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        record = dir.path / "args.txt";
        const auto script = dir.path / "fake-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (dir.path / "partial").string() << "'\nmv '"
                              << (dir.path / "partial").string() << "' '" << record.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        SetUrlOpenerProgram(script.string());
    }
    // What the program received, waiting for it to run.
    std::string Received() {
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(record);
        return text;
    }
    testing_support::TempFolder dir;
    std::filesystem::path record;
};

TEST_F(OpenUrlTest, AnHttpsLinkReachesTheProgramAsOneArgument) {
    const std::string link = "https://example.com/app?id=1&x=$(touch${IFS}/tmp/ec-pwned);id|sh`id`&y='q'\"";
    ASSERT_TRUE(OpenUrl(link));
    EXPECT_EQ(Received(), "1\n" + link + "\n");
    EXPECT_FALSE(std::filesystem::exists("/tmp/ec-pwned"));
    ASSERT_TRUE(OpenUrl("HTTP://example.com"));
    EXPECT_EQ(Received(), "1\nHTTP://example.com\n");
}

TEST_F(OpenUrlTest, EverythingElseIsRefusedWithOneErrorLine) {
    const char* refused[] = {"", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "ftp://example.com",
                             "https://", "https:///path", "http:example.com", "--help", "https://exa mple.com",
                             "https://example.com/\nsecond", "market://details?id=x", " https://example.com",
                             // user-info, and the backslash that makes two readings of one link
                             "https://evil\\@good.example", "https://user:pw@good.example/", "https://good.example@evil.example",
                             "https://evil.example\\good.example",
                             // a right-to-left override, a zero-width joiner, invalid and overlong UTF-8
                             "https://example.com/\u202Egnp.exe", "https://exa\u200Dmple.com", "https://example.com/\xff",
                             "https://example.com/\xc0\xaf", "https://example.com/\xe2\x80"};
    // A program that cannot be started: trying would be a second error, at once,
    // so no start is proved without waiting for one.
    SetUrlOpenerProgram((dir.path / "no-such-opener").string());
    for (const char* url : refused) {
        log::ResetCounts();
        EXPECT_FALSE(OpenUrl(url)) << url;
        EXPECT_EQ(log::Count(log::Level::Error), 1) << url;
    }
    for (const auto& l : trace::Captured())
        EXPECT_EQ(l.value("message", "").find("cannot start"), std::string::npos) << "started: " << l;
    // The log never carries the refused characters raw.
    for (const auto& l : trace::Captured()) {
        const std::string message = l.value("message", "");
        for (char c : message) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << message;
    }
}

TEST_F(OpenUrlTest, AWellFormedUnicodeLinkOpens) {
    const std::string link = "https://example.com/caf\u00E9?q=\u65E5\u672C";
    ASSERT_TRUE(OpenUrl(link));
    EXPECT_EQ(Received(), "1\n" + link + "\n");
}

TEST_F(OpenUrlTest, TheProgramInheritsNeitherTheLogNorTheTrace) {
    log::OpenFile(dir.path / "game.log");
    ASSERT_TRUE(trace::Open(dir.path / "trace.jsonl"));
    const auto script = dir.path / "list-fds";
    std::ofstream(script) << "#!/bin/sh\nls -l /proc/$$/fd > '" << (dir.path / "partial").string() << "'\nmv '"
                          << (dir.path / "partial").string() << "' '" << record.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    SetUrlOpenerProgram(script.string());
    ASSERT_TRUE(OpenUrl("https://example.com"));
    const std::string fds = Received();
    trace::Close();
    EXPECT_NE(fds.find("/dev/null"), std::string::npos) << fds;  // the listing worked
    EXPECT_EQ(fds.find("game.log"), std::string::npos) << fds;
    EXPECT_EQ(fds.find("trace.jsonl"), std::string::npos) << fds;
}

TEST_F(OpenUrlTest, AMissingProgramIsOneError) {
    SetUrlOpenerProgram((dir.path / "no-such-program").string());
    log::ResetCounts();
    EXPECT_FALSE(OpenUrl("https://example.com"));
    EXPECT_EQ(log::Count(log::Level::Error), 1);
}

}  // namespace
}  // namespace ec::platform
