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
constexpr float kTwoPi = 6.28318530718f;

void SetTint(SDL_Texture* t, SDL_Color c) {
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
}

// Fits a picture of the given aspect inside the rectangle, centred.
SDL_FRect FitAspect(SDL_FRect r, float pictureAspect) {
    if (pictureAspect <= 0.0f || r.h <= 0.0f) return r;
    float w = r.w, h = r.h;
    if (w / h > pictureAspect) w = h * pictureAspect;
    else h = w / pictureAspect;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

// Direction of a radial fill's angle on screen (y down): from the bottom,
// turning clockwise, as radial fills start by default.
glm::vec2 RadialDirection(float angle) { return {-std::sin(angle), std::cos(angle)}; }

float RadialAngle(glm::vec2 d) {
    float a = std::atan2(-d.x, d.y);
    return a < 0 ? a + kTwoPi : a;
}
}  // namespace

namespace {
// The effects' copies first (shadows and outlines, in component order), then
// the graphic itself. Effect alpha follows the graphic's.
std::vector<UiRenderer::Pass> Passes(const GameObject& o, glm::vec4 color, float alpha, float scale) {
    std::vector<UiRenderer::Pass> passes;
    for (auto& c : o.components()) {
        glm::vec4 effectColor;
        glm::vec2 d;
        bool outline = false;
        if (auto* s = dynamic_cast<const Shadow*>(c.get()); s && s->enabled()) {
            effectColor = s->effectColor;
            d = s->effectDistance;
        } else if (auto* l = dynamic_cast<const Outline*>(c.get()); l && l->enabled()) {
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
    return passes;
}
}  // namespace

void UiRenderer::Draw(Engine& engine, const Viewport& viewport) {
    viewport_ = viewport;
    std::vector<std::pair<int, GameObject*>> canvases;
    for (auto& root : engine.roots())
        if (auto* c = root->GetComponent<Canvas>(); c && root->activeSelf() && !root->IsDestroying())
            canvases.emplace_back(c->sortingOrder, root.get());
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, root] : canvases) DrawTree(*root);
}

void UiRenderer::DrawTree(GameObject& o) {
    if (!o.activeSelf() || o.IsDestroying()) return;
    DrawObject(o);
    for (auto& child : o.children()) DrawTree(*child);
}

void UiRenderer::DrawObject(GameObject& o) {
    auto* rect = o.GetComponent<RectTransform>();
    if (!rect) return;
    Box box;
    box.alpha = GroupAlpha(o);
    if (box.alpha <= 0.0f) return;
    glm::vec2 size = rect->CanvasSize() * viewport_.scale;
    glm::vec2 centre = viewport_.CanvasToPixel(rect->CanvasCenter());
    box.rect = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            for (const Pass& p : Passes(o, image->GetColor(), box.alpha, viewport_.scale)) DrawImage(*image, box, p);
        } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
            for (const Pass& p : Passes(o, text->GetColor(), box.alpha, viewport_.scale)) DrawText(*text, box, p);
        } else if (auto* field = dynamic_cast<const InputField*>(c.get())) {
            Pass plain{glm::vec2(0.0f), glm::vec4(0.15f, 0.15f, 0.15f, box.alpha), false};
            DrawFieldText(*field, box, plain);
        }
    }
}

void UiRenderer::DrawImage(const Image& image, const Box& box, const Pass& pass) {
    if (pass.color.a <= 0.0f) return;
    SDL_FRect dst = box.rect;
    dst.x += pass.offset.x;
    dst.y += pass.offset.y;
    SDL_Texture* texture = nullptr;
    if (image.sprite)
        if (const auto* e = sprites_.Get(image.sprite->path)) {
            texture = pass.silhouette ? e->silhouette : e->texture;
            if (image.preserveAspect) dst = FitAspect(dst, float(e->width) / float(e->height));
        }
    DrawFill(image, texture, dst, pass.color);
}

