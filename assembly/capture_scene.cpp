/*
 * Returns a function that builds the staged match afresh on each scene load, from whatever the
 * content source holds then. The build runs in order of need: the studio first, then the seats
 * filled from its models, the HUD built on the studio, and the director, which takes content,
 * studio and HUD together. Tables of designer fields tie keys of the "capture" file to component
 * members, and the builders read through them. The content source and the note of what was last
 * reported live on between loads inside the returned function.
 */
#include "assembly/capture_scene.h"

#include <memory>
#include <string>

#include "assembly/content.h"
#include "assembly/content_source.h"
#include "assembly/designer_fields.h"
#include "assembly/game_scene.h"
#include "assembly/hud/hud_builder.h"
#include "assembly/studio/studio_builder.h"
#include "screens/capture/game_manager_ua.h"
#include "screens/capture/player_script_ua.h"
#include "services/usernames_manager.h"

namespace fs = std::filesystem;

namespace {

using Row = PlayerScript::PourcentageOpponent;

// The bots' one accuracy row (capture.json "bots"), for every question; the
// percentages of a studio.json bot row, under the same keys.
constexpr Content::Range kPercent{0, 100};
// The spelling of a key and its member may differ: "LastTurnEguality" fills LastTurnEquality.
// Changing a key here makes it look for another name in the content, so the two must change
// together.
const DesignerFields<Row> kBotRowFields{"capture",
                                        "bots",
                                        {
                                            {"LastTurnWinning", &Row::LastTurnWinning, kPercent},
                                            {"LastTurnEguality", &Row::LastTurnEquality, kPercent},
                                            {"LastTurnLoosingSmall", &Row::LastTurnLosingSmall, kPercent},
                                            {"LastTurnLoosingBig", &Row::LastTurnLosingBig, kPercent},
                                            {"TurnWinning", &Row::TurnWinning, kPercent},
                                            {"TurnEguality", &Row::TurnEquality, kPercent},
                                            {"TurnLoosingSmall", &Row::TurnLosingSmall, kPercent},
                                            {"TurnLoosingBig", &Row::TurnLosingBig, kPercent},
                                        }};
const DesignerFields<PlayerScript_UA> kCapturePlayerFields{"capture", "", {{"playerName", &PlayerScript_UA::namePlayerSave}}};
// The operator's switches.
const DesignerFields<GameManager_UA> kCaptureDirectorFields{"capture",
                                                            "",
                                                            {
                                                                {"UAMode", &GameManager_UA::UAMode},
                                                                {"activateMatUA", &GameManager_UA::activateMatUA},
                                                                {"HideAnswer", &GameManager_UA::HideAnswer},
                                                            }};

// The type is set by hand because the table has no key for it.
Row ReadBotRow(const Content& c) {
    Row row;
    row.type = PlayerScript::TypeGame::Normal;
    kBotRowFields.Read(c, row);
    return row;
}

void SetUpSeats(const Content& c, const Studio& studio) {
    // The cast gives null for an empty seat as well as for another kind of player, and both are
    // then left as the studio made them.
    if (auto* player = dynamic_cast<PlayerScript_UA*>(studio.player.get())) {
        player->skinPlayer = studio.playerModel;
        player->skinPupitre = studio.playerPodium;
        kCapturePlayerFields.Read(c, *player);
    }
    const Row row = ReadBotRow(c);
    for (auto& bot : studio.opponents)
        if (bot) bot->currentPourcentage = row;
}

void BuildCaptureDirector(engine::Engine& e, const Content& c, const Studio& studio, const Hud& hud) {
    auto& gm = e.CreateObject("GameManager_UA").AddComponent<GameManager_UA>();
    // The match values go in first, so the switches read from the capture content afterwards have
    // the last word.
    SetMatchValues(gm, c, studio, hud);
    kCaptureDirectorFields.Read(c, gm);
}

}  // namespace

engine::Engine::SceneDefinition CaptureScene(const fs::path& contentDir) {
    return CaptureScene(std::make_shared<ContentSource>(contentDir));
}

engine::Engine::SceneDefinition CaptureScene(std::shared_ptr<ContentSource> source) {
    // Shared by each copy of the lambda, so a reload of the scene with unchanged content does not
    // report its unused keys again. The pointer is compared, never followed.
    auto reported = std::make_shared<const Content*>(nullptr);
    return [source, reported](engine::Engine& e) {
        source->ReloadIfChanged();
        // Holding a share keeps this content alive for the whole build, whatever the source does
        // meanwhile.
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
