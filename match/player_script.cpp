/*
 * Runs one seat of a match, the human's or a bot's, from set-up to the win pose. Init comes first:
 * it fetches the managers and builds the answer grid. A bot's model then stays hidden until
 * DisplayOpponent draws its name, model, podium and rank. Thinking is a chain of timed calls,
 * Reflection, EndReflection and Reply, which ends by pressing the buzzer and telling the game
 * manager. The verdict waits in currentState, written by ChooseAnswer or SaveAnswer, until SetTurn
 * turns it into score, buzzer colour, emote and grid mark.
 */
#include "match/player_script.h"

#include <set>

#include <algorithm>

#include "economy/currency_manager.h"
#include "match/game_manager.h"
#include "match/ik_manager.h"
#include "match/manage_score_end.h"
#include "match/pupitre_script.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particle_system.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/render_model.h"
#include "platform/saturate.h"
#include "platform/text_limit.h"
#include "platform/text_mesh.h"
#include "platform/tween.h"
#include "services/sound_manager.h"
#include "services/usernames_manager.h"
#include "services/vibration_manager.h"
#include "world/level_manager_game.h"

using engine::Ease;
using engine::PlayerPrefs;
using engine::Tweens;

namespace {
constexpr float kPanelTime = 0.2f;
// Pause between the end of the thinking time and the press itself; EndReflectionQuicker has no
// effect during it.
constexpr float kPressDelay = 0.5f;
constexpr float kScorePopTime = 0.1f;
constexpr float kBubbleOpenTime = 0.2f;
// With the other bubble times, a full showing lasts 0.2 + 0.75 + 0.2 + 1.5 + 0.2 = 2.85 s.
constexpr float kBubbleVerdictDelay = 0.75f;
constexpr float kBubbleVerdictTime = 0.2f;
constexpr float kBubbleCloseDelay = 1.5f;
constexpr float kBubbleCloseTime = 0.2f;
constexpr float kWinHandTime = 0.5f;

void SetScaleNow(engine::GameObject* obj, float s) {
    if (obj) obj->transform().localScale = glm::vec3(s);
}

void DestroyChildren(engine::GameObject& parent) {
    for (auto& child : parent.children()) engine::Destroy(*child);
}

// Looks on the object itself before its children, so a component may sit on the root of a model or
// deeper. Null when neither has one.
template <class T>
T* FindOn(engine::GameObject& obj) {
    if (T* own = obj.GetComponent<T>()) return own;
    return obj.GetComponentInChildren<T>(true);
}
}  // namespace

// Invoke and CancelInvoke reach these two by name; renaming one means changing its string here and
// at each call.
PlayerScript::PlayerScript() {
    Expose("EndReflection", &PlayerScript::EndReflection);
    Expose("Reply", &PlayerScript::Reply);
}

const char* PlayerScript::TypeGameName(TypeGame type) {
    switch (type) {
        case TypeGame::OnBoarding: return "OnBoarding";
        case TypeGame::Normal: return "Normal";
        case TypeGame::League: return "League";
    }
    return "OnBoarding";
}

// --- set-up ---------------------------------------------------------------------

void PlayerScript::Init(int nbTurn, int /*lvl*/) {
    // Both managers may be null, so later methods test them before use.
    gm = GameManager::instance;
    lvlM = LevelManager::Game();
    score = 0;
    ShowScore();
    ShowThinking(false);

    if (parentGridScore && element) {
        auto& anchor = parentGridScore->transform();
        // One cell per turn, appended in turn order: the index given to SetTurn and
        // MarkCurrentCell is a position in this list.
        for (int i = 0; i < nbTurn; ++i) {
            auto& copy = engine::Instantiate(*element, parentGridScore.get(), anchor.position(), anchor.rotation());
            auto* cell = copy.GetComponent<ElementGrid>();
            if (!cell) continue;
            listElement.push_back(cell);
            cell->Init();
        }
    }

    // Starts closed, so that DisplayName(true) has something to grow from.
    SetScaleNow(InfoPlayer.get(), 0.0f);

    if (isPlayer) {
        namePlayerSave = SavedName();
        if (playerChangeText) playerChangeText->text = namePlayerSave;
        if (namePlayer) namePlayer->text = namePlayerSave;
        SetRank(PlayerPrefs::GetInt(kRankKey, 1));
    } else {
        // The bot stays unseen until DisplayOpponent has drawn a model for it.
        if (model3D) model3D->SetActive(false);
        if (ampouleIdea) {
            initScaleAmpoule = ampouleIdea->transform().localScale;
            SetScaleNow(ampouleIdea.get(), 0.0f);
        }
        BuildAccuracyRows();
    }

    SetScaleNow(bulleTyping.get(), 0.0f);
}

