#include "assembly/game_scene.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <system_error>
#include <map>
#include <memory>

#include <fmt/format.h>

#include "assembly/content.h"
#include "assembly/content_source.h"
#include "assembly/designer_fields.h"
#include "services/content_reload_key.h"
#include "assembly/hud/hud_builder.h"
#include "assembly/rooms/shop_builder.h"
#include "assembly/rewards_scene.h"
#include "assembly/studio/studio_builder.h"
#include "assembly/studio/studio_parts.h"
#include "assembly/rooms/treasure_builder.h"
#include "economy/currency_manager.h"
#include "match/game_manager.h"
#include "match/player_script.h"
#include "match/question_bank_io.h"
#include "match/question_manager.h"
#include "match/success_panel.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/particle_system.h"
#include "scene_helpers/debug_screenshot_maker.h"
#include "screens/ui_controller.h"
#include "services/developer_keys.h"
#include "services/sound_manager.h"
#include "services/usernames_manager.h"
#include "world/level_manager_game.h"
#include "world/world_script.h"

namespace fs = std::filesystem;

namespace {
// The stored list is read once per run: its records never change, and every
// reload (one per match) would otherwise parse it again.
std::map<fs::path, QuestionList>& StoredCache() {
    static std::map<fs::path, QuestionList> cache;
    return cache;
}
// Readings started at launch, taken by the first build of the bank.
std::map<fs::path, std::future<question_bank_io::StoredList>>& PendingReads() {
    static std::map<fs::path, std::future<question_bank_io::StoredList>> pending;
    return pending;
}

fs::path StoredListPath(const fs::path& contentDir) { return contentDir / "question_bank.json"; }

// An edited source not yet converted is not what the game plays. (A fresh
// checkout writes the two files a moment apart, in either order.)
void WarnIfStale(const fs::path& contentDir) {
    std::error_code a, b;
    const auto source = fs::last_write_time(contentDir / "questions.csv", a);
    const auto stored = fs::last_write_time(StoredListPath(contentDir), b);
    if (!a && !b && stored + std::chrono::seconds(10) < source)
        engine::Log::Warning(fmt::format("content: {} is older than questions.csv; the game plays the old list "
                                         "(run `quizstudio bank convert`)",
                                         StoredListPath(contentDir).string()));
}

// The questions keep their pictures' names: a picture is looked for when its
// question is put in play, not the whole folder at the start.
const QuestionList& StoredQuestions(const fs::path& contentDir) {
    auto& cache = StoredCache();
    auto it = cache.find(contentDir);
    if (it != cache.end()) return it->second;
    WarnIfStale(contentDir);
    question_bank_io::StoredList stored;
    if (auto pending = PendingReads().extract(contentDir))
        stored = pending.mapped().get();
    else
        stored = question_bank_io::Read(StoredListPath(contentDir).string());
    auto list = question_bank_io::Resolve(std::move(stored));
    if (!list || list->empty())
        engine::Log::Error(fmt::format("No questions: {} is missing or empty (run `quizstudio bank convert`)",
                                       StoredListPath(contentDir).string()));
    return cache[contentDir] = list ? std::move(*list) : QuestionList{};
}

// How the balance is written (hud.json "currency").
const DesignerFields<CurrencyManager> kCurrencyFields{
    "hud",
    "currency",
    {
        {"abbreviateFrom", &CurrencyManager::abbreviateFrom, {1000, 1000000000}},
        {"groupSeparator", &CurrencyManager::groupSeparator},
    }};

void BuildCurrency(engine::Engine& e, const Content& c, const Hud& hud) {
    auto& cm = e.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
    kCurrencyFields.Read(c, cm);
    cm.currencyDisplayerPanel = hud.currencyDisplayerPanel;
    cm.currencyText = hud.currencyText;
    cm.TMPCurrencyText = hud.TMPCurrencyText;
}

// Sane ranges of the match's numbers: a value outside is refused with a
// message rather than stalling, exhausting memory or overflowing the balance.
constexpr Content::Range kTurns{1, 100};
constexpr Content::Range kSeconds{0, 60};
constexpr Content::Range kCoins{0, 1000000};
constexpr Content::Range kRanks{0, 100000};

using MatchFields = DesignerFields<GameManager>;
// What a match plays: read again at every match (a reloaded content folder
// changes the next match).
const MatchFields kMatchFields{"match",
                               "",
                               {
                                   {"countTurn", &GameManager::countTurn, kTurns},
                                   {"typingON", &GameManager::typingON},
                                   {"maxTypedLetters", &GameManager::maxTypedLetters, {1, 64}},
                                   {"timeMoveCamera", &GameManager::timeMoveCamera, kSeconds},
                                   {"timeNextQuestion", &GameManager::timeNextQuestion, kSeconds},
                                   {"timeMoveCameraEnd", &GameManager::timeMoveCameraEnd, kSeconds},
                                   {"timeFirstQuestion", &GameManager::timeFirstQuestion, kSeconds},
                                   {"timeBeforeReveal", &GameManager::timeBeforeReveal, kSeconds},
                                   {"timeBeforeEndScreen", &GameManager::timeBeforeEndScreen, kSeconds},
                                   {"delayEndTyped", &GameManager::delayEndTyped, kSeconds},
                                   {"timeRelfection", MatchFields::Span(&GameManager::timeReflection), kSeconds},
                               }};
// The director's own, read when the scene is built.
const MatchFields kDirectorFields{"match",
                                  "",
                                  {
                                      {"timeRealStart", &GameManager::timeRealStart, kSeconds},
                                      {"timeFindPlayer", MatchFields::Span(&GameManager::timeFindPlayer), kSeconds},
                                      {"currencyPerGoodAnswer", &GameManager::currencyPerGoodAnswer, kCoins},
                                      {"miniGameOverCurrency", &GameManager::miniGameOverCurrency, kCoins},
                                      {"rankMiniLeague", &GameManager::rankMiniLeague, kRanks},
                                  }};

void BuildDirector(engine::Engine& e, const Content& c, const Studio& studio, const Hud& hud) {
    auto& gm = e.CreateObject("GameManager").AddComponent<GameManager>();
    SetMatchValues(gm, c, studio, hud);
    kDirectorFields.Read(c, gm);
    gm.UAMode = false;
    gm.LoadingObj = studio.LoadingObj;
    gm.leagueObj = studio.leagueObj;
    gm.scriptLeague = studio.league.world;
    gm.searchingText = hud.searchingText;
    gm.settingObj = hud.settingObj;
}
}  // namespace

