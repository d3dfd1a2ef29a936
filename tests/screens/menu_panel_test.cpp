// Title panel: renaming the player from the name field.
#include "director_types.h"
#include "screen_scene.h"
#include "world/menu_panel.h"

namespace {

// Checks ChangeName against a player called Alice, comparing the field's text, the player's name
// and the stored preference. The menu is handed only its input field; the player is attached to
// the GameManager, so Build creates both before the panel.
struct MenuPanelTest : ScreenTest {
    Menu_Panel* menu = nullptr;
    PlayerScript* player = nullptr;

    void Build() {
        engine.SetSceneDefinition([this](engine::Engine& e) {
            auto* gm = &e.CreateObject("GameManager").AddComponent<GameManager>();
            gm->SetEnabled(false);  // publishes itself only
            player = &e.CreateObject("Player").AddComponent<PlayerScript>();
            player->isPlayer = true;
            player->SetEnabled(false);
            player->namePlayerSave = "Alice";
            gm->player = player;
            auto& canvas = e.CreateObject("Canvas");
            menu = &MakePanel<Menu_Panel>(e, canvas, UIPanelName::TITLE_SCREEN);
            menu->field = &e.CreateObject("Name", &menu->gameObject()).AddComponent<engine::InputField>();
        });
        engine.LoadScene();
        Frames(1);
    }
};

TEST_F(MenuPanelTest, BlankNameRefillsTheFieldAndKeepsTheStoredName) {
    Build();
    // Whitespace counts as blank too, including tabs and line breaks.
    for (const char* blank : {"", "   ", "\t\n"}) {
        menu->field->text = blank;
        menu->ChangeName();
        EXPECT_EQ(menu->field->text, "Alice");
        EXPECT_EQ(player->namePlayerSave, "Alice");
        // The fixture's constructor deletes all preferences, so a key found here could only come
        // from ChangeName.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("NamePlayer"));
    }
}

TEST_F(MenuPanelTest, TypedNameRenamesThePlayer) {
    Build();
    menu->field->text = "Bob";
    menu->ChangeName();
    EXPECT_EQ(player->namePlayerSave, "Bob");
    // The new name must reach both the live player and the saved preference.
    EXPECT_EQ(engine::PlayerPrefs::GetString("NamePlayer"), "Bob");
}

}  // namespace
