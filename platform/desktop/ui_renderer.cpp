#include "platform/desktop/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui.h"

namespace engine::desktop {

SDL_Color ToSdlColor(const glm::vec4& c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

namespace {
// Text bigger than any screen would only cost memory and time: sizes and
// wrapping widths stop here. A size that is not a positive number draws
// nothing.
constexpr int kLargestTextPixels = 1024;
constexpr float kWidestWrap = 16384.0f;

int TextPixels(float size) {
    if (!(size >= 0.5f)) return 0;
    return static_cast<int>(std::lround(std::min(size, float(kLargestTextPixels))));
}

// The effects' copies first (shadows and outlines, in component order), then
// the graphic itself, into `passes`. Effect alpha follows the graphic's.
void Passes(UiRenderer& ui, const GameObject& o, glm::vec4 color, float alpha, float scale,
            std::vector<UiRenderer::Pass>& passes) {
    passes.clear();
    for (auto& c : o.components()) {
        glm::vec4 effectColor;
        glm::vec2 d;
        bool outline = false;
        unsigned kind = ui.KindOf(*c);
        if (!(kind & (UiRenderer::kShadow | UiRenderer::kOutline))) continue;
        if (auto* s = kind & UiRenderer::kShadow ? static_cast<const Shadow*>(c.get()) : nullptr; s && s->enabled()) {
            effectColor = s->effectColor;
            d = s->effectDistance;
        } else if (auto* l = kind & UiRenderer::kOutline ? static_cast<const Outline*>(c.get()) : nullptr;
                   l && l->enabled()) {
            effectColor = l->effectColor;
            d = l->effectDistance;
            outline = true;
        } else {
            continue;
        }
        effectColor.a *= color.a * alpha;
        glm::vec2 px(d.x * scale, -d.y * scale);
        passes.push_back({px, effectColor, true});
        if (outline)
            for (glm::vec2 flip : {glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(-1, -1)})
                passes.push_back({px * flip, effectColor, true});
    }
    passes.push_back({glm::vec2(0.0f), glm::vec4(glm::vec3(color), color.a * alpha), false});
}

// Fits a picture of the given aspect inside the rectangle, centred.
SDL_FRect FitAspect(SDL_FRect r, float pictureAspect) {
    if (pictureAspect <= 0.0f || r.h <= 0.0f) return r;
    float w = r.w, h = r.h;
    if (w / h > pictureAspect) w = h * pictureAspect;
    else h = w / pictureAspect;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}
}  // namespace

void UiRenderer::Build(Engine& engine, const Viewport& viewport, std::vector<UiDraw>& out) {
    viewport_ = viewport;
    out_ = &out;
    out.clear();
    canvases_.clear();
    for (auto& root : engine.roots())
        if (auto* c = root->GetComponent<Canvas>(); c && root->activeSelf() && !root->IsDestroying())
            canvases_.emplace_back(c->sortingOrder, root.get());
    std::stable_sort(canvases_.begin(), canvases_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, root] : canvases_) BuildTree(*root);
}

unsigned UiRenderer::KindOf(const Component& c) {
    // Whether a cast succeeds depends on the component's type alone.
    auto [at, added] = kinds_.try_emplace(&typeid(c), 0u);
    if (!added) return at->second;
    const Component* p = &c;
    unsigned k = 0;
    if (dynamic_cast<const Image*>(p)) k |= kImage;
    if (dynamic_cast<const Text*>(p)) k |= kText;
    if (dynamic_cast<const InputField*>(p)) k |= kField;
    if (dynamic_cast<const Shadow*>(p)) k |= kShadow;
    if (dynamic_cast<const Outline*>(p)) k |= kOutline;
    if (dynamic_cast<const Canvas*>(p)) k |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(p)) k |= kGroup;
    if (dynamic_cast<const RectTransform*>(p)) k |= kRect;
    at->second = k;
    return k;
}

