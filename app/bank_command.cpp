/*
 * Checks a question source against the content folder and converts it into the stored JSON list.
 * Both commands build the same CheckOptions from the pictures, the notes beside the source and the
 * league's flags, so they judge a source alike. Conversion goes on to build the whole list in
 * memory and touches the output last, so a refusal at any earlier step leaves the old list in
 * place. Both return 0 on success, 1 when the source is refused and 2 when a file cannot be read
 * or written.
 */
#include "app/bank_command.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include <unistd.h>

#include "assembly/content.h"
#include "match/bank_check.h"
#include "match/question_bank_io.h"
#include "platform/resources.h"

namespace {
// A file that cannot be opened leaves the output string as it was; CheckOptions relies on this to
// pass empty metadata when there is none. Binary mode keeps the bytes unchanged.
bool ReadFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::vector<engine::SpriteRef> Pictures(const std::filesystem::path& contentDir) {
    // The root has to be set first, since the sprite folder is named relative to it.
    engine::Resources::SetRoot(contentDir);
    return engine::Resources::LoadAllSprites("ImageQuestions_Sprites");
}

// The generator's notes beside the source: "questions.csv" -> "questions.meta.json".
std::filesystem::path MetadataPath(const std::filesystem::path& source) {
    return source.parent_path() / (source.stem().string() + ".meta.json");
}

// Every picture file of the folder, whether or not the loader could size it.
std::vector<bank_check::PictureFile> PictureFiles(const std::filesystem::path& contentDir) {
    std::vector<bank_check::PictureFile> files;
    std::error_code ec;
    const auto dir = contentDir / "resources" / "ImageQuestions_Sprites";
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        auto ext = e.path().extension().string();
        // Lower-cased so that ".PNG" counts too. The unsigned char parameter matters: tolower is
        // undefined for negative char values.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
        bank_check::PictureFile f{e.path().filename().string(), ""};
        if (ReadFile(e.path(), f.bytes)) files.push_back(std::move(f));
    }
    // Directory order is unspecified; sorting makes repeated checks see the files in the same
    // order.
    std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.fileName < b.fileName; });
    return files;
}

// The flag pictures of the league's cities ("flag_<code>"), from league.json
// (its shipped copy when the folder's cannot be read).
std::vector<std::string> LeagueFlags(const std::filesystem::path& contentDir) {
    std::string text;
    engine::Json league;
    std::string error;
    // Tested in order: readable, valid JSON, then an object. The first failure switches to the
    // shipped copy.
    if (!ReadFile(contentDir / "league.json", text) || !engine::ParseJson(text, league, error) || !league.is_object())
        league = Content::Shipped("league");
    std::vector<std::string> flags;
    const engine::Json* list = Content::Walk(league, "localisations");
    // The condition also covers a missing or non-array list, which gives no flags. A flag "fr"
    // becomes "flag_fr"; entries without a text flag are skipped.
    for (size_t i = 0; list && list->is_array() && i < list->size(); ++i)
        if (const engine::Json* flag = Content::Walk((*list)[i], "flag"); flag && flag->is_string())
            flags.push_back("flag_" + flag->get<std::string>());
    return flags;
}

bank_check::Options CheckOptions(const std::filesystem::path& source, const std::filesystem::path& contentDir,
                                 const std::vector<engine::SpriteRef>& sprites) {
    bank_check::Options o;
    for (auto& s : sprites) o.pictureNames.push_back(s->name);
    ReadFile(MetadataPath(source), o.metadata);  // absent: the checks that need it are skipped
    o.pictureFiles = PictureFiles(contentDir);
    o.namedElsewhere = LeagueFlags(contentDir);
    return o;
}

// Writes beside the target, flushes to the disk and renames over it, so a
// crash leaves either the old list or the new one, never half of one.
bool WriteWhole(const std::filesystem::path& target, const std::string& text, std::string& reason) {
    // The temporary file sits in the target's own folder because a rename replaces a file in one
    // step only within one file system.
    const auto tmp = target.parent_path() / (target.filename().string() + ".tmp");
    FILE* f = std::fopen(tmp.string().c_str(), "wb");
    if (!f) return reason = tmp.string() + " cannot be created", false;
    // fflush hands the C library's buffer to the system and fsync pushes it to the disk. Both must
    // precede the rename, or the new name could point at data that a crash then loses.
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                         fsync(fileno(f)) == 0;
    // Closed even after a failed write, and checked because closing can itself report a write
    // error.
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (written && closed) std::filesystem::rename(tmp, target, ec);
    // ec is tested before remove reuses it. The target has not been replaced at this point, so
    // only the temporary file is deleted.
    if (!written || !closed || ec) {
        std::filesystem::remove(tmp, ec);
        return reason = target.string() + " cannot be written", false;
    }
    return true;
}
}  // namespace

// Warnings are printed and counted but do not change the exit code; only an error makes it 1.
int RunBankCheck(const std::filesystem::path& source, const std::filesystem::path& contentDir, std::ostream& out) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        out << source.string() << ": cannot be read\n";
        return 2;
    }
    // Read as it is checked: a long source is never held whole.
    const auto report = bank_check::CheckStream(in, CheckOptions(source, contentDir, Pictures(contentDir)));
    int errors = 0, warnings = 0;
    for (auto& p : report.problems) {
        out << source.filename().string() << ":" << bank_check::Format(p) << "\n";
        (p.severity == bank_check::Severity::Error ? errors : warnings)++;
    }
    out << report.records << " questions, " << report.typeable << " typeable\n";
    out << errors << " errors, " << warnings << " warnings\n";
    return report.hasError ? 1 : 0;
}

int RunBankConvert(const std::filesystem::path& source, const std::filesystem::path& contentDir,
                   const std::filesystem::path& output, std::ostream& out) {
    std::string text;
    if (!ReadFile(source, text)) {
        out << source.string() << ": cannot be read; " << output.string() << " left as it was\n";
        return 2;
    }
    // Loaded once, so the check and the conversion work from the same pictures.
    const auto pictures = Pictures(contentDir);
    // A source with errors would give a broken or empty list: keep the old one.
    const auto report = bank_check::CheckSource(text, CheckOptions(source, contentDir, pictures));
    if (report.hasError) {
        int errors = 0;
        for (auto& p : report.problems)
            if (p.severity == bank_check::Severity::Error) {
                // Only the first ten errors are printed while the count goes on: with 25 errors,
                // ten lines appear and the closing message says 25.
                if (++errors <= 10) out << source.filename().string() << ":" << bank_check::Format(p) << "\n";
            }
        out << "not converted: " << errors << " errors (bank check " << source.string() << " lists them all); "
            << output.string() << " left as it was\n";
        return 1;
    }
    const auto list = question_bank_io::ConvertSource(text, pictures);
    // A source can pass the check and still hold no question; writing it would replace the old
    // list with an empty one.
    if (list.empty()) {
        out << "not converted: the source holds no question; " << output.string() << " left as it was\n";
        return 1;
    }
    std::string json, reason;
    // An exception while the text is built becomes a message and exit code 1, before the output is
    // touched.
    try {
        json = question_bank_io::ToJson(list);
    } catch (const std::exception& e) {
        out << "not converted: " << e.what() << "; " << output.string() << " left as it was\n";
        return 1;
    }
    if (!WriteWhole(output, json, reason)) {
        out << "not converted: " << reason << "; " << output.string() << " left as it was\n";
        return 2;
    }
    out << list.size() << " questions written to " << output.string() << "\n";
    return 0;
}
