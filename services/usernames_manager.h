#pragma once
// UsernamesManager: the opponents' names, drawn from two text resources (the
// men's and the women's list), and the player's display name.
//
// The lists are text resources (content/resources/names/men.txt and
// women.txt), read through engine::Resources::LoadText.
// Names are separated by tabs or line feeds; every separator splits, so an
// empty line gives an empty name. Each name is cut to kNameLengthLimit
// characters as it is read, the cap of the player's own name.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/static_event.h"

// A notification without arguments.
using UsernameChangeEvent = engine::StaticEvent<>;

class UsernamesManager : public engine::Behaviour<UsernamesManager> {
public:
    static engine::Ref<UsernamesManager> instance;
    static UsernameChangeEvent onPlayerUsernameChange;
    static constexpr const char* playerUsername_saveKey = "PlayerUsername";

    std::string botsUsernamesMen = "names/men.txt";      // designer: text resource
    std::string botsUsernamesWomen = "names/women.txt";  // designer: text resource
    std::vector<std::string> botsUsernamesListWomen;
    std::vector<std::string> botsUsernamesListMan;

    static UsernamesManager* Instance() { return instance.get(); }

    // Creation: the first manager loads the lists; a second one removes itself.
    void Awake() override;
    void OnDestroy() override;

    std::string getnameBot(bool men) const;

    static std::string PlayerUsername();
    static void SetPlayerUsername(const std::string& value);

    // The longest name shown, in characters (UTF-8): the opponents' names and
    // the player's (PlayerScript::kNameLengthLimit).
    static constexpr std::size_t kNameLengthLimit = 32;

    // Cuts a names text at every tab and line feed, keeping empty pieces;
    // each piece is cut to kNameLengthLimit whole characters.
    static std::vector<std::string> SplitNames(const std::string& text);

private:
    static std::vector<std::string> LoadList(const std::string& resource);
    void LoadLists();
};