// The walk keeps each level's canvas position and scale, so that an object's
// rectangle, fade and scale come from its parent's instead of a climb to the
// canvas; the sums and products are taken in the same order as
// RectTransform's, GroupAlpha's and a climb's, so they are the same numbers.
void UiRenderer::BuildTree(GameObject& o) {
    if (!o.activeSelf() || o.IsDestroying()) return;
    const RectTransform* rect = nullptr;
    bool canvas = false;
    size_t groupsBegin = groups_.size();
    for (auto& c : o.components()) {
        unsigned kind = KindOf(*c);
        if (kind & kCanvas) canvas = true;
        if ((kind & kRect) && !rect) rect = static_cast<const RectTransform*>(c.get());
        if (kind & kGroup) groups_.push_back(static_cast<const CanvasGroup*>(c.get()));
    }
    const Transform& t = o.transform();
    Level level;
    level.ownScale = glm::abs(glm::vec2(t.localScale));
    level.groupsBegin = groupsBegin;
    level.groupsEnd = groups_.size();
    level.scaleStops = levels_.empty() || canvas;
    if (!level.scaleStops) {
        const Level& parent = levels_.back();
        glm::vec2 local(t.localPosition.x, t.localPosition.y);
        const float shift = rect && Canvas::ExtraHeight() != 0.0f ? rect->AnchorShift() : 0.0f;
        level.scale = parent.scale * glm::vec2(t.localScale.x, t.localScale.y);
        level.pivot = parent.pivot + local * parent.scale + glm::vec2(0.0f, shift);
        level.pastCanvas = parent.pastCanvas || shift != 0.0f;
    }
    levels_.push_back(level);
    if (rect) {
        const size_t first = out_->size();
        BuildObject(o, *rect);
        if (level.pastCanvas)
            for (size_t i = first; i < out_->size(); ++i) (*out_)[i].pastCanvas = true;
    }
    for (auto& child : o.children()) BuildTree(*child);
    levels_.pop_back();
    groups_.resize(groupsBegin);
}

