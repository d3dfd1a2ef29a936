/*
 * Writes and reads the equipped-item text, a run of JSON objects that is not itself one JSON
 * document. Read therefore cuts out one object at a time and parses each alone, and reports
 * failure through the returned problem text.
 */
#include "economy/equipped_item_file.h"

#include <fmt/format.h>

#include "platform/json.h"

namespace equipped_item_file {

std::string Format(const SaveDictionary& entries) {
    std::string out;
    for (const auto& [category, id] : entries) {
        // Members in this order, as the game has always written them.
        const DictionaryToJson record(category, id);
        // Doubled braces print as single ones; dump adds the quotes around the id and escapes it.
        out += fmt::format("{{\"ShopCategoryItem\":{},\"SavedItemID\":{}}}", static_cast<int>(record.ShopCategoryItem),
                           engine::Json(record.SavedItemID).dump());
    }
    return out;
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
}  // namespace

// For two entries where the first takes bytes 0 to 48, the next search starts at 49.
Reading Read(std::string_view content, ShopCategoryItem category) {
    Reading r;
    size_t at = 0;
    int objects = 0;
    while (true) {
        while (at < content.size() && IsBlank(content[at])) ++at;
        if (at == content.size()) break;
        if (content[at] != '{') return {std::nullopt, fmt::format("unexpected text at byte {}", at)};
        // Item ids hold no braces, so an object ends at the next closing one.
        const size_t end = content.find('}', at);
        if (end == std::string_view::npos) return {std::nullopt, "the file is cut short"};
        engine::Json j;
        std::string error;
        if (!engine::ParseJson(std::string(content.substr(at, end - at + 1)), j, error) || !j.is_object() ||
            !j.contains("ShopCategoryItem") || !j["ShopCategoryItem"].is_number_integer() ||
            !j.contains("SavedItemID") || !j["SavedItemID"].is_string())
            return {std::nullopt, fmt::format("entry {} is not a category and an item id", objects + 1)};
        // The first entry of the category wins, but the loop goes on to the end, so damage after
        // it still refuses the file.
        if (!r.id && j["ShopCategoryItem"].get<int>() == static_cast<int>(category))
            r.id = j["SavedItemID"].get<std::string>();
        ++objects;
        at = end + 1;
    }
    if (objects == 0) return {std::nullopt, "the file is empty"};
    if (!r.id) return {std::nullopt, fmt::format("it has no entry for {}", ToString(category))};
    return r;
}

}  // namespace equipped_item_file
