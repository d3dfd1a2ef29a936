#include "assembly/capture_scene.h"

#include <memory>
#include <string>

#include "assembly/content.h"
#include "assembly/content_source.h"
#include "assembly/game_scene.h"
#include "assembly/hud/hud_builder.h"
#include "assembly/studio/studio_builder.h"
#include "screens/capture/game_manager_ua.h"
#include "screens/capture/player_script_ua.h"
#include "services/usernames_manager.h"

namespace fs = std::filesystem;

namespace {

using Row = PlayerScript::PourcentageOpponent;

// The bots' one accuracy row (capture.json "bots"), for every question.
Row ReadBotRow(const Content& c) {
    auto pct = [&](const char* field, int def) { return c.Int("capture", std::string("bots/") + field, def); };
    return {PlayerScript::TypeGame::Normal,
            pct("LastTurnWinning", 50),
            pct("LastTurnEguality", 50),
            pct("LastTurnLoosingSmall", 60),
            pct("LastTurnLoosingBig", 70),
            pct("TurnWinning", 50),
            pct("TurnEguality", 60),
            pct("TurnLoosingSmall", 65),
            pct("TurnLoosingBig", 70)};
}

void SetUpSeats(const Content& c, const Studio& studio) {
    if (auto* player = dynamic_cast<PlayerScript_UA*>(studio.player.get())) {
        player->skinPlayer = studio.playerModel;
        player->skinPupitre = studio.playerPodium;
        player->namePlayerSave = c.String("capture", "playerName");
    }
    const Row row = ReadBotRow(c);
    for (auto& bot : studio.opponents)
        if (bot) bot->currentPourcentage = row;
}

void BuildCaptureDirector(engine::Engine& e, const Content& c, const Studio& studio, const Hud& hud) {
    auto& gm = e.CreateObject("GameManager_UA").AddComponent<GameManager_UA>();
    SetMatchValues(gm, c, studio, hud);
    gm.UAMode = c.Bool("capture", "UAMode");
    gm.activateMatUA = c.Bool("capture", "activateMatUA");
    gm.HideAnswer = c.Bool("capture", "HideAnswer");
}

}  // namespace

engine::Engine::SceneDefinition CaptureScene(const fs::path& contentDir) {
    return CaptureScene(std::make_shared<ContentSource>(contentDir));
}

engine::Engine::SceneDefinition CaptureScene(std::shared_ptr<ContentSource> source) {
    auto reported = std::make_shared<const Content*>(nullptr);
    return [source, reported](engine::Engine& e) {
        source->ReloadIfChanged();
        const std::shared_ptr<const Content> content = source->current();
        e.CreateObject("UsernamesManager").AddComponent<UsernamesManager>();
        BuildQuestionBank(e, content->dir());
        Studio studio = BuildStudio(e, *content, SceneKind::Capture);
        SetUpSeats(*content, studio);
        Hud hud = BuildCaptureHud(e, *content, studio);
        BuildCaptureDirector(e, *content, studio, hud);
        BuildScreenshotMaker(e, *content);
        BuildContentReloadKey(e, source);
        // The other files belong to the game's scene as well, which reads them all.
        if (*reported != content.get()) content->ReportUnusedKeys({"capture", "tools"}, {});
        *reported = content.get();
    };
}
