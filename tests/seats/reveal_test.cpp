// The seats at the start of a match: what Init prepares, and the bots'
// reveal with a random name, model, podium and rank.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/log_capture.h"
#include "seat_scene.h"

using namespace seats;
using engine::PlayerPrefs;

namespace {
using RevealScene = SeatScene;

// Each call to DisplayOpponent draws a new rank, and the set keeps the distinct values. The bot is
// left with its last rank, which the caller then compares with its text.
std::set<int> RanksOverReveals(PlayerScript& bot, int reveals) {
    std::set<int> ranks;
    for (int i = 0; i < reveals; ++i) {
        bot.DisplayOpponent();
        ranks.insert(bot.rankPlayer);
    }
    return ranks;
}
}  // namespace

// The preferences have to be written before Load, because the seats take their name and rank while
// the first frame runs.
TEST_F(RevealScene, InitPreparesEverySeatForTheMatch) {
    PlayerPrefs::SetString("NamePlayer", "Mia");
    PlayerPrefs::SetInt("Rank", 7);
    Load();
    for (PlayerScript* seat : {player, bots[0], bots[1]}) {
        SCOPED_TRACE(seat->name());
        EXPECT_EQ(seat->score, 0);
        EXPECT_EQ(seat->scoreText->text, "0");
        // Three cells match the fixture's countTurn of 3. This is an assertion because
        // listElement[0] is read just below.
        ASSERT_EQ(seat->listElement.size(), 3u);
        EXPECT_EQ(seat->parentGridScore->childCount(), 3);
        EXPECT_EQ(seat->listElement[0]->currentState, State::normal);
        EXPECT_EQ(ScaleOf(seat->InfoPlayer.get()), 0.0f);
        EXPECT_EQ(ScaleOf(seat->bulleTyping.get()), 0.0f);
    }
    EXPECT_EQ(player->namePlayerSave, "Mia");
    EXPECT_EQ(player->namePlayer->text, "Mia");
    EXPECT_EQ(player->playerChangeText->text, "Mia");
    EXPECT_EQ(player->rankPlayer, 7);
    EXPECT_EQ(player->rankText->text, "7");
    EXPECT_EQ(player->rankTextUI->text, "7");
    EXPECT_TRUE(player->model3D->activeSelf());

    PlayerScript& bot = *bots[0];
    EXPECT_FALSE(bot.model3D->activeSelf());
    // BuildSeat gives the bulb a scale of 0.7. Init has to record that value before it shrinks the
    // bulb to 0, or the designed size would be lost.
    EXPECT_EQ(bot.initScaleAmpoule, glm::vec3(0.7f));
    EXPECT_EQ(ScaleOf(bot.ampouleIdea.get()), 0.0f);
    EXPECT_EQ(bot.dicoPourcentage.size(), 3u);
}

// SetUp has emptied the preferences, so both values here are the fallbacks for a missing key.
TEST_F(RevealScene, ANewPlayerIsCalledPlayerAtRankOne) {
    Load();
    EXPECT_EQ(player->namePlayerSave, "Player");
    EXPECT_EQ(player->rankPlayer, 1);
}

TEST_F(RevealScene, BotRanksFollowThePlayersWithinTwoAndAreNeverStored) {
    struct Case {
        int stored;
        // The range is stored - 2 to stored + 2, cut off at 1. A stored 1 would give -1 to 3 and
        // keeps 1, 2, 3, while 10 gives the full 8 to 12.
        std::set<int> ranks;
    } cases[] = {{1, {1, 2, 3}}, {2, {1, 2, 3, 4}}, {10, {8, 9, 10, 11, 12}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetInt("Rank", c.stored);
        // Load rebuilds the scene and renews player and bots, so the seats are read through the
        // fixture only after it.
        Load();
        // Comparing whole sets checks both limits and also that every rank between them turns up.
        // With at most five values, 100 reveals leave a negligible chance of missing one in a fair
        // draw.
        EXPECT_EQ(RanksOverReveals(*bots[0], 100), c.ranks);
        EXPECT_EQ(bots[0]->rankText->text, std::to_string(bots[0]->rankPlayer));
        EXPECT_EQ(bots[0]->rankTextUI->text, "");  // the HUD rank is the player's
        EXPECT_EQ(PlayerPrefs::GetInt("Rank"), c.stored);
        EXPECT_EQ(player->rankPlayer, c.stored);
    }
}

TEST_F(RevealScene, ABotNeverWearsThePlayersModel) {
    Load();
    // The player must be dressed first: the bots' draw leaves out the model named in the player's
    // nameSkin.
    DressPlayer();
    ASSERT_EQ(player->nameSkin, "ManA");
    std::set<std::string> worn;
    std::set<bool> kinds;
    for (int i = 0; i < 100; ++i) {
        bots[0]->DisplayOpponent();
        worn.insert(bots[0]->nameSkin);
        kinds.insert(bots[0]->men);
    }
    // ManA is in the women's list as well as the men's, so the exclusion has to hold in both
    // pools.
    EXPECT_EQ(worn, (std::set<std::string>{"ManB", "ManC", "WomanA", "WomanB"}));
    EXPECT_EQ(kinds, (std::set<bool>{true, false}));
    Step();  // the replaced models go at the end of the frame
    EXPECT_EQ(bots[0]->model3D->childCount(), 1);
    EXPECT_EQ(bots[0]->posPupitre->childCount(), 1);
}

// Two bots of one match never wear the same model (nor the player's).
TEST_F(RevealScene, TwoBotsOfAMatchNeverWearTheSameModel) {
    Load();
    DressPlayer();
    std::set<std::string> second;
    for (int i = 0; i < 200; ++i) {
        bots[0]->DisplayOpponent();
        bots[1]->DisplayOpponent();
        // The assertion stops at the first clash, and its message gives the reveal at which it
        // happened.
        ASSERT_NE(bots[0]->nameSkin, bots[1]->nameSkin) << "reveal " << i;
        ASSERT_NE(bots[1]->nameSkin, player->nameSkin);
        second.insert(bots[1]->nameSkin);
    }
    // The templates carry five distinct names. Without the player's ManA four remain, and the
    // second bot must reach each of them although the first bot blocks one at every reveal.
    EXPECT_EQ(second.size(), 4u) << "every other model can still be drawn";
}

TEST_F(RevealScene, TheRevealShowsTheNameEverywhereAndTheSeat) {
    Load();
    bots[0]->DisplayOpponent();
    bots[1]->DisplayOpponent();
    for (PlayerScript* bot : bots) {
        SCOPED_TRACE(bot->name());
        // The expected names are the lists Load puts into the names service, chosen by the kind of
        // model the bot drew.
        const std::set<std::string> pool = bot->men ? std::set<std::string>{"Adam", "Omar"}
                                                    : std::set<std::string>{"Zina", "Lea"};
        EXPECT_TRUE(pool.count(bot->namePlayerSave)) << bot->namePlayerSave;
        EXPECT_EQ(bot->namePlayer->text, bot->namePlayerSave);
        EXPECT_EQ(bot->namePlayerUI->text, bot->namePlayerSave);
        EXPECT_TRUE(bot->model3D->activeSelf());
        EXPECT_TRUE(bot->spawnParticle->isPlaying());
        ASSERT_TRUE(bot->anim);
        EXPECT_TRUE(bot->anim->GetBool("StopShop"));
    }
    // The board names every bot on its own row.
    for (size_t i = 0; i < bots.size(); ++i) EXPECT_EQ(board->rows[i + 1].name->text, bots[i]->namePlayerSave);
    // A quarter of a second is 15 frames, enough for the info panel to grow from the 0 that Init
    // left to full size.
    Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(bots[0]->InfoPlayer.get()), 1.0f);
}

