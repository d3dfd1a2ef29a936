#pragma once
// PlayerScript: one seat of the studio, the player's or a bot's. Owns the
// seat's model, podium, name and rank labels, score and progress grid; for a
// bot also the answer model (accuracy rows and reaction timer).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "match/element_grid.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "services/usernames_manager.h"

// The director's header may be the one including this one.
// Held by reference only: what the seat points at is complete in the source.
class GameManager;
class IKManager;
class LevelManagerGame;
class PupitreScript;
namespace engine {
class Animator;
class ParticleSystem;
class TextMesh;
}  // namespace engine

class PlayerScript : public engine::Behaviour<PlayerScript> {
public:
    using State = ElementGrid::State;

    enum class TypeGame : int { OnBoarding = 0, Normal = 1, League = 2 };

    // Chances of a right answer, in percent, by situation against the player.
    struct PourcentageOpponent {
        TypeGame type = TypeGame::OnBoarding;
        int LastTurnWinning = 0;
        int LastTurnEquality = 0;
        int LastTurnLosingSmall = 0;
        int LastTurnLosingBig = 0;
        int TurnWinning = 0;
        int TurnEquality = 0;
        int TurnLosingSmall = 0;
        int TurnLosingBig = 0;
        // The first level the row plays at: rows of one kind from several
        // levels make a difficulty ramp (the row of the highest level reached).
        int fromLevel = 1;
    };

    static constexpr const char* kNamePlayerKey = "NamePlayer";
    static constexpr const char* kRankKey = "Rank";

    PlayerScript();

    engine::Ref<GameManager> gm;
    engine::Ref<LevelManagerGame> lvlM;
    bool isPlayer = false;
    // Sound cue of this seat's buzzer (each seat sounds different); empty: none.
    std::string buzzerSound;
    engine::Ref<engine::Text> playerChangeText;
    engine::Ref<engine::GameObject> LoadingPos;
    engine::Ref<engine::GameObject> posCamera;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::GameObject> parentGridScore;
    engine::Ref<engine::GameObject> element;  // template holding an ElementGrid
    std::vector<engine::Ref<ElementGrid>> listElement;
    int score = 0;
    engine::Ref<engine::ParticleSystem> reflection;
    int pourcentageGoodAnswer = 0;
    engine::Ref<engine::GameObject> InfoPlayer;
    engine::Ref<engine::GameObject> posInfoAnswer;
    std::string namePlayerSave;
    engine::Ref<engine::TextMesh> namePlayer;
    engine::Ref<engine::Text> namePlayerUI;
    engine::Ref<engine::GameObject> model3D;
    engine::Ref<engine::Animator> anim;
    engine::Ref<IKManager> ikM;
    engine::Ref<PupitreScript> Buzzer;
    float chanceEmote = 0.0f;  // percent
    engine::Ref<engine::GameObject> posEmot;
    glm::vec2 reflectionAfterAnswerPlayer{0.5f, 1.5f};  // (min, max) seconds
    engine::Ref<engine::GameObject> ampouleIdea;
    glm::vec3 initScaleAmpoule{1.0f};
    engine::Ref<engine::GameObject> bulleTyping;
    engine::Ref<engine::TextMesh> TextTyping;
    // The typed reply's colour once judged.
    glm::vec4 colorTypedRight{0.12f, 0.62f, 0.29f, 1.0f};
    glm::vec4 colorTypedWrong{0.83f, 0.2f, 0.17f, 1.0f};
    engine::Ref<engine::ParticleSystem> spawnParticle;
    State currentState = State::normal;
    bool isReflection = false;
    // Shown on a bot's seat while it thinks, until its buzzer press, so that
    // a player sees the race; it pulses meanwhile.
    engine::Ref<engine::GameObject> thinkingCue;
    float thinkingPulseTime = 0.45f;
    std::vector<PourcentageOpponent> listPourcentage;
    std::map<TypeGame, PourcentageOpponent> dicoPourcentage;
    // The row of that kind for the player's level: the one of the highest
    // `fromLevel` reached, else the first; null when the kind has none.
    const PourcentageOpponent* RowFor(TypeGame type, int level) const;
    static const PourcentageOpponent* RowFor(const std::vector<PourcentageOpponent>& rows, TypeGame type, int level);
    PourcentageOpponent currentPourcentage;
    engine::Ref<engine::ParticleSystem> DieEffect;  // template
    engine::Ref<engine::ParticleSystem> SpokeEffect;
    std::shared_ptr<engine::Material> matBurn;
    std::vector<engine::Ref<engine::GameObject>> listSkinMen;    // model templates
    std::vector<engine::Ref<engine::GameObject>> listSkinWomen;  // model templates
    bool men = false;
    std::string nameSkin;
    std::vector<engine::Ref<engine::GameObject>> listPupitre;  // podium templates
    engine::Ref<engine::GameObject> posPupitre;
    int rankPlayer = 0;
    engine::Ref<engine::TextMesh> rankText;
    engine::Ref<engine::Text> rankTextUI;
    engine::Ref<engine::GameObject> InfoRank;

    // `lvl` has no effect.
    void Init(int nbTurn, int lvl);
    void DisplayOpponent();
    void DisplayName(bool display);
    virtual void StartGame();

    // Bot reaction timer: thinking ("EndReflection" pending), then pressing
    // ("Reply" 0.5 s later).
    void Reflection(float timeReflection);
    void EndReflection();
    // Re-draws the remaining thinking time; a bot already pressing is left alone.
    void EndReflectionQuicker();
    void Reply();
    void ShowThinking(bool on);
    void MarkCurrentCell(int index);
    void ReplyAnswer();

    bool ChooseAnswer();
    void ChooseAnswer(State stateChoose);
    void SaveAnswer(State answer);
    int DefinePourcentageGoodAnswer();
    // The row's percentage for a bot scoring botScore against playerScore.
    static int PourcentageFor(const PourcentageOpponent& row, int botScore, int playerScore, bool lastTurn);

    void SetTurn(int index, State state);
    void SetTurn(int index);
    void SetStateToNormal();

    // Closes the typed reply's bubble at once (the end screens take over).
    void HideAnswerTyping();
    void DisplayAnswerTyping(const std::string& textType, bool goodAnswer);

    void WinGame();
    void IncrementRank(int increment);
    void SetRank(int rank);
    void ChangeNamePlayer(const std::string& newName);
    // The stored name ("Player" when none), cut to kNameLengthLimit
    // characters whatever the store holds.
    static std::string SavedName();
    static constexpr std::size_t kNameLengthLimit = UsernamesManager::kNameLengthLimit;

    void SetSkin(const engine::GameObject& newSkin);
    void SetSkinPupitre(const engine::GameObject& skinP);
    std::string SkinName() const { return nameSkin; }

    void SuccessQuestion();
    void failQuestion();
    void Die();
    void ChangeMaterial(const std::shared_ptr<engine::Material>& m);

    static const char* TypeGameName(TypeGame type);

protected:
    // The bot's rank at the reveal, drawn around the player's.
    virtual void DrawRank();
    // Whether SetSkin recolours the model (blue player, red bots).
    virtual bool RecolourModels() const;

    bool haptics_ = true;  // the buzzer press's haptic cue

private:
    void BuildAccuracyRows();
    TypeGame CurrentTypeGame() const;
    const engine::GameObject* DrawSkin() const;
    int BoardRow() const;  // its row on the results board
    void ScoreRight();
    void SpawnEmote(const std::vector<engine::Ref<engine::GameObject>>& emotes, float draw);
    void ShowScore();
};
