#pragma once
// `quizstudio prefs ...`: reads and edits the preference store.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// action: list | get | set | delete | reset. Returns the process exit code.
int RunPrefsCommand(const std::filesystem::path& dataDir, const std::string& action,
                    const std::vector<std::string>& args, bool forceString, std::ostream& out, std::ostream& err);
