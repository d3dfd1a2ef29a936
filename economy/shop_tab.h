#pragma once
// A category tab of the shop screen. Its click raises OnTabSelectedEvent; the
// shop manager paints the tabs and shows the tab's category.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "economy/shop_category_item.h"
#include "platform/static_event.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ShopTab : public engine::Behaviour<ShopTab> {
public:
    using OnTabSelected = std::function<void(ShopTab* tab, bool firstTime)>;
    inline static engine::StaticEvent<ShopTab*, bool> OnTabSelectedEvent;

    ShopCategoryItem _tabCategory = ShopCategoryItem::UNDEFINED;
    engine::Ref<engine::Image> _tabImage;

    ShopCategoryItem TabCategory() const { return _tabCategory; }
    // The tab's object name for its category ("Tab_SKIN").
    static std::string ObjectName(ShopCategoryItem category) { return std::string("Tab_") + ToString(category); }

    void Awake() override;
    void OnTabClicked();
    void SetColor(const glm::vec4& color);
};
