/*
 * Fills the league screen from the values passed in and keeps no league progress of its own. Each
 * scene reference is tested before use, so a partly wired screen still shows the rest.
 * InitRewarded rebuilds the reward model on every call, while InitUI switches between the three
 * views.
 */
#include "world/league_panel.h"

#include <fmt/format.h>

#include "economy/shop_item.h"
#include "platform/engine.h"
#include "world/script_localisation.h"

namespace {
void SetLayerRecursively(engine::GameObject& obj, const std::string& layer) {
    obj.layer = layer;
    for (auto& child : obj.children()) SetLayerRecursively(*child, layer);
}
}  // namespace

std::string League_Panel::ProgressText(int current, int max) { return fmt::format("{:02d} / {:02d}", current, max); }

void League_Panel::InitProgress(int current, int max) {
    if (countUnlockRegion) countUnlockRegion->text = ProgressText(current, max);
}

void League_Panel::SetProgress(int current, int max) { InitProgress(current, max); }

void League_Panel::InitRewarded(ScriptLocalisation* item) {
    if (item) {
        if (localisationName) localisationName->text = item->displayName.empty() ? item->ID : item->displayName;
        if (localisationFlag && item->flagCountry) localisationFlag->sprite = item->flagCountry->picture;
    }
    if (!rewardedTransform) return;
    // Runs before the reward is checked, so a null item or one without a reward still clears the
    // previous model.
    for (auto& child : rewardedTransform->children()) engine::Destroy(*child);
    ShopItem_Spawnable* reward = item ? item->rewardedItem.get() : nullptr;
    const bool owned = reward && reward->IsUnlocked();
    if (possedObj) possedObj->SetActive(owned);
    if (rewardCaption) {
        rewardCaption->gameObject().SetActive(reward && !owned);
        rewardCaption->text = item && item->win() ? wonRewardText : rewardText;
    }
    // Past this point item is not null, because reward can only have come from it.
    if (!reward || !reward->ObjectToSpawn()) return;
    const auto& anchor = rewardedTransform->transform();
    auto& copy = engine::Instantiate(*reward->ObjectToSpawn(), rewardedTransform.get(), anchor.position(), anchor.rotation());
    SetLayerRecursively(copy, "UI");
    copy.SetActive(true);
    copy.transform().localScale = item->scaleReward;
}

void League_Panel::InitUI(bool available, bool winLastLeague) {
    // Hiding all three first leaves at most one view showing. Here available outranks
    // winLastLeague: true with false shows Normalbutton, false with false shows LoseLastLeague.
    for (auto* view : {&Normalbutton, &WinLastleague, &LoseLastLeague})
        if (*view) (*view)->SetActive(false);
    auto& shown = available ? Normalbutton : winLastLeague ? WinLastleague : LoseLastLeague;
    if (shown) shown->SetActive(true);
}

void League_Panel::DisplayInfo(bool display) {
    if (parentInfo) parentInfo->SetActive(display);
}
