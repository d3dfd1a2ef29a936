#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "local_http_server.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/services/curl_web_client.h"
#include "platform/services/services.h"
#include "services/match_remote_config.h"
#include "../platform/temp_dir.h"

namespace {

using engine::CurlWebClient;

// Polls the client until its answers arrived (real requests take real time).
bool PollUntilDone(CurlWebClient& web, int limitMs = 5000) {
    // Counts only the sleeping time, so the limit is approximate. A client with nothing pending
    // returns true at once, so a request must already be under way.
    for (int waited = 0; waited < limitMs; waited += 5) {
        web.Poll();
        if (web.pending() == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class WebFixture : public ::testing::Test {
public:
    LocalHttpServer server;
    TempDir dir;
    void SetUp() override {
        server.Serve("/good", {200, R"({"nbQuestions": 7})"});
        server.Serve("/broken", {200, R"({"nbQuestions": )"});
        server.Serve("/range", {200, R"({"nbQuestions": 500})"});
        server.Serve("/text", {200, R"({"nbQuestions": "7"})"});
        server.Serve("/slow", {200, R"({"nbQuestions": 9})", 2000});
        server.Serve("/big", {200, std::string(4096, 'x')});
        server.Serve("/nul", {200, std::string("{\"nbQuestions\": 7}\0garbage", 27)});
        // Redirects: to another host, and to the same one without https.
        server.Serve("/elsewhere", {302, "", 0, "http://127.0.0.2:" + std::to_string(server.port()) + "/good"});
        server.Serve("/plain", {302, "", 0, "/good"});
        server.Start();
        engine::DataFolder::SetPath(dir.path());
        MatchRemoteConfig::ResetForTests();
    }
    void TearDown() override { MatchRemoteConfig::ResetForTests(); }
};

TEST_F(WebFixture, ClientDeliversAnswersAndErrorsOnlyFromPoll) {
    engine::WebClientSettings s;
    s.timeoutMs = 300;
    s.maxResponseBytes = 1024;
    CurlWebClient web(s);
    struct Got {
        bool ok;
        std::string body;
    };
    std::map<std::string, Got> got;
    const auto mainThread = std::this_thread::get_id();
    // /missing has no route and gets the server's 404. The callback copies path, because the loop
    // variable is gone by the time an answer is delivered.
    for (std::string path : {"/good", "/missing", "/slow", "/big"})
        web.Get(server.Url(path), [&, path](bool ok, std::string body) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            got[path] = {ok, body};
        });
    // Gives the quick routes time to answer, so the empty map shows that answers wait for Poll and
    // not merely that none has come.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(got.empty()) << "nothing is delivered outside Poll";
    ASSERT_TRUE(PollUntilDone(web));
    EXPECT_TRUE(got["/good"].ok);
    EXPECT_EQ(got["/good"].body, R"({"nbQuestions": 7})");
    EXPECT_FALSE(got["/missing"].ok);
    // On failure the second argument carries the error text in place of a body.
    EXPECT_NE(got["/missing"].body.find("404"), std::string::npos);
    EXPECT_FALSE(got["/slow"].ok) << "timed out";
    EXPECT_FALSE(got["/big"].ok);
    EXPECT_NE(got["/big"].body.find("larger than 1024 bytes"), std::string::npos);
}

TEST_F(WebFixture, ClientRefusesOtherProtocolsAndReadsFiles) {
    std::ofstream(dir / "config.json") << R"({"nbQuestions": 4})";
    // Fetch returns its result directly, without the Poll step. File addresses are accepted here,
    // unlike ftp below.
    auto file = CurlWebClient::Fetch("file://" + (dir / "config.json").string(), {}, nullptr);
    EXPECT_TRUE(file.ok);
    EXPECT_EQ(file.body, R"({"nbQuestions": 4})");
    EXPECT_FALSE(CurlWebClient::Fetch("ftp://127.0.0.1/x", {}, nullptr).ok);
    // https is tried on a port where no server is expected; the failed connection comes back as a
    // result with ok false.
    EXPECT_FALSE(CurlWebClient::Fetch("https://127.0.0.1:1/", {500, 1024}, nullptr).ok);
}

// The count from a local server: a good value is taken and kept for the next
// start; anything else keeps the count there was, with a log line.
TEST_F(WebFixture, RemoteCountTakesGoodValuesOnly) {
    struct Case {
        const char* path;
        int expected;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"/good", 7, "Remote config: 7 questions per match"},
        {"/broken", 5, "refused"},
        {"/range", 5, "500 questions is outside 1..30"},
        {"/text", 5, "no whole number"},
        {"/slow", 5, "failed"},
        {"/missing", 5, "HTTP error 404"},
        {"/nul", 5, "the answer holds a NUL byte"},
        {"/elsewhere", 5, "refused a redirect to http://127.0.0.2"},
        {"/plain", 5, "refused a redirect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::DataFolder::Delete(MatchRemoteConfig::kCacheFile);
        MatchRemoteConfig::ResetForTests();
        engine::Engine e;
        engine::Services services;
        engine::WebClientSettings s;
        s.timeoutMs = 300;
        auto web = std::make_unique<CurlWebClient>(s);
        CurlWebClient* client = web.get();
        services.web = std::move(web);
        engine::Services::Install(std::move(services));
        engine::LogCapture log;
        auto& rc = e.CreateObject("MatchRemoteConfig").AddComponent<MatchRemoteConfig>();
        rc.url = server.Url(c.path);
        e.Step(1.0f / 60.0f);
        ASSERT_TRUE(PollUntilDone(*client));
        EXPECT_EQ(rc.getNbQuestions(), c.expected);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(engine::DataFolder::Exists(MatchRemoteConfig::kCacheFile), c.expected == 7);
    }
    engine::Services::UseDesktop();
}

TEST(WebRedirects, OnlyTheSameHostOverHttpsOrAHostTheDesignerNames) {
    engine::WebClientSettings s;
    s.redirectHosts = {"Cdn.Example"};
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    for (const Case& c : {Case{"https://cfg.example/a", "https://cfg.example/b", true},
                          Case{"http://cfg.example/a", "https://CFG.example/b", true},
                          Case{"https://cfg.example/a", "http://cfg.example/b", false},
                          Case{"https://cfg.example/a", "https://evil.example/b", false},
                          Case{"https://cfg.example/a", "https://cfg.example.evil.example/b", false},
                          Case{"https://cfg.example/a", "https://cdn.example/b", true},
                          Case{"https://cfg.example/a", "file:///etc/passwd", false}}) {
        EXPECT_EQ(engine::RedirectAllowed(c.from, c.to, s), c.allowed) << c.from << " -> " << c.to;
    }
}

// Addresses reach the log without credentials, query or fragment.
TEST_F(WebFixture, AddressesAreLoggedWithoutCredentialsOrQuery) {
    EXPECT_EQ(engine::AddressForLog("https://ada:s3cret@cfg.example:8443/q.json?token=abc#x"),
              "https://cfg.example:8443/q.json");
    EXPECT_EQ(engine::AddressForLog("https://cfg.example/a@b?apikey=k"), "https://cfg.example/a@b");
    EXPECT_EQ(engine::AddressForLog("https://cfg.example/\x1b[2J"), "https://cfg.example/\\x1b[2J");
    engine::Engine e;
    engine::Services services;
    auto web = std::make_unique<CurlWebClient>();
    CurlWebClient* client = web.get();
    services.web = std::move(web);
    engine::Services::Install(std::move(services));
    engine::LogCapture log;
    auto& rc = e.CreateObject("MatchRemoteConfig").AddComponent<MatchRemoteConfig>();
    rc.url = "http://ada:s3cret@127.0.0.1:" + std::to_string(server.port()) + "/missing?token=abc";
    e.Step(1.0f / 60.0f);
    ASSERT_TRUE(PollUntilDone(*client));
    EXPECT_TRUE(log.Contains("Remote config from http://127.0.0.1:" + std::to_string(server.port()) + "/missing failed"));
    EXPECT_FALSE(log.Contains("s3cret"));
    EXPECT_FALSE(log.Contains("token"));
    engine::Services::UseDesktop();
}

// Found while writing the remote-config fuzzer's check: 2^64 - 1 was read as -1 (and
// reported as "-1 questions"; a designer range reaching below zero took it).
TEST(RemoteConfigDocument, AWholeNumberPast63BitsIsRefusedAsItIs) {
    int n = 0;
    std::string error;
    // The lower limit of -5 matters: read as a signed 64-bit number, this value would become -1
    // and fall inside the range.
    EXPECT_FALSE(MatchRemoteConfig::ParseCount(R"({"nbQuestions":18446744073709551615})", "nbQuestions", -5, 30, n,
                                               error));
    EXPECT_EQ(error, "18446744073709551615 questions is outside -5..30");
    // A real -1 passes with the same limits, so the refusal above is due to the size of the number
    // and not to its sign.
    ASSERT_TRUE(MatchRemoteConfig::ParseCount(R"({"nbQuestions":-1})", "nbQuestions", -5, 30, n, error)) << error;
    EXPECT_EQ(n, -1);
}

TEST_F(WebFixture, LastGoodValueServesTheNextStartWhenTheFetchFails) {
    // 8 differs from the 5 that holds without a cache, so reading it back proves that the file was
    // used.
    engine::DataFolder::Write(MatchRemoteConfig::kCacheFile, R"({"nbQuestions": 8})");
    engine::Engine e;
    engine::RecordingServices doubles = engine::Services::UseRecordingDoubles();
    auto& rc = e.CreateObject("MatchRemoteConfig").AddComponent<MatchRemoteConfig>();
    rc.url = "http://example.invalid/count.json";
    EXPECT_EQ(rc.getNbQuestions(), 8) << "read before any first frame";
    e.Step(1.0f / 60.0f);
    ASSERT_EQ(doubles.web->requests.size(), 1u);
    // The failure changes neither the count in use nor the file, so a later start can still use
    // the 8.
    doubles.web->Complete(false, "connection refused");
    EXPECT_EQ(rc.getNbQuestions(), 8);
    EXPECT_NE(engine::DataFolder::Read(MatchRemoteConfig::kCacheFile), std::nullopt);
}

TEST_F(WebFixture, WithoutAnAddressNothingIsFetchedAndTheDefaultHolds) {
    engine::Engine e;
    engine::RecordingServices doubles = engine::Services::UseRecordingDoubles();
    auto& rc = e.CreateObject("MatchRemoteConfig").AddComponent<MatchRemoteConfig>();
    // No address is set, so this default is the only source of the count: there is no cache file
    // in the fresh folder.
    rc.m_defaultNbQuestions = 6;
    e.Step(1.0f / 60.0f);
    EXPECT_TRUE(doubles.web->requests.empty());
    EXPECT_EQ(rc.getNbQuestions(), 6);
    // Analytics is started even though nothing is fetched.
    EXPECT_EQ(doubles.analytics->calls.front(), "Initialize()");
}

}  // namespace
