#pragma once
// How many pixels the page's canvas draws: the CSS size it fills times the
// device's pixel ratio, scaled down (keeping its shape) so that the long
// side stays within 1920 pixels and the short side within 1080: a phone's
// full resolution, and no more pixels than the renderer can fill at 60
// frames a second. Never below one pixel a side.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine::web {

inline constexpr int kMaxLongSide = 1920;
inline constexpr int kMaxShortSide = 1080;

inline glm::ivec2 FitCanvas(glm::dvec2 cssSize, double pixelRatio) {
    if (!(cssSize.x >= 1.0) || !(cssSize.y >= 1.0)) return {1, 1};
    const double ratio = std::isfinite(pixelRatio) && pixelRatio > 0.0 ? pixelRatio : 1.0;
    const double longSide = std::max(cssSize.x, cssSize.y), shortSide = std::min(cssSize.x, cssSize.y);
    const double scale = std::min({ratio, kMaxLongSide / longSide, kMaxShortSide / shortSide});
    return {std::max(1, static_cast<int>(std::floor(cssSize.x * scale + 1e-6))),
            std::max(1, static_cast<int>(std::floor(cssSize.y * scale + 1e-6)))};
}

}  // namespace engine::web
