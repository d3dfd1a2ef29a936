#pragma once
// The designer content of one run: parsed once and shared by the run's
// services and every scene load, and parsed again at the next scene load when
// a file of the folder changed on disk (or at once, on request), so that a
// designer sees a change without restarting. A reload reports its problems as
// the first load did.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assembly/content.h"

class ContentSource {
public:
    explicit ContentSource(std::filesystem::path dir);

    const std::filesystem::path& dir() const { return dir_; }
    const std::shared_ptr<const Content>& current() const { return current_; }
    // Parses the folder again when one of its files changed since the last
    // load; true when it did.
    bool ReloadIfChanged();
    void Reload();

private:
    // Names, sizes and modification times of the folder's JSON files.
    std::string Stamp() const;

    std::filesystem::path dir_;
    std::string stamp_;
    std::shared_ptr<const Content> current_;
    std::vector<std::shared_ptr<const Content>> history_;
};
