/*
 * Publishes game events and reads the captured trace to check what the AppMetrica and Facebook
 * managers send for them. The main fixture starts the behaviours holder, then the event hub, then
 * both managers, so the subscribers exist before a test publishes. Its helpers filter the trace by
 * service, strip the fields that change between runs and leave reports that can be compared as
 * exact text. Further tests follow app activation through pause and resume, and check that
 * credentials taken from the environment never appear in a trace line.
 */
#include <gtest/gtest.h>
#include "engine/main/Application.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/PubSubManager.h"
#include "framework/services/analytics/AppMetricaManager.h"
#include "framework/services/analytics/FacebookManager.h"
#include "platform/analytics/AppMetricaSdk.h"
#include "platform/analytics/FacebookSdk.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {
using platform::AppMetricaSdk;
using platform::FacebookSdk;

class Analytics : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FenworkCore::CreateManagersBehavioursHolder();
        PubSubManager::Initialize();
        AppMetricaManager::Initialize();
        FacebookManager::Initialize();
    }
    // What a service was given, as the trace shows it (nothing stays in memory).
    static std::vector<nlohmann::ordered_json> Reports(const std::string& service) {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& l : trace::Captured()) {
            // The defaults let lines without a kind or service fall through as non-matching
            // instead of throwing.
            if (l.value("kind", "") != "analytics" || l.value("service", "") != service) continue;
            // Works on a copy, so the captured trace stays whole for the next call. A plain json
            // object also sorts its keys, which gives the later text comparisons a fixed order.
            nlohmann::json line = l;
            // Frame and time differ between runs, and kind and service are already known from the
            // filter, so none of them belongs in an expected string.
            for (const char* k : {"frame", "time", "kind", "service"}) line.erase(k);
            // Parsing the sorted text into ordered_json keeps that alphabetical order, for example
            // "level" before "result", whatever order the sender used.
            out.push_back(nlohmann::ordered_json::parse(line.dump()));
        }
        return out;
    }
    // Keeps only reports that carry a name, so operations without one do not shift the sizes and
    // indexes the tests rely on.
    static std::vector<nlohmann::ordered_json> Named(const std::string& service) {
        std::vector<nlohmann::ordered_json> out;
        for (auto& l : Reports(service))
            if (l.contains("name")) out.push_back(l);
        return out;
    }
    static int Ops(const std::string& service, const std::string& op) {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of reports with this operation;
        // reports without an op count as 0.
        for (auto& l : Reports(service)) n += l.value("op", "") == op;
        return n;
    }
};

TEST_F(Analytics, LevelResultsReachBothServicesWithTypedParameters) {
    PubSubManager::Publish(LevelCompleteEvent{false, 7});
    PubSubManager::Publish(LevelCompleteEvent{true, 8});
    auto am = Named("AppMetrica");
    ASSERT_EQ(am.size(), 2u);
    // Comparing whole dumps checks types as well as values: 7 has to be a number here, since a
    // text level would appear in quotes.
    EXPECT_EQ(am[0].dump(), R"({"name":"level_finish","params":{"level":7,"result":"lose"}})");
    EXPECT_EQ(am[1].dump(), R"({"name":"level_finish","params":{"level":8,"result":"win"}})");
    EXPECT_EQ(AppMetricaSdk::Instance().Buffered(), 0u);  // flushed at once
    auto fb = Named("Facebook");
    ASSERT_EQ(fb.size(), 2u);
    EXPECT_EQ(fb[0].dump(),
              R"({"name":"fb_mobile_level_achieved","params":{"fb_content_id":"Level Achieved","fb_level":7,"fb_success":false}})");
}

TEST_F(Analytics, StartGoesToAppMetricaOnlyAndUpgradesCarryTextLevels) {
    // Four different events go out, but each service may end with just one named report, so the
    // size checks also prove that the other events were not forwarded there.
    PubSubManager::Publish(LevelStartEvent{1});
    PubSubManager::Publish(ItemUpgradeEvent{"Brush", "Instrument", "3"});
    PubSubManager::Publish(LevelUpEvent{2});
    PubSubManager::Publish(EndlessGameEndEvent{5});
    auto am = Named("AppMetrica");
    ASSERT_EQ(am.size(), 1u);
    EXPECT_EQ(am[0].dump(), R"({"name":"level_start","params":{"level":1}})");
    auto fb = Named("Facebook");
    ASSERT_EQ(fb.size(), 1u);
    // The upgrade level was published as the text "3" and must stay text, unlike the numeric
    // fb_level of a completed level.
    EXPECT_TRUE(fb[0]["params"]["fb_level"].is_string());
    EXPECT_FALSE(fb[0].contains("valueToSum"));
}

TEST_F(Analytics, ActivationAtLaunchAndOnEveryResumeButNotWhileInitializing) {
    const std::string fb = "Facebook";
    // Initialize alone activates nothing, because the SDK only becomes ready on a later frame.
    EXPECT_EQ(Ops(fb, "activateApp"), 0);
    Application::NotifyPause(true);
    Application::NotifyPause(false);  // still initializing: dropped
    Frames(5);
    EXPECT_EQ(Ops(fb, "init"), 1);
    // One activation and not two: the launch counts, while the resume sent during initialization
    // was not queued for later.
    EXPECT_EQ(Ops(fb, "activateApp"), 1);
    Application::NotifyPause(true);
    // Going to the background reports nothing; only the return adds an activation.
    EXPECT_EQ(Ops(fb, "activateApp"), 1);
    Application::NotifyPause(false);
    EXPECT_EQ(Ops(fb, "activateApp"), 2);
    EXPECT_EQ(Ops(fb, "init"), 1);
}

class AnalyticsSecrets : public test::EngineFixture {
protected:
    // The variables are set before the base setup so they are in place before any service starts,
    // and the last argument replaces values the machine may already have.
    void SetUp() override {
        ::setenv("EAR_CLINIC_APPMETRICA_API_KEY", "secret-key-123", 1);
        ::setenv("EAR_CLINIC_FACEBOOK_CLIENT_TOKEN", "secret-token-456", 1);
        EngineFixture::SetUp();
    }
    // Removes the variables again so that later tests in the same process start without them.
    void TearDown() override {
        ::unsetenv("EAR_CLINIC_APPMETRICA_API_KEY");
        ::unsetenv("EAR_CLINIC_FACEBOOK_CLIENT_TOKEN");
        EngineFixture::TearDown();
    }
};

TEST_F(AnalyticsSecrets, CredentialsComeFromTheEnvironmentAndNeverReachReportsOrTrace) {
    FenworkCore::CreateManagersBehavioursHolder();
    PubSubManager::Initialize();
    AppMetricaManager::Initialize();
    FacebookManager::Initialize();
    Frames(5);
    PubSubManager::Publish(LevelCompleteEvent{true, 2});
    // Without this check the searches below could pass simply because the key was never read.
    EXPECT_TRUE(AppMetricaSdk::Instance().HasApiKey());
    // Walks every captured line, not just the analytics ones, so a credential logged by another
    // part would be found too.
    for (auto& l : trace::Captured()) {
        EXPECT_EQ(l.dump().find("secret-key-123"), std::string::npos);
        EXPECT_EQ(l.dump().find("secret-token-456"), std::string::npos);
    }
}

}  // namespace
}  // namespace ec::fw
