// The gameplay panel: the top row (contestant count, coins won in the match),
// the seats' cards, the sliding question with its two variants and the
// picture zoom, the answer layouts and the keyboard.
#include <algorithm>
#include <string>

#include "assembly/designer_fields.h"
#include "assembly/game_identity.h"
#include "assembly/hud/hud_parts.h"
#include "assembly/studio/studio_builder.h"
#include "screens/capture/gameplay_panel_ua.h"
#include "screens/gameplay_panel.h"
#include "screens/pause_control.h"
#include "screens/pause_menu.h"

namespace hud {

namespace {

// The top row: the pause control, the question in play out of the match's,
// and the coins won in this match (the pending amount), each labelled.
void TopRow(Builder& b, engine::GameObject& panel, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    const float y = c.Float("hud", "gameplay/topRowY");
    if (hud.kind != SceneKind::Capture) {  // the operator drives a recording with keys
        auto& pause = b.Button("PauseButton", panel, glm::vec2(-475.0f, y), glm::vec2(110.0f, 84.0f), s.neutral,
                               c.String("hud", "gameplay/pauseText"), s.fontLabel, [] {
                                   if (PauseMenu::instance) PauseMenu::instance->Open();
                               });
        pause.gameObject().AddComponent<engine::CanvasGroup>();
        pause.gameObject().AddComponent<PauseControl>();
    }
    auto& count = b.Pill("QuestionCount", panel, glm::vec2(-270.0f, y), glm::vec2(270.0f, 84.0f), s.band).gameObject();
    b.Label("QuestionCaption", count, glm::vec2(-45.0f, 0.0f), glm::vec2(170.0f, 80.0f),
            c.String("hud", "gameplay/questionCaption"), s.fontSmall - 6.0f, s.textLight, true);
    auto& value = b.Label("QuestionCountValue", count, glm::vec2(85.0f, 0.0f), glm::vec2(100.0f, 80.0f), "",
                          s.fontLabel, s.accent, true);
    hud.textTurn = value;
    if (hud.kind == SceneKind::Capture) return;  // no currency in capture mode

    auto& pending = CoinAmount(b, panel, "PendingCoins", glm::vec2(40.0f, y), glm::vec2(270.0f, 84.0f), s.band,
                               s.accent, s.fontLabel + 8.0f, c.String("hud", "gameplay/wonCaption"));
    hud.TMPCurrencyText.emplace_back(pending);
    hud.pendingCoinsView = pending.gameObject().parent();
}

void TextOnlyVariant(Builder& b, engine::GameObject& slide, GamePlay_Panel& gp) {
    const auto& c = b.content();
    const Style& s = b.style();
    const glm::vec2 size = c.Vec2("hud", "gameplay/question/cardSize");
    auto& variant = b.Rect("QuestionTextOnly", slide, glm::vec2(0.0f), size);
    b.Pill("QuestionCard", variant, glm::vec2(0.0f), size, s.card);
    auto& text = b.Label("QuestionText", variant, glm::vec2(0.0f), size - glm::vec2(60.0f, 40.0f), "",
                         c.Float("hud", "gameplay/question/fontSize"), s.text, true);
    gp.parentQuestionNoImage = variant;
    gp.textQuestionNoImage = text;
}

// The picture sits small on the card; the zoom button blows it up over a
// full-screen backdrop whose press closes the zoom.
void PictureVariant(Builder& b, engine::GameObject& slide, GamePlay_Panel& gp, glm::vec2 slidePos) {
    const auto& c = b.content();
    const Style& s = b.style();
    const glm::vec2 size = c.Vec2("hud", "gameplay/question/pictureCardSize");
    auto& variant = b.Rect("QuestionWithPicture", slide, glm::vec2(0.0f), size);
    b.Pill("QuestionPictureCard", variant, glm::vec2(0.0f), size, s.card);
    auto& text = b.Label("QuestionPictureText", variant, glm::vec2(0.0f, -size.y * 0.5f + 62.0f),
                         glm::vec2(size.x - 60.0f, 110.0f), "",
                         c.Float("hud", "gameplay/question/pictureFontSize"), s.text, true);

    engine::Ref<GamePlay_Panel> panel(gp);
    auto& close = b.Button("ZoomCloseButton", variant, -slidePos, game::kReferenceResolution, s.dim, "", 10.0f, [panel] {
        if (panel) panel->DisplayZoomImage(false);
    });
    close.gameObject().GetComponent<engine::Outline>()->effectDistance = glm::vec2(0.0f);
    close.gameObject().GetComponent<engine::Shadow>()->effectDistance = glm::vec2(0.0f);
    // Says how to leave the zoom: the backdrop itself closes it.
    auto& hint = b.Pill("ZoomCloseHint", close.gameObject(), glm::vec2(0.0f, c.Float("hud", "gameplay/question/zoomCloseHintY")),
                        glm::vec2(720.0f, 100.0f), s.band).gameObject();
    b.Label("Text", hint, glm::vec2(0.0f), glm::vec2(690.0f, 90.0f), c.String("hud", "gameplay/question/zoomCloseText"),
            s.fontLabel, s.textLight, true);
    if (auto* image = hint.GetComponent<engine::Image>()) image->raycastTarget = false;  // the press reaches the backdrop
    close.gameObject().SetActive(false);

    const glm::vec2 picPos = c.Vec2("hud", "gameplay/question/picturePosition");
    const glm::vec2 picSize = c.Vec2("hud", "gameplay/question/pictureSize");
    const float rest = c.Float("hud", "gameplay/question/pictureRestScale");
    auto& picture = b.Box("QuestionPicture", variant, picPos, picSize, glm::vec4(1.0f));
    picture.preserveAspect = true;
    SetScale(picture.gameObject(), rest);

    // Beside the resting picture's lower right corner, level with its bottom
    // edge: clear of the picture and of the question text below it.
    const glm::vec2 corner = picPos + glm::vec2(picSize.x, -picSize.y) * (rest * 0.5f);
    const glm::vec2 zoomSize(150.0f, 70.0f);
    auto& zoom = b.Button("ZoomButton", variant, corner + glm::vec2(zoomSize.x * 0.5f + 10.0f, zoomSize.y * 0.5f), zoomSize,
                          s.neutral,
                          c.String("hud", "gameplay/question/zoomText"), s.fontSmall - 4.0f, [panel] {
                              if (panel) panel->DisplayZoomImage(true);
                          });

    gp.parentQuestionImage = variant;
    gp.textQuestionImage = text;
    gp.imageQuestion = picture;
    gp.zoomImage = picture.gameObject();
    gp.buttonZoom = zoom.gameObject();
    gp.exitZoom = close.gameObject();
}

void Question(Builder& b, engine::GameObject& panel, GamePlay_Panel& gp) {
    const glm::vec2 pos = b.content().Vec2("hud", "gameplay/question/position");
    auto& slide = b.Rect("QuestionSlide", panel, pos, glm::vec2(1080.0f, 400.0f));
    gp.parentQuestion = slide;
    // Off the screen whole, whichever card is the wider.
    const float card = std::max(b.content().Vec2("hud", "gameplay/question/cardSize").x,
                                b.content().Vec2("hud", "gameplay/question/pictureCardSize").x);
    gp.questionOffset = std::max(1000.0f, (game::kReferenceResolution.x + card) * 0.5f + 20.0f);
    TextOnlyVariant(b, slide, gp);
    PictureVariant(b, slide, gp, pos);
}

// The picture's zoom and the answers' colours of choice and reveal.
using PanelFields = DesignerFields<GamePlay_Panel>;
const PanelFields kPanelFields{"hud",
                               "gameplay",
                               {
                                   {"question/zoomOffsetY", &GamePlay_Panel::distanceYZoom},
                                   {"question/zoomTime", &GamePlay_Panel::speedZoom},
                                   {"answers/selectOutline", PanelFields::Color(&GamePlay_Panel::couleurSelect)},
                                   {"answers/success", PanelFields::Color(&GamePlay_Panel::couleurSuccess)},
                                   {"answers/successOutline", PanelFields::Color(&GamePlay_Panel::couleurOutlineSuccess)},
                                   {"answers/successShadow", PanelFields::Color(&GamePlay_Panel::couleurShadowSuccess)},
                               }};

}  // namespace

void BuildGameplayPanel(Builder& b, engine::GameObject& canvas, const Studio& studio, Hud& hud) {
    const bool game = hud.kind == SceneKind::Game;
    auto& gp = game ? MakePanel<GamePlay_Panel>(b, canvas, "GameplayPanel", UIPanelName::GAMEPLAY)
                    : MakePanel<GamePlayPanel_UA>(b, canvas, "GameplayPanel", UIPanelName::GAMEPLAY);
    auto& panel = gp.gameObject();
    hud.gameplayPanel = gp;
    hud.panels.emplace_back(gp);

    TopRow(b, panel, hud);
    if (game) BuildSeatBar(b, panel, studio, hud);
    kPanelFields.Read(b.content(), gp);
    BuildAnswerLayouts(b, panel, studio, hud);
    // After the answers, so the zoomed picture covers them.
    Question(b, panel, gp);
    gp.keyBoard = BuildKeyboard(b, panel, hud);
    gp.textTurn = hud.textTurn;
}

}  // namespace hud
