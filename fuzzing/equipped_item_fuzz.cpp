// The equipped-item files ("SKIN", "PUPITRE" in the data folder): any content
// is read or refused with a reason, never a crash; what the game writes reads
// back as written.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "economy/equipped_item_file.h"
#include "utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    for (ShopCategoryItem category : {ShopCategoryItem::SKIN, ShopCategoryItem::PUPITRE, ShopCategoryItem::UNDEFINED}) {
        const auto reading = equipped_item_file::Read(content, category);
        if (reading.id.has_value() == !reading.problem.empty()) std::abort();
    }
    // The input's bytes as an item id (ids come from JSON, so they are UTF-8):
    // the file the game writes for it.
    if (!ValidUtf8(content)) return 0;
    const equipped_item_file::SaveDictionary entries = {{ShopCategoryItem::SKIN, content},
                                                        {ShopCategoryItem::PUPITRE, "PupitreKey"}};
    const auto back = equipped_item_file::Read(equipped_item_file::Format(entries), ShopCategoryItem::SKIN);
    if (back.id && *back.id != content) std::abort();
    return 0;
}
