#pragma once
// The equipped-item files "SKIN" and "PUPITRE" of the data folder: one compact
// JSON object per category, concatenated with nothing in between, e.g.
//   {"ShopCategoryItem":1,"SavedItemID":"SkinBlazer"}{"ShopCategoryItem":2,"SavedItemID":"PupitreKey"}
// Each category's file holds every category's entry; only its own is read.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/shop_category_item.h"

// One entry of an equipped-item file.
struct DictionaryToJson {
    ::ShopCategoryItem ShopCategoryItem = ::ShopCategoryItem::UNDEFINED;
    std::string SavedItemID;
    DictionaryToJson(::ShopCategoryItem category, std::string id) : ShopCategoryItem(category), SavedItemID(std::move(id)) {}
};

namespace equipped_item_file {

// The equipped item id per category, in the order written.
using SaveDictionary = std::vector<std::pair<ShopCategoryItem, std::string>>;

std::string Format(const SaveDictionary& entries);

// What a file says for one category: the id, or the reason none can be used.
struct Reading {
    std::optional<std::string> id;
    std::string problem;  // empty when id is set
};
// Every object of the content must be whole and well formed; a truncated or
// garbled file is refused as a whole rather than read in part.
Reading Read(std::string_view content, ShopCategoryItem category);

}  // namespace equipped_item_file
