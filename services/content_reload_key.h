#pragma once
// ContentReloadKey: the developer key F5 reads the designer content again and
// reloads the scene at once, so a designer sees an edit without finishing the
// match. Only under --developer, never while a text is typed.
#include <functional>

#include "platform/component.h"

class ContentReloadKey : public engine::Behaviour<ContentReloadKey> {
public:
    std::function<void()> onPress;

    void Update() override;
};
