#pragma once
// `quizstudio bank check FILE` and `quizstudio bank convert`: the designer's
// tools for the question source.
#include <filesystem>
#include <iosfwd>

// Prints every problem with its line number; exit code 1 when any is an error.
int RunBankCheck(const std::filesystem::path& source, const std::filesystem::path& contentDir, std::ostream& out);
// Converts the source text and the pictures into the stored list the game loads.
int RunBankConvert(const std::filesystem::path& source, const std::filesystem::path& contentDir,
                   const std::filesystem::path& output, std::ostream& out);
