/*
 * Other code reaches the manager through Instance, changes amounts with the public methods and
 * leaves the tween callbacks to the private ones.
 */
#pragma once
// The currency balance (persisted) and the pending amount of the running
// match, with their count-up displays.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

class CurrencyManager : public engine::Behaviour<CurrencyManager> {
public:
    CurrencyManager();

    // Set in Awake, so it must not be used before then.
    static engine::Ref<CurrencyManager> Instance;
    static constexpr const char* CurrencyAmountKey = "TotalCurrencyKey";

    engine::Ref<engine::GameObject> currencyDisplayerPanel;
    engine::Ref<engine::Text> currencyText;
    // The balance's look in its small box (amount_text.h).
    int abbreviateFrom = 100000;
    std::string groupSeparator = ",";
    int totalCurrency = 0;
    // The places that show the pending amount, all given the same text; null entries are skipped.
    std::vector<engine::Ref<engine::Text>> TMPCurrencyText;
    int TMPCurrency = 0;
    // Last whole number the balance count-up showed, compared to decide on a vibration.
    int previousValueCurrency = 0;
    // The multiplier's tween; -1 once SwitchTMPtoTotalCurrency has ended it, or before the first
    // one.
    int idTweenTMP = -1;

    void Awake() override;

    void AddCurrency(int currencyToAdd, float timeAdd);
    bool RemoveCurrency(int currencyAmountToRemove);
    void AddTMPCurrency(int toAdd);
    void MultiplicateTMPCurrency(float multi);
    void SwitchTMPtoTotalCurrency(float time);
    void UpdateCurrencyText(int currencyAmount);
    void UpdateTMPCurrencyText(int currencyAmount);
    void HideCurrencyDisplayer();
    void ShowCurrencyDisplayer();

private:
    void UpdateCurrency(float t, int from, int to);
    void UpdateTMPCurrency(float t);
};
