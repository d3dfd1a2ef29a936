#pragma once
// ConsentSettingEntry: the settings overlay's row that shows the stored
// privacy-consent answer; pressing it shows the consent window again so the
// player can change the answer.
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ConsentSettingEntry : public engine::Behaviour<ConsentSettingEntry> {
public:
    engine::Ref<engine::Text> caption;
    std::string givenText = "YES", deniedText = "NO", unknownText = "ASK";

    void OnEnable() override;
    void OnDestroy() override;
    void Refresh();
    void Press();

private:
    int listener_ = 0;
};
