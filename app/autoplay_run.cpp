#include "app/autoplay_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <ostream>

#include <unistd.h>

#include <fmt/format.h>

#include "assembly/content.h"
#include "assembly/content_source.h"
#include "assembly/studio/studio_seats.h"
#include "autoplay/autoplay.h"
#include "match/player_script.h"
#include "match/win_odds.h"
#include "platform/player_prefs.h"
#include "assembly/game_scene.h"
#include "app/runtime.h"

namespace {
// A match takes well under two simulated minutes; more means it is stuck.
constexpr long kFramesPerMatchLimit = 60L * 60 * 3;

// `onMatch` hears of each match as soon as it is complete (saved and reloaded).
// `summary` hears the one-line summary of the content's problems.
std::vector<MatchRecord> Play(const AppOptions& o, uint64_t& seedOut, AutoPlayer::LeagueEnd* leagueOut,
                              std::ostream* summary,
                              const std::function<void(size_t, const MatchRecord&)>& onMatch = {},
                              std::string* problem = nullptr, std::shared_ptr<const Content>* contentOut = nullptr) {
    Runtime runtime(o);
    seedOut = runtime.seed();
    const Content& content = *runtime.content()->current();
    if (contentOut) *contentOut = runtime.content()->current();
    // League matches only: the league opens from its rank on.
    if (o.kind == 2)
        engine::PlayerPrefs::SetInt(PlayerScript::kRankKey,
                                    std::max(engine::PlayerPrefs::GetInt(PlayerScript::kRankKey, 1),
                                             content.Int("match", "rankMiniLeague", {0, 100000})));
    engine::Engine& e = runtime.engine();
    e.SetSceneDefinition(GameScene(runtime.content()));
    e.LoadScene();
    if (summary) runtime.PrintContentSummary(*summary);
    AutoPlayer player(o.matches, o.playerAccuracy, runtime.seed(), o.shopPercent);
    player.SetRewardHabits(o.watchVideos, o.tapBubbles);
    player.SetConsentAnswer(o.consentAnswer);
    player.SetKind(o.kind);
    long limit = kFramesPerMatchLimit * std::max(1, o.matches);
    size_t told = 0;
    for (long f = 0; f < limit && !player.done() && !e.quitRequested(); ++f) {
        player.BeforeFrame(e);
        e.Step(Runtime::kFrameTime);
        for (; onMatch && told < player.records().size(); ++told) onMatch(told, player.records()[told]);
    }
    for (; onMatch && told < player.records().size(); ++told) onMatch(told, player.records()[told]);
    if (leagueOut) *leagueOut = player.LeagueAtEnd();
    if (problem) *problem = player.problem();
    e.Quit();
    return player.records();
}

// The exact chance of a win of that kind with the designer's bot rows.
double ExactOdds(const Content& c, int kind, int fromLevel, int turns, int accuracy) {
    const auto type = static_cast<PlayerScript::TypeGame>(kind);
    // The bots' rows of that kind for a player at `fromLevel`, as a seat picks them.
    auto rowOf = [&](const char* bot) {
        const auto rows = studio::ReadAccuracyRows(c, bot);
        const auto* row = PlayerScript::RowFor(rows, type, fromLevel);
        return row ? *row : PlayerScript::PourcentageOpponent{};
    };
    return PlayerWinChance(rowOf("bot1"), rowOf("bot2"), turns, accuracy / 100.0);
}

const char* KindName(int kind) {
    switch (kind) {
        case 0: return "onboarding";
        case 1: return "normal";
        case 2: return "league";
    }
    return "?";
}
}  // namespace

int RunAutoplay(const AppOptions& o, std::ostream& out) {
    uint64_t seed = 0;
    // Each line as its match ends, so that a run cut short still tells how
    // far it went (the crash test relies on it).
    AutoPlayer::LeagueEnd league;
    std::string problem;
    auto records = Play(
        o, seed, &league, &std::cerr,
        [&out](size_t i, const MatchRecord& r) { out << AutoPlayer::SummaryLine(static_cast<int>(i) + 1, r) << std::endl; },
        &problem);
    if (o.shopPercent > 0) out << AutoPlayer::ShopPaceLine(MeasureShopPace(records)) << "\n";
    if (!o.report.empty()) {
        std::ofstream file(o.report, std::ios::binary | std::ios::trunc);
        file << AutoPlayer::ReportJson(records, seed, league) << "\n";
        if (!file) out << "cannot write the report to " << o.report << "\n";
    }
    if (static_cast<int>(records.size()) < o.matches) {
        out << "autoplay stopped after " << records.size() << " of " << o.matches << " matches";
        out << (problem.empty() ? "" : ": " + problem) << "\n";
        return 1;
    }
    return 0;
}

int RunSimulate(AppOptions o, std::ostream& out) {
    std::filesystem::path scratch;
    if (o.dataDir.empty()) {
        // Never touch the player's own save.
        scratch = std::filesystem::temp_directory_path() /
                  fmt::format("quizstudio-simulate-{}", static_cast<long>(::getpid()));
        std::filesystem::remove_all(scratch);
        o.dataDir = scratch.string();
    }
    if (o.kind == 2 && o.leagueSeconds < 0) o.leagueSeconds = 1;  // no half-hour waits between league matches
    uint64_t seed = 0;
    std::string problem;
    std::shared_ptr<const Content> content;
    auto records = Play(o, seed, nullptr, &out, {}, &problem, &content);
    if (!problem.empty()) out << "simulate stopped: " << problem << "\n";
    struct Stats {
        int matches = 0, wins = 0;
        double player = 0, bots = 0;
    };
    // By kind of match, and by step of its difficulty ramp when it has one.
    std::map<std::pair<int, int>, Stats> byKind;
    for (auto& r : records) {
        Stats& s = byKind[{r.kind, r.rowFromLevel}];
        ++s.matches;
        s.wins += r.won ? 1 : 0;
        s.player += r.playerScore;
        double best = 0;
        for (int b : r.botScores) best = std::max(best, static_cast<double>(b));
        s.bots += best;
    }
    out << fmt::format("{} matches, player accuracy {}%, seed {}\n", records.size(), o.playerAccuracy, seed);
    out << fmt::format("{:<11} {:>7} {:>9} {:>11} {:>13} {:>14}\n", "kind", "matches", "win rate", "exact odds",
                       "player score", "best bot score");
    const int turns = content->Int("match", "countTurn", {1, 100});
    for (auto& [key, s] : byKind) {
        const auto [kind, from] = key;
        const std::string name = from > 1 ? fmt::format("{} {}+", KindName(kind), from) : KindName(kind);
        out << fmt::format("{:<11} {:>7} {:>8.0f}% {:>10.1f}% {:>13.2f} {:>14.2f}\n", name, s.matches,
                           100.0 * s.wins / s.matches, 100.0 * ExactOdds(*content, kind, from, turns, o.playerAccuracy),
                           s.player / s.matches, s.bots / s.matches);
    }
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return static_cast<int>(records.size()) < o.matches ? 1 : 0;
}
