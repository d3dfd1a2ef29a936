#pragma once
// `quizstudio content check [--content DIR] [--list]`: the designer's
// inspector of the content files. It builds the game's scenes from the
// folder as a start of the game does and reports every problem found on the
// way (keys unknown or missing, types, ranges, min above max, repeated ids,
// pictures missing or damaged, texts that no longer fit their box at the
// reference size); `--list` adds every key with its type, range, shipped
// value and the file's value.
#include <filesystem>
#include <iosfwd>

// Exit code 1 when any problem is an error.
int RunContentCheck(const std::filesystem::path& contentDir, bool list, std::ostream& out);
