#include "assembly/hud/hud_builder.h"

#include <fmt/format.h>

#include "assembly/designer_fields.h"
#include "assembly/hud/hud_parts.h"
#include "assembly/studio/studio_builder.h"
#include "platform/log.h"
#include "screens/capture/ui_controller_ua.h"
#include "screens/ui_controller.h"

namespace {

// "linear" or "easeInOut"; anything else is reported and reads as linear.
engine::AnimationCurve Curve(const Content& c, const std::string& path) {
    const std::string name = c.String("hud", path);
    if (name == "easeInOut") return engine::AnimationCurve::EaseInOut01();
    if (name != "linear")
        engine::Log::Warning(fmt::format("content hud.json: '{}' is \"{}\"; use \"linear\" or \"easeInOut\"", path, name));
    return engine::AnimationCurve::Linear01();
}

// The fades and the flash (the eases are curves, read by Curve).
using ControllerFields = DesignerFields<UIController>;
const ControllerFields kControllerFields{"hud",
                                         "controller",
                                         {
                                             {"fadeDuration", &UIController::AnimationDuration},
                                             {"flashDuration", &UIController::FlashDuration},
                                             {"flashForce", &UIController::FlashForce},
                                         }};

using CanvasFields = DesignerFields<engine::Canvas>;
const CanvasFields kCanvasFields{"hud", "canvas", {{"sortingOrder", &engine::Canvas::sortingOrder}}};

void SetUpController(const Content& c, UIController& uiC, Hud& hud) {
    kControllerFields.Read(c, uiC);
    uiC.AnimationEase = Curve(c, "controller/fadeEase");
    uiC.FlashEase = Curve(c, "controller/flashEase");
    uiC.UIPanels = hud.panels;
    uiC.CashOverlay = hud.cashOverlay;
    uiC.RewardedLoadingLockGo = hud.loadingLock;
    uiC.FlashImage = hud.flashImage;
    uiC.canvas = hud.canvas;
}

// An object by its path in the HUD tree: names separated by "/", each
// found under the one before it (at any depth), the first under the root.
engine::GameObject* FindByPath(engine::GameObject& root, const std::string& path) {
    engine::GameObject* at = &root;
    for (size_t from = 0; at && from <= path.size();) {
        size_t end = path.find('/', from);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(from, end - from);
        engine::GameObject* found = nullptr;
        for (auto& child : at->children())
            if ((found = child->FindDescendant(name))) break;
        at = found;
        from = end + 1;
    }
    return at;
}

// hud.json "anchors": which objects keep to the top or the bottom edge of a
// screen taller than the reference (a tall phone), with everything under
// them. Another edge name is an unknown key, reported with the others.
void ApplyAnchors(const Content& c, engine::GameObject& root) {
    if (!c.Section("hud", "anchors")) return;
    const std::pair<const char*, engine::VerticalAnchor> edges[] = {{"top", engine::VerticalAnchor::Top},
                                                                    {"bottom", engine::VerticalAnchor::Bottom}};
    for (const auto& [edge, anchor] : edges) {
        const std::string list = std::string("anchors/") + edge;
        if (!c.List("hud", list)) continue;
        for (int i = 0, n = c.ListSize("hud", list); i < n; ++i) {
            const std::string path = c.String("hud", fmt::format("{}/{}", list, i));
            engine::GameObject* o = path.empty() ? nullptr : FindByPath(root, path);
            auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
            if (!rect) {
                engine::Log::Warning(fmt::format("content hud.json: anchors/{}: no HUD object \"{}\"; skipped", edge, path));
                continue;
            }
            rect->verticalAnchor = anchor;
        }
    }
}

}  // namespace

engine::GameObject& Canvas(hud::Builder& b, const Content& content, Hud& hud) {
    // Every text fits its box: one that does not is drawn smaller, down to this.
    engine::Text::SetMinimumFontSize(content.Float("hud", "style/fonts/minimum", {8.0f, 200.0f}));
    auto& root = b.Root("HUD");
    hud.root = root;
    auto& canvas = root.AddComponent<engine::Canvas>();
    kCanvasFields.Read(content, canvas);
    hud.canvas = canvas;
    return root;
}

Hud BuildHud(engine::Engine& engine, const Content& content, const Studio& studio) {
    Hud hud;
    hud::Builder b(engine, content);
    auto& root = Canvas(b, content, hud);
    auto& uiC = root.AddComponent<UIController>();
    hud.uiC = uiC;

    // Drawing order: panels, then the results board and the overlays on top.
    hud::BuildTitlePanel(b, root, studio, hud);
    hud::BuildLeaguePanel(b, root, studio, hud);
    hud::BuildGameplayPanel(b, root, studio, hud);
    hud::BuildSuccessPanel(b, root, hud);
    hud::BuildGameOverPanel(b, root, hud);
    hud::BuildShopPanel(b, root, hud);
    hud::BuildTreasurePanel(b, root, hud);
    hud::BuildResultsBoard(b, root, studio, hud);
    hud::BuildOverlays(b, root, hud);
    hud::BuildFocus(b, root);

    SetUpController(content, uiC, hud);
    ApplyAnchors(content, root);
    return hud;
}

Hud BuildCaptureHud(engine::Engine& engine, const Content& content, const Studio& studio) {
    Hud hud;
    hud.kind = SceneKind::Capture;
    hud::Builder b(engine, content);
    auto& root = Canvas(b, content, hud);
    auto& uiC = root.AddComponent<UIController_UA>();
    hud.uiC = uiC;
    hud::BuildGameplayPanel(b, root, studio, hud);
    kControllerFields.Read(content, uiC);
    uiC.AnimationEase = Curve(content, "controller/fadeEase");
    uiC.UIPanels = hud.panels;
    uiC.canvas = hud.canvas;
    return hud;
}
