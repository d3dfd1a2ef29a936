/*
 * Passes the controls on to TR_KeyManager: a collected key adds one, and both exit buttons close
 * the chest room.
 */
#include "economy/tr_buttons.h"

#include "economy/tr_key_manager.h"
#include "platform/log.h"

void TR_Key::RecoltKey() {
    engine::Log::Debug("Play Key Recolted Animation");
    TR_KeyManager::Instance()->AddKey(1);
}

void TR_NoThanksButton::Action() { TR_KeyManager::Instance()->CloseChestRoom(); }
void TR_HomeButton::Action() { TR_KeyManager::Instance()->CloseChestRoom(); }