// The first row of a type wins; a later one of the same type is a step of
// the ramp when it starts at another level.
void PlayerScript::BuildAccuracyRows() {
    // The pair is the key: with rows Normal/1, Normal/10 and Normal/1, the third is logged and
    // skipped. The map is keyed by type alone and emplace does not overwrite, so it keeps
    // Normal/1, while RowFor reads the steps from the list.
    std::set<std::pair<TypeGame, int>> seen;
    for (const auto& row : listPourcentage) {
        if (!seen.insert({row.type, row.fromLevel}).second) {
            engine::Log::Error(std::string("ERROR : already contain the Key : ") + TypeGameName(row.type));
            continue;
        }
        dicoPourcentage.emplace(row.type, row);
    }
}

// Picks the highest step not above the level, whatever the order of the rows. With steps at 5, 10
// and 20, level 12 gets the step at 10; level 3 has reached none and gets the lowest, 5. Null when
// no row has the type. The pointer refers into rows, so it lasts only as long as that vector is
// unchanged.
const PlayerScript::PourcentageOpponent* PlayerScript::RowFor(const std::vector<PourcentageOpponent>& rows,
                                                              TypeGame type, int level) {
    const PourcentageOpponent* reached = nullptr;  // the highest step reached
    const PourcentageOpponent* lowest = nullptr;   // while none is
    for (const auto& row : rows) {
        if (row.type != type) continue;
        if (row.fromLevel <= level && (!reached || row.fromLevel > reached->fromLevel)) reached = &row;
        if (!lowest || row.fromLevel < lowest->fromLevel) lowest = &row;
    }
    return reached ? reached : lowest;
}

const PlayerScript::PourcentageOpponent* PlayerScript::RowFor(TypeGame type, int level) const {
    if (const auto* row = RowFor(listPourcentage, type, level)) return row;
    auto it = dicoPourcentage.find(type);
    return it == dicoPourcentage.end() ? nullptr : &it->second;
}

void PlayerScript::ShowScore() {
    if (scoreText) scoreText->text = std::to_string(score);
}

// --- reveal ---------------------------------------------------------------------

void PlayerScript::DisplayOpponent() {
    // Drawn before the name and the model because both depend on it.
    men = engine::Random::Range(0, 100) < 50;

    const std::string name = UsernamesManager::Instance() ? UsernamesManager::Instance()->getnameBot(men) : "";
    // The results board has a row for every seat.
    if (ManageScoreEnd::instance) ManageScoreEnd::instance->SetName(BoardRow(), name);
    if (namePlayer) namePlayer->text = name;
    if (namePlayerUI) namePlayerUI->text = name;
    namePlayerSave = name;

    // With no template to wear, the model stays hidden but the name, podium and rank are still
    // shown.
    if (const engine::GameObject* skin = DrawSkin()) {
        if (model3D) model3D->SetActive(true);
        SetSkin(*skin);
    }

    if (!listPupitre.empty()) {
        const auto& podium = listPupitre[engine::Random::Range(0, static_cast<int>(listPupitre.size()))];
        if (podium) SetSkinPupitre(*podium);
    }

    DrawRank();
    DisplayName(true);
    if (spawnParticle) spawnParticle->Play();
}

// The bot's rank follows the player's, within two; it is never stored.
void PlayerScript::DrawRank() {
    // The upper bound is exclusive, so the offset runs from -2 to 2. For a player at rank 1 the
    // sum lies between -1 and 3, and the floor brings it to 1, 2 or 3. The saturating sum keeps a
    // rank near the integer limit from wrapping.
    const int rank = engine::SaturatingAdd(PlayerPrefs::GetInt(kRankKey, 1), engine::Random::Range(-2, 3));
    SetRank(std::max(1, rank));
}

bool PlayerScript::RecolourModels() const { return gm && gm->UAMode; }

// The player's row first, then the bots' in seat order; -1 for no row.
int PlayerScript::BoardRow() const {
    // The bot at opponent[0] has row 1, since row 0 belongs to the player. The seat is found by
    // identity, so this bot must already be in the opponent list.
    if (isPlayer) return 0;
    if (!gm) return -1;
    for (size_t i = 0; i < gm->opponent.size(); ++i)
        if (gm->opponent[i].get() == this) return static_cast<int>(i) + 1;
    return -1;
}