void PrefetchQuestionBank(const fs::path& contentDir) {
    if (StoredCache().count(contentDir) || PendingReads().count(contentDir)) return;
    const std::string path = StoredListPath(contentDir).string();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build without threads: a thread asked for never starts.
    PendingReads()[contentDir] = std::async(std::launch::deferred, question_bank_io::Read, path);
    return;
#endif
    try {
        PendingReads()[contentDir] = std::async(std::launch::async, question_bank_io::Read, path);
    } catch (const std::system_error&) {
        // No thread to be had (a build without threads, a process at its
        // limit): the list is read when the scene needs it.
        PendingReads()[contentDir] = std::async(std::launch::deferred, question_bank_io::Read, path);
    }
}

bool HasQuestionsToPlay(const fs::path& contentDir) {
    return QuestionManager::AnyToShow(StoredQuestions(contentDir));
}

void BuildQuestionBank(engine::Engine& e, const fs::path& contentDir) {
    auto& bank = e.CreateObject("QuestionManager").AddComponent<QuestionManager>();
    bank.ListQuestionUS = StoredQuestions(contentDir);
}

// The league success view shows the reward's model in 3D, in front of the
// camera at the player's winning pose (drawn over the panel's dim, between the
// title and the buttons).
void PlaceLeagueRewardSpot(engine::Engine& e, const Content& c, const Studio& studio, const Hud& hud) {
    if (!hud.successPanel || !studio.player || !studio.player->posCamera) return;
    auto& spot = studio::Anchor(e, *studio.player->posCamera, "LeagueRewardSpot3D",
                                c.Vec3("hud", "success/rewardSpot3D/position"));
    spot.transform().localScale = glm::vec3(c.Float("hud", "success/rewardSpot3D/scale", {0.01, 10}));
    // Turned to face the camera.
    spot.transform().SetLocalEulerAngles({0.0f, c.Float("hud", "success/rewardSpot3D/turn", {-360, 360}), 0.0f});
    hud.successPanel->posrewarded = spot;
}

namespace {
// The size multiplier is read on its own: only a developer gets it.
const DesignerFields<DEBUG_ScreenshotMaker> kScreenshotFields{
    "tools", "screenshot", {{"name", &DEBUG_ScreenshotMaker::screenshotName}}};
}  // namespace

