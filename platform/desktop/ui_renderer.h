#pragma once
// Turns the UI into drawing steps: every root with a Canvas, in sorting
// order; under it every active object in hierarchy order (later siblings on
// top), each with its shadows and outlines first, then its image, text and
// input field text, faded by its groups' alpha.
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include "platform/desktop/sprite_cache.h"
#include "platform/desktop/text_cache.h"
#include "platform/desktop/ui_draw_list.h"
#include "platform/desktop/viewport.h"

namespace engine {
class Engine;
class Component;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class InputField;
class RectTransform;
}  // namespace engine

namespace engine::desktop {

class UiRenderer {
public:
    UiRenderer(SpriteCache& sprites, TextCache& texts) : sprites_(sprites), texts_(texts) {}

    // Replaces `out` with the frame's UI, in drawing order.
    void Build(Engine& engine, const Viewport& viewport, std::vector<UiDraw>& out);

    // One object's rectangle in output pixels and its fade.
    struct Box {
        SDL_FRect rect;
        float alpha;
    };
    // How one graphic is drawn: its own colour, or an effect's copy.
    struct Pass {
        glm::vec2 offset{0.0f};  // pixels
        glm::vec4 color{1.0f};
        bool silhouette = false;
    };

    // What a component is, as far as drawing goes (bits of `Kind`).
    enum Kind : unsigned {
        kImage = 1, kText = 2, kField = 4, kShadow = 8, kOutline = 16, kCanvas = 32, kGroup = 64, kRect = 128
    };
    unsigned KindOf(const Component& c);

private:
    // What the walk knows about each object above the current one: its place
    // on the canvas (as RectTransform computes it), its own scale and groups.
    struct Level {
        glm::vec2 pivot{0.0f}, scale{1.0f};  // canvas position of the pivot, scale on the canvas
        glm::vec2 ownScale{1.0f};           // |local scale|
        bool scaleStops = true;             // a canvas or a root
        bool pastCanvas = false;            // it or a parent follows an edge of a taller screen
        size_t groupsBegin = 0, groupsEnd = 0;
    };
    void BuildTree(GameObject& o);
    void BuildObject(GameObject& o, const RectTransform& rect);
    float LevelAlpha() const;
    glm::vec2 LevelScale() const;
    void AddImage(const Image& image, const Box& box);
    void AddImagePass(const Image& image, const Box& box, const Pass& pass);
    void AddFill(const Image& image, SDL_Surface* texture, SDL_FRect dst, glm::vec4 color);
    // `objectScale`: the object's own scale on the canvas (its parents' too).
    // `minimumSize`: the smallest pixel size the text may shrink to so as
    // to fit the box (the designed size when it may not).
    void AddString(const std::string& s, int pixelSize, bool bold, TextAlign align, const Box& box, const Pass& pass,
                   glm::vec2 objectScale, int minimumSize = 0);

    SpriteCache& sprites_;
    TextCache& texts_;
    Viewport viewport_;
    std::vector<UiDraw>* out_ = nullptr;
    std::vector<Level> levels_;
    std::vector<const CanvasGroup*> groups_;
    std::unordered_map<const std::type_info*, unsigned> kinds_;
    // Kept between frames so that building the list allocates nothing once
    // they have grown (an allocation takes a lock in the threaded browser build).
    std::vector<std::pair<int, GameObject*>> canvases_;
    std::vector<Pass> passes_;  // of the object being added
    std::vector<UiDraw> own_;   // AddImage's passes before they join the list
};

// SDL colour bytes of a colour (components clamped to 0..1).
SDL_Color ToSdlColor(const glm::vec4& c);

}  // namespace engine::desktop