// Uniform among the templates worn by nobody else: not the player's current
// model, nor one a bot revealed before this one wears. When the list holds no
// such model, only the player's is avoided; a list where every template has
// the player's model name would never end the draw: then any is taken.
const engine::GameObject* PlayerScript::DrawSkin() const {
    const auto& list = men ? listSkinMen : listSkinWomen;
    if (list.empty()) return nullptr;
    std::vector<std::string> avoid;
    if (gm && gm->player) avoid.push_back(gm->player->nameSkin);
    // Captures avoid by reference, so each call tests the names gathered so far: first the
    // player's alone, then the bots' as well.
    const auto anyFree = [&] {
        return std::any_of(list.begin(), list.end(), [&](const auto& t) {
            return t && std::find(avoid.begin(), avoid.end(), t->name) == avoid.end();
        });
    };
    // Must be taken before the bots' names are added: it asks whether the list offers anything
    // besides the player's model.
    const bool anyOther = anyFree();
    if (!anyOther) engine::Log::Error("PlayerScript : every bot model has the player's model name");
    // Stops at this seat, so only bots placed earlier in the list count. They must have drawn
    // their skin already for their names to be of use here.
    for (size_t i = 0; gm && i < gm->opponent.size() && gm->opponent[i].get() != this; ++i)
        if (gm->opponent[i]) avoid.push_back(gm->opponent[i]->nameSkin);
    // Too few models for everyone: cutting the list to its first entry drops the later bots' names
    // and lets bots share a model. The player's name was pushed first, so it is the one kept.
    if (!anyFree()) avoid.resize(std::min<size_t>(avoid.size(), 1));
    // A barred pick is drawn again, which leaves the free templates equally likely: with four
    // templates and one barred, each of the other three has one chance in three. When nothing but
    // the player's model exists, the first pick is taken as it comes.
    while (true) {
        const auto& pick = list[engine::Random::Range(0, static_cast<int>(list.size()))];
        if (!anyOther) return pick.get();
        if (pick && std::find(avoid.begin(), avoid.end(), pick->name) == avoid.end()) return pick.get();
    }
}

// Showing is animated, hiding is immediate.
void PlayerScript::DisplayName(bool display) {
    if (!InfoPlayer) return;
    if (display)
        Tweens::Scale(*InfoPlayer, glm::vec3(1.0f), kPanelTime).SetEase(Ease::InBack);
    else
        SetScaleNow(InfoPlayer.get(), 0.0f);
}

// Replaces the model under model3D and rebinds what depended on the old one. It works before or
// after SetSkinPupitre: whichever runs second finds the other's part and puts the hands on the
// buzzer.
void PlayerScript::SetSkin(const engine::GameObject& newSkin) {
    if (!model3D) return;
    DestroyChildren(*model3D);
    // DrawSkin compares this name to keep later bots from wearing the same model.
    nameSkin = newSkin.name;
    auto& copy = engine::Instantiate(newSkin, model3D.get(), model3D->transform().position(),
                                     model3D->transform().rotation());
    // Both pointed into the old model, so they are looked up again on the copy; either may be null
    // afterwards.
    ikM = FindOn<IKManager>(copy);
    anim = FindOn<engine::Animator>(copy);
    if (anim) anim->SetBool("StopShop", true);
    if (Buzzer && ikM) ikM->SetIK(Buzzer->posHandRight.get(), Buzzer->posHandLeft.get());
    // The new copy arrives with its template's materials, so the team colour has to be applied
    // again after each change of skin.
    if (gm && RecolourModels()) ChangeMaterial(isPlayer ? gm->matBlue : gm->matRed);
}

// Swaps the podium and, with it, the Buzzer that the press, the colours and the hand positions go
// through. A podium without a PupitreScript is still displayed, but Buzzer is then null and those
// steps are skipped.
void PlayerScript::SetSkinPupitre(const engine::GameObject& skinP) {
    if (!posPupitre) return;
    DestroyChildren(*posPupitre);
    auto& copy = engine::Instantiate(skinP, posPupitre.get(), posPupitre->transform().position(),
                                     posPupitre->transform().rotation());
    Buzzer = copy.GetComponent<PupitreScript>();
    if (!Buzzer) return;
    Buzzer->ActivateEffect();
    if (ikM) ikM->SetIK(Buzzer->posHandRight.get(), Buzzer->posHandLeft.get());
}

