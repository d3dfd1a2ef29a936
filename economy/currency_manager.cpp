/*
 * Keeps the saved balance and a pending amount, and animates their texts. The stored numbers jump
 * to their final value at once, while tweens only move what is displayed. Pending coins are
 * gathered by AddTMPCurrency, may be multiplied, and are then credited by
 * SwitchTMPtoTotalCurrency, which goes through AddCurrency so the balance is also written to the
 * preferences.
 */
#include "economy/currency_manager.h"

#include "economy/amount_text.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/saturate.h"

#include "platform/player_prefs.h"
#include "platform/tween.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

engine::Ref<CurrencyManager> CurrencyManager::Instance;

CurrencyManager::CurrencyManager() = default;

void CurrencyManager::Awake() {
    Instance = this;
    totalCurrency = engine::PlayerPrefs::GetInt(CurrencyAmountKey, 0);
    UpdateCurrencyText(totalCurrency);
    TMPCurrency = 0;
}

void CurrencyManager::AddCurrency(int currencyToAdd, float timeAdd) {
    // The display already shows the old balance: the first frame must not tick.
    previousValueCurrency = totalCurrency;
    // Fixed before the tween starts, so the callback keeps its own start and end even if the
    // balance changes while it runs.
    const int target = engine::SaturatingAdd(totalCurrency, currencyToAdd);  // a full purse stays full
    if (currencyText) {
        // The tween may outlive this component, so the callback holds a reference and checks it
        // before each use.
        engine::Ref<CurrencyManager> self(this);
        engine::Tweens::Value(currencyText->gameObject(), static_cast<float>(totalCurrency),
                              static_cast<float>(target), timeAdd, [self, from = totalCurrency, target](float t) {
                                  if (self) self->UpdateCurrency(t, from, target);
                              });
    }
    // Set without waiting for the count-up, so a purchase made during the animation can already
    // spend the new coins.
    totalCurrency = target;
    engine::PlayerPrefs::SetInt(CurrencyAmountKey, totalCurrency);
}

void CurrencyManager::UpdateCurrency(float t, int from, int to) {
    // A float cannot hold every int: near the limit the count must not pass
    // the real balance.
    const int v = std::clamp(engine::ClampToInt(t), std::min(from, to), std::max(from, to));
    // Several frames can round to the same whole number; only a change vibrates.
    if (v != previousValueCurrency) {
        VibrationManager::VibrateLight(cue::Coin);
        previousValueCurrency = v;
    }
    UpdateCurrencyText(v);
}

// Either takes the whole amount or changes nothing: with a balance of 100, removing 100 leaves 0
// and returns true, while removing 101 returns false. The text changes at once, without a
// count-down.
bool CurrencyManager::RemoveCurrency(int amount) {
    if (amount < 0) {
        engine::Log::Error("CurrencyManager : cannot remove a negative amount");
        return false;
    }
    if (totalCurrency < amount) return false;
    totalCurrency -= amount;
    UpdateCurrencyText(totalCurrency);
    engine::PlayerPrefs::SetInt(CurrencyAmountKey, totalCurrency);
    return true;
}

void CurrencyManager::AddTMPCurrency(int toAdd) {
    TMPCurrency = engine::SaturatingAdd(TMPCurrency, toAdd);
    UpdateTMPCurrencyText(TMPCurrency);
}

void CurrencyManager::MultiplicateTMPCurrency(float multi) {
    // A multiplication still being animated must stop, or two tweens would write different values
    // to the same texts.
    engine::Tweens::Cancel(idTweenTMP);
    // Multiplied as double, because a float would lose whole coins in large amounts. 50 times 3
    // stores 150 at once, and the texts take half a second to get there.
    const int target = engine::ClampToInt(static_cast<double>(TMPCurrency) * multi, TMPCurrency);
    engine::Ref<CurrencyManager> self(this);
    idTweenTMP = engine::Tweens::Value(gameObject(), static_cast<float>(TMPCurrency), static_cast<float>(target), 0.5f,
                                       [self](float t) {
                                           if (self) self->UpdateTMPCurrency(t);
                                       });
    TMPCurrency = target;
}

void CurrencyManager::SwitchTMPtoTotalCurrency(float time) {
    // Credits the amount that includes any multiplier, even if its animation has not finished.
    AddCurrency(TMPCurrency, time);
    if (idTweenTMP != -1) {
        // The multiplier animation jumps to its end before the count-down.
        engine::Tweens::Cancel(idTweenTMP);
        idTweenTMP = -1;
        UpdateTMPCurrencyText(TMPCurrency);
    }
    engine::Ref<CurrencyManager> self(this);
    // Only the texts count down to 0 here; the TMPCurrency field keeps its value.
    engine::Tweens::Value(gameObject(), static_cast<float>(TMPCurrency), 0.0f, time, [self](float t) {
        if (self) self->UpdateTMPCurrency(t);
    });
}

void CurrencyManager::UpdateTMPCurrency(float t) { UpdateTMPCurrencyText(engine::ClampToInt(t)); }

void CurrencyManager::UpdateCurrencyText(int currencyAmount) {
    if (currencyText) currencyText->text = AmountText(currencyAmount, abbreviateFrom, groupSeparator);
}

void CurrencyManager::UpdateTMPCurrencyText(int currencyAmount) {
    // By index: a text appended while a tween runs is included from the next value.
    for (size_t i = 0; i < TMPCurrencyText.size(); ++i)
        if (TMPCurrencyText[i]) TMPCurrencyText[i]->text = std::to_string(currencyAmount);
}

void CurrencyManager::HideCurrencyDisplayer() {
    if (currencyDisplayerPanel) currencyDisplayerPanel->SetActive(false);
}

void CurrencyManager::ShowCurrencyDisplayer() {
    if (currencyDisplayerPanel) currencyDisplayerPanel->SetActive(true);
}