TEST_F(RevealScene, ModelAndPodiumMeetWhicheverComesFirst) {
    Load();
    // Podium first (as the equipment display does), then the model.
    player->SetSkinPupitre(*t.podiums[1]);
    player->SetSkin(*t.playerSkin);
    // The bot's reveal does model first, then podium.
    bots[0]->DisplayOpponent();
    for (PlayerScript* seat : {player, bots[0]}) {
        SCOPED_TRACE(seat->name());
        // Both pointers are followed below, so a seat that lacks either one ends the test here.
        ASSERT_TRUE(seat->Buzzer && seat->ikM);
        EXPECT_EQ(seat->ikM->posHandRightBuzzer.get(), seat->Buzzer->posHandRight.get());
        EXPECT_EQ(seat->ikM->posHandLeftBuzzer.get(), seat->Buzzer->posHandLeft.get());
        EXPECT_TRUE(seat->ikM->ikActive);
        // PodiumTemplate leaves its decoration inactive, so an active one shows that dressing the
        // seat switched it on.
        EXPECT_TRUE(seat->Buzzer->listObjActivable[0]->activeSelf());
    }
    Step();
    // From the first frame the hands rest on the buzzer.
    EXPECT_EQ(player->ikM->currentHeight, 1.0f);
    EXPECT_EQ(player->anim->GetIKPositionWeight(engine::AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(player->anim->GetIKPosition(engine::AvatarIKGoal::RightHand),
              player->Buzzer->posHandRight->transform().position());
}

TEST_F(RevealScene, CaptureModeDressesThePlayerBlueAndTheBotsRed) {
    Load();
    // The mode is set after Load, which creates a new GameManager, and before the models are put
    // on, since that is when the materials are chosen.
    gm->UAMode = true;
    player->SetSkin(*t.playerSkin);
    bots[0]->DisplayOpponent();
    auto materialsOf = [](PlayerScript& seat) {
        std::vector<engine::Renderer*> renderers;
        seat.model3D->GetComponentsInChildren<engine::Renderer>(renderers, true);
        return renderers;
    };
    // An empty list would let the player's loop below pass without comparing anything.
    ASSERT_FALSE(materialsOf(*player).empty());
    for (auto* r : materialsOf(*player)) EXPECT_EQ(r->sharedMaterial(), gm->matBlue);
    for (auto* r : materialsOf(*bots[0])) EXPECT_EQ(r->sharedMaterial(), gm->matRed);
}

TEST_F(RevealScene, ARenameIsStoredAndShownOnTheSeatAndTheBoard) {
    Load();
    // Dropping earlier haptics leaves just the rename's own, so the comparison at the end can
    // demand exactly one light impact.
    services.haptics->played.clear();
    player->ChangeNamePlayer("Noor");
    EXPECT_EQ(PlayerPrefs::GetString("NamePlayer"), "Noor");
    EXPECT_EQ(player->namePlayerSave, "Noor");
    EXPECT_EQ(player->namePlayer->text, "Noor");
    EXPECT_EQ(player->playerChangeText->text, "Noor");
    EXPECT_EQ(board->rows[0].name->text, "Noor");
    EXPECT_EQ(services.haptics->played, std::vector<engine::HapticType>{engine::HapticType::LightImpact});
}