void BuildScreenshotMaker(engine::Engine& e, const Content& c) {
    auto& tool = e.CreateObject("ScreenshotMaker").AddComponent<DEBUG_ScreenshotMaker>();
    kScreenshotFields.Read(c, tool);
    // The multiplier is a developer option: players get the window's size.
    const int superSize = c.Int("tools", "screenshot/superSize", {1, 8});
    if (DeveloperKeys::enabled()) tool.superSizeScreenshot = superSize;
}

namespace {
// How long each reveal holds: "timeRevealHold", once "delayEndGame" (a name
// that said less than it did), still read from a designer's file that has
// only the old name.
float RevealHold(const Content& c) {
    const engine::Json& match = c.File("match");
    if (!match.contains("delayEndGame") || match.contains("timeRevealHold"))
        return c.Float("match", "timeRevealHold", kSeconds);
    engine::Log::Warning("content match.json: 'delayEndGame' is the old name of 'timeRevealHold' (how long each "
                         "reveal holds); it is read as that");
    // A bad old value takes the shipped hold, as a bad new one would.
    const engine::Json* shipped = Content::ShippedValue("match", "timeRevealHold");
    const float hold = shipped && shipped->is_number() ? shipped->get<float>() : 0.0f;
    return c.Float("match", "delayEndGame", hold, kSeconds);
}
}  // namespace

void SetMatchValues(GameManager& gm, const Content& c, const Studio& studio, const Hud& hud) {
    kMatchFields.Read(c, gm);
    gm.delayEndGame = RevealHold(c);
    gm.player = studio.player;
    gm.opponent = studio.opponents;
    gm.positionStart = studio.positionStart;
    gm.successParticles = studio.successParticles;
    gm.listEmotHappy = studio.listEmotHappy;
    gm.listEmotUnHappy = studio.listEmotUnHappy;
    gm.matRed = studio.matRed;
    gm.matBlue = studio.matBlue;
    gm.textCountBR = hud.textCountBR;
    gm.pendingCoinsView = hud.pendingCoinsView;
}

namespace {
// The sound table is configured for the run, again after a reload.
void ConfigureSounds(const Content& content) {
    engine::Json sounds = engine::Json::object();
    for (const char* key : {"folder", "effects", "music", "haptics"})
        if (const engine::Json* v = content.Find("sounds", key)) sounds[key] = *v;
    SoundManager::Configure(sounds, content.dir());
}
}  // namespace

void BuildContentReloadKey(engine::Engine& e, const std::shared_ptr<ContentSource>& source) {
    auto& key = e.CreateObject("ContentReloadKey").AddComponent<ContentReloadKey>();
    key.onPress = [source, &e] {
        source->Reload();
        e.ReloadScene();
    };
}

engine::Engine::SceneDefinition GameScene(const fs::path& contentDir) {
    return GameScene(std::make_shared<ContentSource>(contentDir));
}

engine::Engine::SceneDefinition GameScene(std::shared_ptr<ContentSource> source) {
    // The designer files are read once per run, and again at a scene load
    // (one per match) when one changed on disk.
    ConfigureSounds(*source->current());
    auto reported = std::make_shared<const Content*>(nullptr);
    return [source, reported](engine::Engine& e) {
        if (source->ReloadIfChanged()) ConfigureSounds(*source->current());
        const std::shared_ptr<const Content> content = source->current();
        BuildRunServices(e, *content);
        e.CreateObject("UsernamesManager").AddComponent<UsernamesManager>();
        BuildQuestionBank(e, content->dir());
        Studio studio = BuildStudio(e, *content);
        Hud hud = BuildHud(e, *content, studio);
        BuildRewardsHud(e, *content, hud);
        BuildCurrency(e, *content, hud);
        BuildShop(e, *content, studio, hud);
        BuildTreasureRoom(e, *content, hud);
        BuildDirector(e, *content, studio, hud);
        BuildScreenshotMaker(e, *content);
        BuildContentReloadKey(e, source);
        const bool first = *reported != content.get();
        ResolveLeagueRewards(e, studio.league, first);
        PlaceLeagueRewardSpot(e, *content, studio, hud);
        // Every build of one load reads the same keys: the first one tells
        // what was left.
        if (first) content->ReportUnusedKeys({}, {"capture"});
        *reported = content.get();
    };
}
