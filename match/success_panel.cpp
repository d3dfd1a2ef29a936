/*
 * Shows one of two views after a win and leads from collecting to a restart. SetButtonCurrency and
 * DisplayLeagueSuccess each turn their own view on and the other off. CollectAndContinue has
 * CurrencyManager move its pending currency into the total and schedules Restart, which asks the
 * MatchDirector to restart the game.
 */
#include "match/success_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "economy/currency_manager.h"
#include "director/match_director.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "services/vibration_manager.h"
#include "economy/shop_item.h"
#include "world/script_localisation.h"

namespace {
constexpr float kCountDownTime = 1.0f;
// Longer than kCountDownTime, which leaves the currency count 0.2 s to spare before the restart.
constexpr float kRestartDelay = 1.2f;
constexpr float kLostItDelay = 1.5f;
constexpr float kLostItTime = 0.5f;

void SetLayerRecursively(engine::GameObject& obj, const std::string& layer) {
    obj.layer = layer;
    for (auto& child : obj.children()) SetLayerRecursively(*child, layer);
}

void DestroyChildren(engine::GameObject& parent) {
    for (auto& child : parent.children()) engine::Destroy(*child);
}
}  // namespace

// Invoke finds Restart by this name, so it must match the string used in CollectAndContinue.
Success_Panel::Success_Panel() { Expose("Restart", &Success_Panel::Restart); }

void Success_Panel::Awake() {
    UIPanel::Awake();
    // Zero scale hides it until DisplayLeagueSuccess grows it, from 1.5 s to 2 s after that call.
    if (lostITObj) lostITObj->transform().localScale = glm::vec3(0.0f);
}

void Success_Panel::SetButtonCurrency(int amount) {
    if (leagueSuccess) leagueSuccess->SetActive(false);
    if (normalSuccess) normalSuccess->SetActive(true);
    amountSave = amount;
    if (textButton) textButton->text = std::to_string(amount);
    // The offer has a floor: with amountMiniSuccess at 100, an amount of 20 offers 100 rather than
    // 60, and 50 offers 150.
    if (tripleButtonText) tripleButtonText->text = std::to_string(std::max(3 * amount, amountMiniSuccess));
}

void Success_Panel::DisplayLeagueSuccess(ScriptLocalisation* item) {
    if (normalSuccess) normalSuccess->SetActive(false);
    if (leagueSuccess) leagueSuccess->SetActive(true);
    if (!item) {
        engine::Log::Error("Missing Rewarded Item");
        return;
    }
    auto* reward = item->rewardedItem.get();
    // Set before the model is checked, so a reward without a model is still recorded; a null item
    // returns earlier and leaves the previous value.
    itemToUnlock = reward;
    if (reward && reward->ObjectToSpawn())
        ShowRewardModel(*reward->ObjectToSpawn(), item->scaleReward);
    else
        engine::Log::Error("Missing Rewarded Item");
    if (lostITObj) engine::Tweens::Scale(*lostITObj, glm::vec3(1.0f), kLostItTime).SetDelay(kLostItDelay);
}

void Success_Panel::ShowRewardModel(const engine::GameObject& model, const glm::vec3& scaleReward) {
    if (!posrewarded) return;
    // Clears the mount first, so a second call replaces the model instead of stacking another copy
    // on it.
    DestroyChildren(*posrewarded);
    auto& copy = engine::Instantiate(model, posrewarded.get(), posrewarded->transform().position(),
                                     posrewarded->transform().rotation());
    SetLayerRecursively(copy, "UI");
    copy.SetActive(true);
    copy.transform().localScale = scaleReward;
}

void Success_Panel::CollectAndContinue() {
    // A second press before the reload would credit the pending amount twice.
    if (collected_) return;
    collected_ = true;
    VibrationManager::VibrateMedium();
    if (auto* currency = CurrencyManager::Instance.get()) {
        currency->SwitchTMPtoTotalCurrency(kCountDownTime);
        if (textButton) currency->TMPCurrencyText.push_back(textButton);
    }
    Invoke("Restart", kRestartDelay);
}

void Success_Panel::Restart() {
    if (MatchDirector::instance) MatchDirector::instance->RestartGame();
}