// --- match ----------------------------------------------------------------------

void PlayerScript::StartGame() {
    // Closes the name and rank panels for any seat; the rest is for bots, as the player needs no
    // accuracy.
    if (InfoPlayer) Tweens::Scale(*InfoPlayer, glm::vec3(0.0f), kPanelTime).SetEase(Ease::InBack);
    if (InfoRank) Tweens::Scale(*InfoRank, glm::vec3(0.0f), kPanelTime).SetEase(Ease::InBack);
    if (isPlayer) return;
    const TypeGame type = CurrentTypeGame();
    // The row is chosen once and copied, so accuracy follows the level at the start of the match.
    // Without a level manager, level 1 is assumed.
    const PourcentageOpponent* row = RowFor(type, lvlM ? lvlM->CurrentLevelIndex : 1);
    if (!row) {
        engine::Log::Error(std::string("ERROR : no accuracy row for : ") + TypeGameName(type));
        return;
    }
    currentPourcentage = *row;
}

// League outranks the level. The comparison is strict: with onBoardingLevel at 3, level 3 is still
// OnBoarding and level 4 is Normal. Without a level manager, a match outside the league counts as
// OnBoarding.
PlayerScript::TypeGame PlayerScript::CurrentTypeGame() const {
    if (gm && gm->isLeague) return TypeGame::League;
    if (lvlM && lvlM->CurrentLevelIndex > lvlM->onBoardingLevel) return TypeGame::Normal;
    return TypeGame::OnBoarding;
}

// Starts the thinking chain. The buzzer is pressed timeReflection + 0.5 s later, unless
// EndReflectionQuicker replaces the first delay.
void PlayerScript::Reflection(float timeReflection) {
    isReflection = true;
    ShowThinking(true);
    Invoke("EndReflection", timeReflection);
}

void PlayerScript::ShowThinking(bool on) {
    if (!thinkingCue) return;
    // The pulse loops without end, so it must be cancelled before the cue is hidden or a new pulse
    // starts; otherwise two would drive the same alpha.
    engine::Tweens::CancelAll(*thinkingCue);
    thinkingCue->SetActive(on);
    if (!on) return;
    // A cancelled pulse leaves the alpha wherever it stopped; back at 1, the new one swings
    // between 1 and 0.25.
    if (auto* image = thinkingCue->GetComponent<engine::Image>()) image->color.a = 1.0f;
    engine::Tweens::Alpha(*thinkingCue, 0.25f, thinkingPulseTime).SetEase(Ease::InOutSine).SetLoopPingPong(-1);
}

void PlayerScript::EndReflection() {
    // Cleared before the press is scheduled, which is what makes EndReflectionQuicker leave a
    // pending Reply alone. The thinking cue stays on until Reply.
    isReflection = false;
    Invoke("Reply", kPressDelay);
}

void PlayerScript::EndReflectionQuicker() {
    // Only a bot still thinking: once "Reply" is pending, a new "EndReflection"
    // would press the buzzer a second time.
    if (!isReflection) return;
    // The original call has to go first, or both would fire and each would schedule a Reply.
    CancelInvoke("EndReflection");
    Invoke("EndReflection", engine::Random::Range(reflectionAfterAnswerPlayer.x, reflectionAfterAnswerPlayer.y));
}

void PlayerScript::Reply() {
    ShowThinking(false);
    ReplyAnswer();
    if (gm) gm->PlayerAnswer();
}

void PlayerScript::ReplyAnswer() {
    // Only the bots' buzzers vibrate; the player's own press has its haptic.
    if (!haptics_) {
    } else if (!isPlayer) {
        VibrationManager::VibrateMedium(buzzerSound);
    } else if (!buzzerSound.empty()) {
        SoundManager::Play(buzzerSound);
    }
    if (Buzzer) Buzzer->ActivateBuzzer();
}

// Chooses the accuracy from the gap to the player. With the player on 5, a bot on 6 is winning, on
// 5 level, on 4 losing small, and on 3 or less losing big. The last turn has its own four values.
int PlayerScript::PourcentageFor(const PourcentageOpponent& row, int botScore, int playerScore, bool lastTurn) {
    const int behind = playerScore - botScore;
    if (behind < 0) return lastTurn ? row.LastTurnWinning : row.TurnWinning;
    if (behind == 0) return lastTurn ? row.LastTurnEquality : row.TurnEquality;
    if (behind == 1) return lastTurn ? row.LastTurnLosingSmall : row.TurnLosingSmall;
    return lastTurn ? row.LastTurnLosingBig : row.TurnLosingBig;
}

