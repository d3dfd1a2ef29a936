#pragma once
// The shop's categories: the contestant's model and the podium.
#include <cstdint>

enum class ShopCategoryItem : std::int32_t {
    UNDEFINED = 0,
    SKIN = 1,
    PUPITRE = 2,
};

// The enumeration name ("SKIN"), also the name of the category's
// equipped-item file.
inline const char* ToString(ShopCategoryItem c) {
    switch (c) {
        case ShopCategoryItem::SKIN: return "SKIN";
        case ShopCategoryItem::PUPITRE: return "PUPITRE";
        default: return "UNDEFINED";
    }
}
