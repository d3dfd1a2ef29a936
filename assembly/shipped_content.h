#pragma once
// The designer files as shipped (content/*.json but the question list and
// the generator's notes), built into the game: the value a key falls back to
// when the designer's file lacks it, holds it with the wrong type or outside
// its range, or is missing or broken as a whole. The list is generated at
// build time (cmake/embed_content.cmake), so each value has one home: the
// shipped file.
#include <string_view>
#include <vector>

struct ShippedFile {
    std::string_view stem;  // "match" for match.json
    std::string_view text;
};

const std::vector<ShippedFile>& ShippedContentFiles();