int PlayerScript::DefinePourcentageGoodAnswer() {
    const int playerScore = gm ? gm->ScorePlayer() : 0;
    // Turns count from 0: in a match of 10, the last has index 9.
    const bool lastTurn = gm && gm->currentTurnIndex == gm->countTurn - 1;
    pourcentageGoodAnswer = PourcentageFor(currentPourcentage, score, playerScore, lastTurn);
    return pourcentageGoodAnswer;
}

bool PlayerScript::ChooseAnswer() {
    DefinePourcentageGoodAnswer();
    // The draw runs from 0 to 100, both included. A percentage of 100 accepts any draw; 70 accepts
    // the 71 draws from 0 to 70.
    const bool right = engine::Random::Range(0, 101) <= pourcentageGoodAnswer;
    currentState = right ? State::validate : State::wrong;
    return right;
}

// Imposes the verdict instead of drawing it; pourcentageGoodAnswer is left untouched.
void PlayerScript::ChooseAnswer(State stateChoose) { currentState = stateChoose; }

void PlayerScript::SaveAnswer(State answer) { currentState = answer; }

// The state must be stored first, since the other overload reads it from currentState.
void PlayerScript::SetTurn(int index, State state) {
    currentState = state;
    SetTurn(index);
}

// Applies the stored verdict. A state that is neither validate nor wrong brings no point, buzzer
// colour or emote, but is still written to the cell. Each call on a right answer adds a point, so
// it must run once per turn.
void PlayerScript::SetTurn(int index) {
    const float draw = engine::Random::Range(0.0f, 100.0f);
    if (currentState == State::validate) {
        ScoreRight();
        if (Buzzer) Buzzer->SetColorBuzzer(PupitreScript::State::Win);
        if (gm) SpawnEmote(gm->listEmotHappy, draw);
    } else if (currentState == State::wrong) {
        if (Buzzer) Buzzer->SetColorBuzzer(PupitreScript::State::Lose);
        if (gm) SpawnEmote(gm->listEmotUnHappy, draw);
    }
    if (index >= 0 && static_cast<size_t>(index) < listElement.size() && listElement[index])
        listElement[index]->SetState(currentState, posInfoAnswer.get());
}

// The question in play shows on every seat's grid, not only the first.
void PlayerScript::MarkCurrentCell(int index) {
    if (index < 0 || static_cast<size_t>(index) >= listElement.size() || !listElement[index]) return;
    // A cell already marked keeps its result.
    if (listElement[index]->currentState == State::normal) listElement[index]->SetState(State::current);
}

// Adds the point and pulses the label to 1.2 times its scale and back. The player's seat also
// earns currency, put in the temporary amount; bots earn none.
void PlayerScript::ScoreRight() {
    score += 1;
    ShowScore();
    if (scoreText) {
        auto& label = scoreText->gameObject();
        Tweens::Scale(label, label.transform().localScale * 1.2f, kScorePopTime).SetLoopPingPong(1);
    }
    if (isPlayer && gm && CurrencyManager::Instance) CurrencyManager::Instance->AddTMPCurrency(gm->currencyPerGoodAnswer);
}

void PlayerScript::SpawnEmote(const std::vector<engine::Ref<engine::GameObject>>& emotes, float draw) {
    // The draw acts as a percentage: with chanceEmote at 30, draws from 0 up to but not including
    // 30 spawn one. An empty slot in the list spawns nothing.
    if (draw >= chanceEmote || emotes.empty() || !posEmot) return;
    const auto& emote = emotes[engine::Random::Range(0, static_cast<int>(emotes.size()))];
    if (emote) engine::Instantiate(*emote, nullptr, posEmot->transform().position(), glm::quat(1, 0, 0, 0));
}

void PlayerScript::SetStateToNormal() { currentState = State::normal; }

