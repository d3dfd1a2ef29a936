/*
 * Exercises the analytics writer, the browser opener, the recording test doubles and the desktop
 * fallback services against real files, pipes and processes in a temporary folder. Analytics tests
 * write events, then read the file back as JSON lines to check numbering, rotation and recovery.
 * Service tests go through the one shared Services instance, so a test that depends on particular
 * services installs them before calling Services::Get(). Failures are observed through return
 * values and through a LogCapture that must exist before the call whose message it checks.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/log_capture.h"
#include "platform/services/services.h"
#include "temp_dir.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using nlohmann::json;

// Returns one parsed object per line, oldest first, and an empty vector for an empty file. The
// newline that ends the last line adds no extra entry, but a blank or half-written line makes the
// parse throw and so fails the calling test.
std::vector<json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<json> events;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));  // throws if not JSON
    return events;
}

TEST(FileAnalyticsTest, WritesOneJsonObjectPerEvent) {
    TempDir dir;
    // Has to come before the writer is built: with no path given, FileAnalytics puts
    // analytics.jsonl in the data folder. The test does not create "data" itself.
    DataFolder::SetPath(dir / "data");
    {
        FileAnalytics analytics;
        analytics.Initialize();
        analytics.Initialize();  // repeated start-up calls count once
        analytics.ProgressionEvent(ProgressionStatus::Start, "3");
        analytics.DesignEvent("Rewarded:Displayed:\"Triple\"\n");
        analytics.AdEvent(AdAction::Show, AdType::RewardedVideo, "Mediation", "unit-1");
        // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump throws on such text by
        // default. The event must still arrive as a parseable line; how the byte is replaced is
        // left open, so only the type is checked below.
        analytics.DesignEvent("bad \xff utf-8");
    }
    const auto file = dir / "data/analytics.jsonl";
    auto events = ReadJsonLines(file);
    // Six calls were made, but the two Initialize calls yield one event: 1 + 1 progression + 2
    // design + 1 ad = 5.
    ASSERT_EQ(events.size(), 5u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["seq"], i + 1);
        EXPECT_TRUE(events[i]["time"].is_number_integer());
    }
    EXPECT_EQ(events[0]["type"], "initialize");
    EXPECT_EQ(events[1]["type"], "progression");
    EXPECT_EQ(events[1]["status"], "Start");
    EXPECT_EQ(events[1]["id"], "3");
    EXPECT_EQ(events[2]["type"], "design");
    EXPECT_EQ(events[2]["id"], "Rewarded:Displayed:\"Triple\"\n");
    // Comparing the whole object also catches unexpected extra keys. The time cannot be predicted,
    // so it is copied from the event itself.
    EXPECT_EQ(events[3], (json{{"seq", 4}, {"time", events[3]["time"]}, {"type", "ad"}, {"action", "Show"},
                               {"adType", "RewardedVideo"}, {"network", "Mediation"}, {"placement", "unit-1"}}));
    EXPECT_EQ(events[4]["type"], "design");

    // A later run appends to the same file.
    FileAnalytics(file).ProgressionEvent(ProgressionStatus::Fail, "4");
    events = ReadJsonLines(file);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[5]["status"], "Fail");
}

// The file would otherwise grow without bound over a long-lived save (13 MB
// in the crash test's runs).
TEST(FileAnalyticsTest, RotatesBetweenWholeLinesKeepingTheNewest) {
    TempDir dir;
    const auto file = dir / "analytics.jsonl";
    const auto numbered = [&](int n) { return dir / ("analytics." + std::to_string(n) + ".jsonl"); };
    {
        // At most 300 bytes a file and two numbered files beside the current one. Number 1 is the
        // newest of the rotated files, and the highest number is the oldest.
        FileAnalytics analytics(file, {300, 2});
        for (int i = 0; i < 40; ++i) analytics.DesignEvent("event " + std::to_string(i));
        analytics.DesignEvent(std::string(1000, 'x'));  // longer than the limit: a file of its own
        analytics.DesignEvent("after");
    }
    EXPECT_FALSE(std::filesystem::exists(numbered(3)));
    std::vector<json> events;
    // Oldest file first, so the collected events come out in the order they were written.
    for (const auto& f : {numbered(2), numbered(1), file}) {
        ASSERT_TRUE(std::filesystem::exists(f)) << f;
        const std::string text = ReadFile(f);
        EXPECT_EQ(text.back(), '\n') << f;
        // Only the oversized event contains an 'x', so its file alone is exempt from the size
        // limit.
        if (text.find('x') == std::string::npos) EXPECT_LE(text.size(), 300u) << f;
        for (const json& e : ReadJsonLines(f)) events.push_back(e);  // whole lines only
    }
    ASSERT_GE(events.size(), 3u);
    // 40 small events, the long one and "after" make 42; numbering runs on across rotations.
    EXPECT_EQ(events.back()["seq"], 42);
    EXPECT_EQ(events.back()["id"], "after");
    EXPECT_EQ(events[events.size() - 2]["id"], std::string(1000, 'x'));
    // A step of exactly one shows that no event was lost or doubled at a file boundary. The first
    // number is not checked, because the oldest events have been dropped by then.
    for (size_t i = 1; i < events.size(); ++i) EXPECT_EQ(events[i]["seq"], events[i - 1]["seq"].get<int>() + 1);

    // A later run carries on from the size it finds.
    {
        FileAnalytics later(file, {300, 2});
        later.DesignEvent("next run");
        // The long event had filled a file of its own, so the current file held just "after"
        // before this line was added.
        EXPECT_EQ(ReadJsonLines(file).size(), 2u);
        for (int i = 0; i < 5; ++i) later.DesignEvent("more");
    }
    // The five extra events cause one more rotation: the file starting with "after" becomes number
    // 1, the long event's file moves from 1 to 2, and the former number 2 is dropped.
    EXPECT_EQ(ReadJsonLines(numbered(1)).front()["id"], "after");
    EXPECT_EQ(ReadJsonLines(numbered(2)).front()["id"], std::string(1000, 'x'));
}

TEST(FileAnalyticsTest, RotatesAtTheLogsLimitsByDefault) {
    const Log::Rotation defaults;
    EXPECT_EQ(defaults.maxBytes, 1024u * 1024u);
    EXPECT_EQ(defaults.keep, 3u);
    TempDir dir;
    const auto file = dir / "analytics.jsonl";
    // 1,048,566 spaces and a newline make 1,048,567 bytes, 9 below the limit, so any event line
    // overflows it. The closing newline makes the content count as a complete line.
    WriteFile(file, std::string(1024 * 1024 - 10, ' ') + "\n");  // a file just under the limit
    FileAnalytics(file).DesignEvent("over");
    EXPECT_EQ(ReadJsonLines(file).size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(dir / "analytics.1.jsonl"), 1024u * 1024u - 9);
}

TEST(DesktopBrowserTest, OpensOnlyWebUrls) {
    // The standard "true" command ignores its arguments and succeeds, so accepted urls open no
    // real browser.
    DesktopBrowser browser("true");
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "https://",
                            "http:///path", "example.com", "https://example.com/a b", "https://example.com/\n-x",
                            "-https://example.com", "file://relative/page.html", "file:///etc/shadow.html\n-x", "file:///.html"}) {
        SCOPED_TRACE(url);
        // A fresh capture for each url, so a refusal logged for an earlier one cannot satisfy this
        // check.
        LogCapture log;
        EXPECT_FALSE(browser.OpenUrl(url));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    }
    EXPECT_TRUE(browser.OpenUrl("https://example.com/privacy"));
    EXPECT_TRUE(browser.OpenUrl("HTTP://example.com"));
    EXPECT_TRUE(browser.OpenUrl("file:///opt/quizstudio/docs/privacy.html")) << "a page shipped with the game";

    LogCapture log;
    // A failed launch has to reach the caller as false, with the opener's path in the log.
    EXPECT_FALSE(DesktopBrowser("/nonexistent/opener").OpenUrl("https://example.com"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/opener"));
}

// The opener gets the url as its one argument, untouched by any shell. The
// stand-in opener reports through a named pipe, so the test waits for it
// without timing anything.
TEST(DesktopBrowserTest, PassesTheUrlAsOneArgument) {
    TempDir dir;
    const auto fifo = dir / "report";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto opener = dir / "opener";
    // The script reports its argument count and first argument. Opening the pipe blocks until the
    // other end is opened too, which is what makes ReadFile below wait for it.
    WriteFile(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + fifo.string() + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    // Full of characters a shell would act on. ${IFS} stands in for a space, since a url with a
    // literal space is refused before the opener runs.
    const std::string url = "https://example.com/?q=$(touch${IFS}pwned);x=`id`&y='\"";
    ASSERT_TRUE(DesktopBrowser(opener.string()).OpenUrl(url));
    EXPECT_EQ(ReadFile(fifo), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(RecordingDoublesTest, RecordCallsAndFireNotifications) {
    // The returned struct holds plain pointers to the doubles, while the installed Services owns
    // them. Calls go in through services, and doubles plays the platform's side.
    RecordingServices doubles = Services::UseRecordingDoubles();
    Services& services = Services::Get();
    ASSERT_EQ(services.adMediation.get(), doubles.adMediation);

    // Ad mediation: calls in order, notifications with their arguments.
    std::vector<std::string> heard;
    EXPECT_FALSE(doubles.adMediation->FireStarted(ConsentApplies::Applies));  // not started yet
    services.adMediation->SetSdkKey("key");
    services.adMediation->Initialize([&](ConsentApplies c) { heard.push_back("started " + std::string(ToString(c))); });
    AdMediation::Listener listener;
    listener.onLoadFailed = [&](const std::string& unit, int code) {
        heard.push_back("load failed " + unit + " " + std::to_string(code));
    };
    listener.onRewardReceived = [&](const std::string& unit, const std::string& label, int amount) {
        heard.push_back("reward " + unit + " " + label + " " + std::to_string(amount));
    };
    services.adMediation->SetRewardedListener(listener);
    EXPECT_TRUE(doubles.adMediation->FireStarted(ConsentApplies::Applies));
    services.adMediation->LoadRewardedAd("unit-1");
    // Only the code is passed in; the double supplies "unit-1" itself from the earlier calls.
    EXPECT_TRUE(doubles.adMediation->FireLoadFailed(204));
    EXPECT_FALSE(services.adMediation->IsRewardedAdReady("unit-1"));
    doubles.adMediation->ready = true;
    EXPECT_TRUE(services.adMediation->IsRewardedAdReady("unit-1"));
    services.adMediation->ShowRewardedAd("unit-1");
    EXPECT_FALSE(doubles.adMediation->FireHidden());  // no handler set for it
    EXPECT_TRUE(doubles.adMediation->FireRewardReceived("coins", 5));
    EXPECT_THAT(heard, ElementsAre("started Applies", "load failed unit-1 204", "reward unit-1 coins 5"));
    // Queries are recorded as well, hence two IsRewardedAdReady entries. Fire calls and setting
    // ready leave no entry.
    EXPECT_THAT(doubles.adMediation->calls,
                ElementsAre("SetSdkKey(key)", "Initialize()", "SetRewardedListener()", "LoadRewardedAd(unit-1)",
                            "IsRewardedAdReady(unit-1)", "IsRewardedAdReady(unit-1)", "ShowRewardedAd(unit-1)"));

    // Social: completion and shown/hidden callbacks.
    std::vector<std::string> social;
    // The callback takes no result and asks the service instead, so the double must update its
    // state before calling it.
    services.social->Initialize([&] { social.push_back(Services::Get().social->IsInitialized() ? "ready" : "failed"); },
                                [&](bool shown) { social.push_back(shown ? "shown" : "hidden"); });
    EXPECT_TRUE(doubles.social->FireInitialized(false));
    EXPECT_TRUE(doubles.social->FireInitialized());
    EXPECT_TRUE(doubles.social->FireGameShown(false));
    EXPECT_THAT(social, ElementsAre("failed", "ready", "hidden"));

    // Web: requests wait for the test's answer unless one is preset.
    std::vector<std::string> answers;
    auto done = [&](bool ok, std::string body) { answers.push_back((ok ? "ok " : "error ") + body); };
    services.web->Get("https://geo.example/json", done);
    EXPECT_THAT(answers, ::testing::IsEmpty());
    EXPECT_TRUE(doubles.web->Complete(true, "{}"));
    // The one waiting request was already answered, so there is nothing left to complete.
    EXPECT_FALSE(doubles.web->Complete(true, "{}"));
    doubles.web->answer = RecordingWebClient::Answer{false, "timeout"};
    services.web->Get("https://geo.example/json", done);
    EXPECT_THAT(answers, ElementsAre("ok {}", "error timeout"));
    EXPECT_EQ(doubles.web->requests.size(), 2u);
}

TEST(ServicesTest, EmptySlotsGetDesktopServicesThatKeepSecrets) {
    TempDir dir;
    DataFolder::SetPath(dir.path());
    auto analytics = std::make_unique<RecordingAnalytics>();
    // Taken before the move, as the unique_ptr is empty afterwards; it later proves that Install
    // kept the supplied service.
    RecordingAnalytics* recording = analytics.get();
    Services partial;
    partial.analytics = std::move(analytics);
    Services::Install(std::move(partial));
    Services& services = Services::Get();
    EXPECT_EQ(services.analytics.get(), recording);

    LogCapture log;
    services.haptics->Play(HapticType::Selection);
    services.adMediation->LoadRewardedAd("unit");
    services.adMediation->LoadRewardedAd("unit");
    EXPECT_FALSE(services.adMediation->IsRewardedAdReady("unit"));
    services.attribution->Start({"tok3n", AttributionEnvironment::Sandbox, AttributionLogLevel::Debug,
                                 {19, 1234567, 7654321, 555001, 909090}});
    EXPECT_FALSE(services.screenCapture->Capture(dir / "shot.png", 2));
    bool answered = false;
    // Becomes true only if the callback runs with ok false before Get returns.
    services.web->Get("https://example.com", [&](bool ok, std::string) { answered = !ok; });
    EXPECT_TRUE(answered);

    EXPECT_TRUE(log.Contains(LogLevel::Info, "Haptic: Selection"));
    // Two loads were requested, but the notice is logged once.
    EXPECT_EQ(log.Count("unavailable offline"), 1);
    EXPECT_TRUE(log.Contains("Sandbox"));
    EXPECT_TRUE(log.Contains("screen capture unavailable"));
    for (const char* secret : {"tok3n", "1234567", "7654321", "555001", "909090"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(FileAnalyticsTest, ALineCutShortByAKillIsRemovedBeforeTheNextEvent) {
    TempDir dir;
    WriteFile(dir / "analytics.jsonl", "{\"seq\":1}\n{\"seq\":2,\"ty");
    {
        FileAnalytics analytics(dir / "analytics.jsonl");
        analytics.DesignEvent("x");
    }
    const std::string text = ReadFile(dir / "analytics.jsonl");
    // The intact first line with its newline is 10 characters; the eleventh is the brace that
    // opens the new event.
    EXPECT_EQ(text.substr(0, 11), "{\"seq\":1}\n{");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    // Had the fragment stayed, the new event's brace would directly follow its "ty.
    EXPECT_EQ(text.find("\"ty{"), std::string::npos);
}

// Events are never appended through a link nor into a FIFO at the file's name.
TEST(FileAnalyticsTest, ALinkOrFifoAtTheFilesNameGetsNoEvents) {
    TempDir dir;
    WriteFile(dir / "outside", "secret");
    std::filesystem::create_symlink(dir / "outside", dir / "analytics.jsonl");
    // Nobody reads this pipe, so a plain blocking open for writing would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo.jsonl").c_str(), 0644), 0);
    for (const char* name : {"analytics.jsonl", "fifo.jsonl"}) {
        LogCapture log;
        FileAnalytics analytics(dir / name);
        analytics.DesignEvent("x");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "events are dropped")) << name;
    }
    EXPECT_EQ(ReadFile(dir / "outside"), "secret");
}

}  // namespace
}  // namespace engine
