#include "app/bank_command.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "match/bank_check.h"
#include "match/question_bank_io.h"
#include "platform/resources.h"

namespace {
bool ReadFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::vector<engine::SpriteRef> Pictures(const std::filesystem::path& contentDir) {
    engine::Resources::SetRoot(contentDir);
    return engine::Resources::LoadAllSprites("ImageQuestions_Sprites");
}
}  // namespace

int RunBankCheck(const std::filesystem::path& source, const std::filesystem::path& contentDir, std::ostream& out) {
    std::string text;
    if (!ReadFile(source, text)) {
        out << source.string() << ": cannot be read\n";
        return 2;
    }
    std::vector<std::string> names;
    for (auto& s : Pictures(contentDir)) names.push_back(s->name);
    bank_check::Report report = bank_check::Check(text, names);
    int errors = 0, warnings = 0;
    for (auto& p : report.problems) {
        out << source.filename().string() << ":" << bank_check::Format(p) << "\n";
        (p.severity == bank_check::Severity::Error ? errors : warnings)++;
    }
    out << errors << " errors, " << warnings << " warnings\n";
    return report.hasError ? 1 : 0;
}

int RunBankConvert(const std::filesystem::path& source, const std::filesystem::path& contentDir,
                   const std::filesystem::path& output, std::ostream& out) {
    std::string text;
    if (!ReadFile(source, text)) {
        out << source.string() << ": cannot be read\n";
        return 2;
    }
    auto list = question_bank_io::ConvertSource(text, Pictures(contentDir));
    if (!question_bank_io::Save(output.string(), list)) {
        out << output.string() << ": cannot be written\n";
        return 2;
    }
    out << list.size() << " questions written to " << output.string() << "\n";
    return 0;
}
