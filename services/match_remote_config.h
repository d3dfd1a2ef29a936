#pragma once
// MatchRemoteConfig: the number of questions per match, taken from a small
// JSON document at a designer-set address (http, https or file) when one is
// set. The last good value is kept in the data folder for the next start;
// until a value is received the default applies. Lives for the whole run.
#include <string>

#include "platform/component.h"
#include "platform/ref.h"

class MatchRemoteConfig : public engine::Behaviour<MatchRemoteConfig> {
public:
    inline static engine::Ref<MatchRemoteConfig> instance;
    inline static bool m_remoteValueTaken = false;
    int m_remoteNbQuestions = -1;
    int m_defaultNbQuestions = 5;

    // Designer values (content/rewards.json, "remoteConfig").
    std::string url;            // empty: no fetch
    int minQuestions = 1;       // a value outside [min, max] is refused
    int maxQuestions = 30;
    std::string key = "nbQuestions";  // the document's field
    static constexpr const char* kCacheFile = "remote_config.json";

    void Awake() override;
    void Start() override;

    int getNbQuestions();
    // Takes a fetched document; false (with a log line) when it is refused.
    bool Apply(const std::string& document, const std::string& source);
    // The count in a fetched document: the whole number under `field`, within
    // [min, max]; false with the reason otherwise. What Apply reads with the
    // designer's values.
    static bool ParseCount(const std::string& document, const std::string& field, int min, int max, int& out,
                           std::string& error);
    void Fetch();
    // Forgets the received value (a new run starts from the cache again).
    static void ResetForTests() { m_remoteValueTaken = false; }

private:
    void LoadCache();
    bool started_ = false;
};