float UiRenderer::LevelAlpha() const {
    float a = 1.0f;
    for (size_t i = levels_.size(); i-- > 0;) {
        bool stop = false;
        for (size_t g = levels_[i].groupsBegin; g < levels_[i].groupsEnd; ++g) {
            const CanvasGroup* cg = groups_[g];
            if (!cg->enabled()) continue;
            a *= cg->alpha;
            if (cg->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return a;
}

glm::vec2 UiRenderer::LevelScale() const {
    glm::vec2 scale(1.0f);
    for (size_t i = levels_.size(); i-- > 0 && !levels_[i].scaleStops;) scale *= levels_[i].ownScale;
    return scale;
}

void UiRenderer::BuildObject(GameObject& o, const RectTransform& rect) {
    Box box;
    box.alpha = LevelAlpha();
    if (box.alpha <= 0.0f) return;
    const Level& level = levels_.back();
    glm::vec2 canvasSize = glm::abs(rect.sizeDelta * level.scale);
    glm::vec2 canvasCentre = level.pivot + (glm::vec2(0.5f) - rect.pivot) * (rect.sizeDelta * level.scale);
    glm::vec2 size = canvasSize * viewport_.scale;
    glm::vec2 centre = viewport_.CanvasToPixel(canvasCentre);
    box.rect = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    // A flat rectangle (an object popped out to scale 0) shows nothing; its
    // text would otherwise wrap to a column of single glyphs.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    float scale = viewport_.scale;
    glm::vec2 objectScale = LevelScale();
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        unsigned kind = KindOf(*c);
        if (kind & kImage) {
            AddImage(*static_cast<const Image*>(c.get()), box);
        } else if (kind & kText) {
            auto* text = static_cast<const Text*>(c.get());
            int px = TextPixels(text->fontSize * scale);
            int least = TextPixels(text->SmallestFontSize() * scale);
            Passes(*this, o, text->GetColor(), box.alpha, scale, passes_);
            for (const Pass& p : passes_)
                AddString(text->text, px, text->bold, text->alignment, box, p, objectScale, least);
        } else if (kind & kField) {
            auto* field = static_cast<const InputField*>(c.get());
            if (field->textComponent) continue;  // its own text shows it
            // A field shows its text at about half its height, with a caret
            // while it has the focus.
            int px = TextPixels(box.rect.h * 0.5f);
            Pass plain{glm::vec2(0.0f), glm::vec4(0.15f, 0.15f, 0.15f, box.alpha), false};
            AddString(field->focused ? field->text + "|" : field->text, px, false, TextAlign::Center, box, plain,
                      glm::vec2(1.0f));
        }
    }
}

void UiRenderer::AddImage(const Image& image, const Box& box) {
    std::vector<UiDraw>& own = own_;
    own.clear();
    std::vector<UiDraw>* all = out_;
    out_ = &own;
    Passes(*this, image.gameObject(), image.GetColor(), box.alpha, viewport_.scale, passes_);
    for (const Pass& p : passes_) AddImagePass(image, box, p);
    out_ = all;
    if (own.empty()) return;
    // Under an opaque plain fill the effect copies only show around it: keep
    // just those strips (an outline is otherwise four fills of the whole size).
    const UiDraw& top = own.back();
    bool opaqueTop = top.kind == UiDraw::Kind::Fill && top.color.a == 255;
    for (size_t i = 0; i + 1 < own.size(); ++i) {
        if (!opaqueTop || own[i].kind != UiDraw::Kind::Fill) {
            all->push_back(own[i]);
            continue;
        }
        for (const SDL_FRect& piece : Subtract(own[i].dst, top.dst)) {
            all->push_back(own[i]);
            all->back().dst = piece;
        }
    }
    all->push_back(top);
}

void UiRenderer::AddImagePass(const Image& image, const Box& box, const Pass& pass) {
    if (pass.color.a <= 0.0f) return;
    SDL_FRect dst = box.rect;
    dst.x += pass.offset.x;
    dst.y += pass.offset.y;
    SDL_Surface* texture = nullptr;
    if (image.sprite)
        if (const auto* e = sprites_.Get(image.sprite->path)) {
            texture = pass.silhouette ? e->silhouette : e->picture;
            if (image.preserveAspect) dst = FitAspect(dst, float(e->width) / float(e->height));
        }
    AddFill(image, texture, dst, pass.color);
}

// The image's fill as a clip: horizontal from the left, vertical from the
// bottom, radial from the bottom clockwise.
void UiRenderer::AddFill(const Image& image, SDL_Surface* texture, SDL_FRect dst, glm::vec4 color) {
    using F = Image::FillMethod;
    float amount = image.fillMethod == F::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    UiDraw d;
    d.color = ToSdlColor(color);
    d.texture = texture;
    if (image.fillMethod == F::Radial360 && amount < 1.0f) {
        d.kind = UiDraw::Kind::Radial;
        d.dst = dst;
        d.amount = amount;
        out_->push_back(d);
        return;
    }
    float sx = 0, sy = 0, sw = 1, sh = 1;  // in texture fractions
    if (image.fillMethod == F::Horizontal) {
        dst.w *= amount;
        sw = amount;
    } else if (image.fillMethod == F::Vertical) {
        dst.y += dst.h * (1.0f - amount);
        dst.h *= amount;
        sy = 1.0f - amount;
        sh = amount;
    }
    d.dst = dst;
    d.kind = texture ? UiDraw::Kind::Copy : UiDraw::Kind::Fill;
    if (texture) {
        int tw = texture->w, th = texture->h;
        d.src = {int(std::lround(sx * tw)), int(std::lround(sy * th)), std::max(1, int(std::lround(sw * tw))),
                 std::max(1, int(std::lround(sh * th)))};
    }
    out_->push_back(d);
}

// Text is laid out in the object's rectangle at scale 1 (font size and
// wrapping as designed) and drawn scaled with the object, so a label grows
// with the pill that pops it in.
void UiRenderer::AddString(const std::string& s, int pixelSize, bool bold, TextAlign alignment, const Box& box,
                           const Pass& pass, glm::vec2 objectScale, int minimumSize) {
    if (pass.color.a <= 0.0f) return;
    if (objectScale.x <= 0.0f || objectScale.y <= 0.0f) return;
    SDL_FRect layout = box.rect;
    layout.w /= objectScale.x;
    layout.h /= objectScale.y;
    const int wrap = static_cast<int>(std::lround(layout.w >= 1.0f ? std::min(layout.w, kWidestWrap) : 1.0f));
    if (pixelSize <= 0) return;
    if (minimumSize > 0 && minimumSize < pixelSize)
        pixelSize = texts_.Fit(s, pixelSize, minimumSize, bold, wrap, static_cast<int>(layout.h));
    const TextCache::Entry* e = texts_.Get(s, pixelSize, bold, wrap, alignment);
    if (!e) return;
    UiDraw d;
    d.kind = UiDraw::Kind::Copy;
    d.texture = e->picture;
    d.src = {0, 0, e->width, e->height};
    d.color = ToSdlColor(pass.color);
    float w = e->width * objectScale.x, h = e->height * objectScale.y;
    d.dst = {0, box.rect.y + (box.rect.h - h) * 0.5f + pass.offset.y, w, h};
    switch (alignment) {
        case TextAlign::Left: d.dst.x = box.rect.x; break;
        case TextAlign::Right: d.dst.x = box.rect.x + box.rect.w - w; break;
        default: d.dst.x = box.rect.x + (box.rect.w - w) * 0.5f; break;
    }
    d.dst.x += pass.offset.x;
    out_->push_back(d);
}

}  // namespace engine::desktop
