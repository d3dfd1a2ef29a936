/*
 * Keeps a caption in step with the stored consent answer, redrawing it on enable and whenever the
 * consent manager announces a state.
 */
#include "services/consent_setting_entry.h"

#include "platform/player_prefs.h"
#include "services/gdpr_manager.h"

void ConsentSettingEntry::OnEnable() {
    // Zero means not subscribed, so enabling the row again adds no second listener. The
    // subscription lasts until OnDestroy, not until the row is disabled.
    if (!listener_) {
        engine::Ref<ConsentSettingEntry> self(this);
        listener_ = GDPRManager::OnConsentStateReady.Add([self](bool) {
            if (self) self->Refresh();
        });
    }
    Refresh();
}

void ConsentSettingEntry::OnDestroy() {
    if (listener_) GDPRManager::OnConsentStateReady.Remove(listener_);
    listener_ = 0;
}

void ConsentSettingEntry::Refresh() {
    if (!caption) return;
    const int v = engine::PlayerPrefs::GetInt(GDPRManager::Key_ConsentUserResponse, 0);
    // Anything but 1 or 2 counts as unanswered.
    caption->text = v == 1 ? givenText : v == 2 ? deniedText : unknownText;
}

void ConsentSettingEntry::Press() {
    if (GDPRManager* gdpr = GDPRManager::Instance.get()) gdpr->AskConsent();
}
