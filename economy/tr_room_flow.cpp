/*
 * Takes the player from a won match to the treasure room. The success panel collects a key; on the
 * title screen, Start schedules Offer once, which shows the prompt if enough keys are held. A key
 * event can also enable the prompt's button, and the room's opening event sends the camera to the
 * viewpoint. Both listeners subscribe in Awake and give their token back in OnDestroy, and their
 * callbacks test a Ref before touching the object.
 */
#include "economy/tr_room_flow.h"

#include "economy/tr_buttons.h"
#include "economy/tr_key_displays.h"
#include "economy/tr_key_manager.h"
#include "platform/camera.h"
#include "platform/tween.h"
#include "screens/ui_controller.h"

void TR_WinKeyReward::ShowAnimation(float) {
    if (given_ || !key) return;
    given_ = true;
    // Read before the key is collected, so it tells whether this key still had a place: with a
    // maximum of 3, a count of 2 shows the badge and a count of 3 hides it.
    const bool room = TR_KeyManager::Instance()->CurrentKeyNumber() < TR_KeyManager::Instance()->MaxKeyNumber();
    key->RecoltKey();
    if (!keyBadge) return;
    keyBadge->SetActive(room);
    if (!room) return;
    keyBadge->transform().localScale = glm::vec3(0.0f);
    engine::Tweens::Scale(*keyBadge, glm::vec3(1.0f), 0.35f).SetEase(engine::Ease::OutBack).SetDelay(0.4f);
}

TR_ChestRoomOffer::TR_ChestRoomOffer() { Expose("Offer", &TR_ChestRoomOffer::Offer); }

// Keys won from the prompt's video turn it into the way in.
void TR_ChestRoomOffer::Awake() {
    engine::Ref<TR_ChestRoomOffer> self(this);
    token_ = TR_KeyManager::OnKeyUsedEvent.Add([self] {
        if (self && self->gameObject().activeInHierarchy() && TR_KeyManager::Instance()->canOpenChestRoom() &&
            TR_ManageDisplaying::Instance)
            TR_ManageDisplaying::Instance->EnableGoToChestRoomButton();
    });
}

void TR_ChestRoomOffer::OnDestroy() { TR_KeyManager::OnKeyUsedEvent.Remove(token_); }

void TR_ChestRoomOffer::Start() { Invoke("Offer", delay); }

void TR_ChestRoomOffer::Offer() {
    auto* ui = UIController::Instance.get();
    if (!ui || !TR_KeyManager::Instance()->canOpenChestRoom()) return;
    // Only over the title screen, not over a match, the shop or the room.
    if (ui->screenHistory.empty() || !ui->screenHistory.back() ||
        ui->screenHistory.back()->PanelName != UIPanelName::TITLE_SCREEN)
        return;
    ui->ShowPanelInstantly(UIPanelName::GO_TO_CHEST_ROOM, false);
    if (TR_ManageDisplaying::Instance) TR_ManageDisplaying::Instance->EnableGoToChestRoomButton();
}

void TR_ChestRoomOffer::Later() {
    if (UIController::Instance) UIController::Instance->HidePanelInstantly(UIPanelName::GO_TO_CHEST_ROOM);
}

void TR_RoomViewpoint::Awake() {
    engine::Ref<TR_RoomViewpoint> self(this);
    token_ = TR_KeyManager::OnChestRoomOpenedEvent.Add([self] {
        if (self) self->MoveCameraHere();
    });
}

void TR_RoomViewpoint::OnDestroy() { TR_KeyManager::OnChestRoomOpenedEvent.Remove(token_); }

void TR_RoomViewpoint::MoveCameraHere() {
    auto* cam = engine::Camera::main();
    if (!cam) return;
    // Earlier tweens on the camera go first, or they would compete with the new move and rotation.
    engine::Tweens::CancelAll(cam->gameObject());
    engine::Tweens::Move(cam->gameObject(), transform().position(), moveTime);
    engine::Tweens::Rotate(cam->gameObject(), transform().eulerAngles(), moveTime);
}
