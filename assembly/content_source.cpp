/*
 * Detects edits to the content folder by comparing a text stamp of its JSON files, then swaps in a
 * newly parsed Content that inherits the keys already read.
 */
#include "assembly/content_source.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "platform/log.h"

namespace fs = std::filesystem;

ContentSource::ContentSource(fs::path dir) : dir_(std::move(dir)) { Reload(); }

std::string ContentSource::Stamp() const {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
        // An edited question bank triggers no reload: the game scene keeps its first parsed list
        // for the whole run.
        if (entry.path().extension() != ".json" || entry.path().stem() == "question_bank") continue;
        std::error_code e2;
        const auto size = entry.file_size(e2);
        const auto time = entry.last_write_time(e2).time_since_epoch().count();
        files.push_back(fmt::format("{}:{}:{};", entry.path().filename().string(), e2 ? 0 : size, e2 ? 0 : time));
    }
    // Directory order is unspecified; unsorted, unchanged files could give a different stamp.
    std::sort(files.begin(), files.end());
    std::string stamp;
    for (const auto& f : files) stamp += f;
    return stamp;
}

void ContentSource::Reload() {
    // Stamped before parsing, so a file saved during the load still differs at the next
    // ReloadIfChanged.
    stamp_ = Stamp();
    auto next = std::make_shared<Content>(Content::Load(dir_));
    if (current_) next->KeepReadKeys(*current_);
    current_ = std::move(next);
    // The scenes built from an older load may still hold on to its values.
    history_.push_back(current_);
}

bool ContentSource::ReloadIfChanged() {
    if (Stamp() == stamp_) return false;
    engine::Log::Info(fmt::format("content: a file of {} changed; reading the folder again", dir_.string()));
    Reload();
    return true;
}
