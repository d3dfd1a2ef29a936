#include "services/match_remote_config.h"

#include <climits>

#include <fmt/format.h>

#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/services/services.h"
#include "platform/services/web.h"

// The last good value is read at once, before the match director's first
// frame reads the count.
void MatchRemoteConfig::Awake() {
    instance = this;
    if (!m_remoteValueTaken) LoadCache();
}

void MatchRemoteConfig::Start() {
    engine::Services::Get().analytics->Initialize();
    engine::DontDestroyOnLoad(gameObject());
    // A reload makes a new copy: the fetch runs once per run.
    if (started_) return;
    started_ = true;
    Fetch();
}

int MatchRemoteConfig::getNbQuestions() { return m_remoteValueTaken ? m_remoteNbQuestions : m_defaultNbQuestions; }

bool MatchRemoteConfig::ParseCount(const std::string& document, const std::string& field, int min, int max,
                                   int& out, std::string& error) {
    // A NUL byte ends the text for some readers and not others: refused.
    if (document.find('\0') != std::string::npos) {
        error = "the answer holds a NUL byte";
        return false;
    }
    engine::Json j;
    if (!engine::ParseJson(document, j, error)) return false;
    if (!j.is_object() || !j.contains(field) || !j[field].is_number_integer()) {
        error = fmt::format("no whole number under \"{}\"", field);
        return false;
    }
    // Read as signed, a whole number past 2^63 would wrap round to a negative one.
    if (j[field].is_number_unsigned()) {
        const unsigned long long u = j[field].get<unsigned long long>();
        if (u > static_cast<unsigned long long>(LLONG_MAX)) {
            error = fmt::format("{} questions is outside {}..{}", u, min, max);
            return false;
        }
    }
    const long long v = j[field].get<long long>();
    if (v < min || v > max) {
        error = fmt::format("{} questions is outside {}..{}", v, min, max);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool MatchRemoteConfig::Apply(const std::string& document, const std::string& source) {
    int value = 0;
    std::string error;
    if (!ParseCount(document, key, minQuestions, maxQuestions, value, error)) {
        engine::Log::Error(fmt::format("Remote config from {} refused ({}); using {} questions per match", source,
                                       engine::Log::Escape(error), getNbQuestions()));
        return false;
    }
    m_remoteNbQuestions = value;
    m_remoteValueTaken = true;
    engine::Log::Info(fmt::format("Remote config: {} questions per match (from {})", value, source));
    return true;
}

void MatchRemoteConfig::LoadCache() {
    if (!engine::DataFolder::Exists(kCacheFile)) return;
    // The cached text is validated again, so a value saved under wider limits is refused if the
    // designer has since narrowed them.
    if (auto text = engine::DataFolder::Read(kCacheFile)) Apply(*text, "the last good value");
}

void MatchRemoteConfig::Fetch() {
    if (url.empty()) return;
    engine::Ref<MatchRemoteConfig> self(this);
    const std::string address = url;
    engine::Services::Get().web->Get(address, [self, address](bool ok, std::string body) {
        if (!ok) {
            const int n = self ? self->getNbQuestions() : -1;
            engine::Log::Error(fmt::format("Remote config from {} failed ({}); using {} questions per match",
                                           engine::AddressForLog(address), engine::Log::Escape(body), n));
            return;
        }
        if (!self || !self->Apply(body, engine::AddressForLog(address))) return;
        // Kept for the next start: written beside and renamed.
        engine::DataFolder::Write(kCacheFile, body);
    });
}