// The image's fill as a clip: horizontal from the left, vertical from the
// bottom, radial from the bottom clockwise.
void UiRenderer::DrawFill(const Image& image, SDL_Texture* texture, SDL_FRect dst, glm::vec4 color) {
    using F = Image::FillMethod;
    float amount = image.fillMethod == F::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (image.fillMethod == F::Radial360 && amount < 1.0f) return DrawRadial(texture, dst, color, amount);
    SDL_FRect src{0, 0, 1, 1};  // in texture fractions
    if (image.fillMethod == F::Horizontal) {
        dst.w *= amount;
        src.w = amount;
    } else if (image.fillMethod == F::Vertical) {
        dst.y += dst.h * (1.0f - amount);
        dst.h *= amount;
        src.y = 1.0f - amount;
        src.h = amount;
    }
    SDL_Color c = ToSdlColor(color);
    if (!texture) {
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    int tw, th;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Rect srcPx{int(std::lround(src.x * tw)), int(std::lround(src.y * th)), std::max(1, int(std::lround(src.w * tw))),
                   std::max(1, int(std::lround(src.h * th)))};
    SetTint(texture, c);
    SDL_RenderCopyF(renderer_, texture, &srcPx, &dst);
}

void UiRenderer::DrawRadial(SDL_Texture* texture, SDL_FRect dst, glm::vec4 color, float amount) {
    glm::vec2 half(dst.w * 0.5f, dst.h * 0.5f);
    glm::vec2 mid(dst.x + half.x, dst.y + half.y);
    float end = amount * kTwoPi;
    // The fan's rim: the start, the corners passed, the end. Between corners
    // the rim is a straight edge, so these points are exact.
    std::vector<float> angles{0.0f, end};
    for (glm::vec2 corner : {glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1)}) {
        float a = RadialAngle(corner * half);
        if (a > 0.0f && a < end) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    SDL_Color c = ToSdlColor(color);
    auto vertex = [&](glm::vec2 p) {
        SDL_Vertex v;
        v.position = {p.x, p.y};
        v.color = c;
        v.tex_coord = {(p.x - dst.x) / dst.w, (p.y - dst.y) / dst.h};
        return v;
    };
    auto rim = [&](float a) {
        glm::vec2 d = RadialDirection(a);
        float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                           std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
        return mid + d * t;
    };
    fan_.clear();
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        fan_.push_back(vertex(mid));
        fan_.push_back(vertex(rim(angles[i])));
        fan_.push_back(vertex(rim(angles[i + 1])));
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, fan_.data(), int(fan_.size()), nullptr, 0);
}

void UiRenderer::DrawText(const Text& text, const Box& box, const Pass& pass) {
    int px = static_cast<int>(std::lround(text.fontSize * viewport_.scale));
    DrawString(text.text, px, text.bold, text.alignment, box, pass);
}

void UiRenderer::DrawFieldText(const InputField& field, const Box& box, const Pass& pass) {
    // A field shows its text at about half its height, with a caret while
    // it has the focus.
    int px = static_cast<int>(std::lround(box.rect.h * 0.5f));
    DrawString(field.focused ? field.text + "|" : field.text, px, false, TextAlign::Center, box, pass);
}

void UiRenderer::DrawString(const std::string& s, int pixelSize, bool bold, TextAlign alignment, const Box& box,
                            const Pass& pass) {
    if (pass.color.a <= 0.0f) return;
    int wrap = std::max(1, static_cast<int>(std::lround(box.rect.w)));
    const TextCache::Entry* e = texts_.Get(s, pixelSize, bold, wrap, alignment);
    if (!e) return;
    SDL_FRect dst{0, box.rect.y + (box.rect.h - e->height) * 0.5f + pass.offset.y, float(e->width), float(e->height)};
    switch (alignment) {
        case TextAlign::Left: dst.x = box.rect.x; break;
        case TextAlign::Right: dst.x = box.rect.x + box.rect.w - e->width; break;
        default: dst.x = box.rect.x + (box.rect.w - e->width) * 0.5f; break;
    }
    dst.x += pass.offset.x;
    SetTint(e->texture, ToSdlColor(pass.color));
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

}  // namespace engine::desktop