// Opens, grows (right) or shrinks (wrong) after 0.75 s, turns green or red,
// and closes 1.5 s later.
void PlayerScript::DisplayAnswerTyping(const std::string& textType, bool goodAnswer) {
    if (!TextTyping) return;
    TextTyping->text = textType;
    if (!bulleTyping) return;
    engine::Ref<PlayerScript> self(this);
    // Each stage starts from the previous one's completion, so the verdict cannot overtake the
    // opening. The seat may be destroyed meanwhile, as Die does, so every callback tests self
    // again. The text takes its colour when the verdict tween ends, 1.15 s after the start.
    Tweens::Scale(*bulleTyping, glm::vec3(1.0f), kBubbleOpenTime).SetOnComplete([self, goodAnswer] {
        if (!self || !self->bulleTyping) return;
        Tweens::Scale(*self->bulleTyping, glm::vec3(goodAnswer ? 1.2f : 0.8f), kBubbleVerdictTime)
            .SetEase(Ease::OutBack)
            .SetDelay(kBubbleVerdictDelay)
            .SetOnComplete([self, goodAnswer] {
                if (!self) return;
                if (self->TextTyping) self->TextTyping->color = goodAnswer ? self->colorTypedRight : self->colorTypedWrong;
                if (self->bulleTyping)
                    Tweens::Scale(*self->bulleTyping, glm::vec3(0.0f), kBubbleCloseTime).SetDelay(kBubbleCloseDelay);
            });
    });
}

void PlayerScript::HideAnswerTyping() {
    // Already closed: nothing to shrink.
    if (!bulleTyping || bulleTyping->transform().localScale.x <= 0.0f) return;
    // Without this, a verdict still waiting its 0.75 s would scale the bubble up again after it
    // had closed.
    Tweens::CancelAll(*bulleTyping);
    Tweens::Scale(*bulleTyping, glm::vec3(0.0f), kBubbleCloseTime);
}

// --- end of match ---------------------------------------------------------------

void PlayerScript::WinGame() {
    // The hands are released as the win pose starts, since the podium they rest on is being
    // hidden.
    if (InfoPlayer) Tweens::Scale(*InfoPlayer, glm::vec3(0.0f), kPanelTime).SetEase(Ease::InBack);
    if (ikM) ikM->MoveHandToBuzzer(false, kWinHandTime);
    if (anim) anim->SetBool("WinGame", true);
    if (Buzzer) Buzzer->Hide();
}

// The labels keep the rank shown at the start of the match.
void PlayerScript::IncrementRank(int increment) {
    // Saturates rather than wrapping, and saves at once. Bots share this method but have no stored
    // rank of their own, so it is meant for the player's seat.
    rankPlayer = engine::SaturatingAdd(rankPlayer, increment);
    PlayerPrefs::SetInt(kRankKey, rankPlayer);
}

// Sets the rank in memory and on the labels without saving it; IncrementRank does the saving.
void PlayerScript::SetRank(int rank) {
    rankPlayer = rank;
    if (rankText) rankText->text = std::to_string(rank);
    if (isPlayer && rankTextUI) rankTextUI->text = std::to_string(rank);
}

// Cut on reading too, so a longer name already in storage still fits the labels.
std::string PlayerScript::SavedName() {
    return engine::CutText(PlayerPrefs::GetString(kNamePlayerKey, "Player"), kNameLengthLimit);
}

// The cut name goes to the labels, the storage and row 0 of the results board, so they agree
// without another Init.
void PlayerScript::ChangeNamePlayer(const std::string& typed) {
    VibrationManager::VibrateLight();
    const std::string newName = engine::CutText(typed, kNameLengthLimit);
    namePlayerSave = newName;
    if (playerChangeText) playerChangeText->text = newName;
    if (namePlayer) namePlayer->text = newName;
    PlayerPrefs::SetString(kNamePlayerKey, newName);
    if (ManageScoreEnd::instance) ManageScoreEnd::instance->SetName(0, newName);
}

// --- other operations -----------------------------------------------------------

void PlayerScript::SuccessQuestion() {
    if (anim) anim->SetTrigger("success");
}

void PlayerScript::failQuestion() {
    if (anim) anim->SetTrigger("fail");
}

void PlayerScript::Die() {
    if (DieEffect) {
        // The effect gets no parent, so it outlives the seat destroyed below.
        auto& effect = engine::Instantiate(DieEffect->gameObject(), nullptr, transform().position(),
                                           DieEffect->transform().rotation());
        if (auto* particles = effect.GetComponent<engine::ParticleSystem>()) particles->Play();
    }
    engine::Destroy(gameObject());
}

// Gives one shared material to the renderers under model3D, so a later change to that material
// shows on each of them.
void PlayerScript::ChangeMaterial(const std::shared_ptr<engine::Material>& m) {
    if (!model3D) return;
    std::vector<engine::Renderer*> renderers;
    model3D->GetComponentsInChildren<engine::Renderer>(renderers, true);
    for (auto* r : renderers) r->SetSharedMaterial(m);
}
