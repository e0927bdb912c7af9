#pragma once
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Widget.h"

namespace eng {

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// One corner of the filled shape: a point in the object's own space and its texture coordinate.
struct FillVertex {
    Vec2 position;
    Vec2 uv;
};

// A textured (or, without a texture, plain coloured) rectangle, optionally filled only in part:
// a bar that grows from one side, or a pie that sweeps round the centre.
class Sprite : public Widget {
   public:
    std::shared_ptr<Texture> texture;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::None;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Nine-slice: the borders (left, bottom) and (right, top) in texture pixels keep their size
    // while the middle stretches.
    bool sliced = false;
    Vec2 borderMin{};
    Vec2 borderMax{};

    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
    bool IsGraphic() const override { return true; }

    // The filled part of the rectangle as a fan around its first vertex, in the object's own
    // space with texture coordinates 0..1 over the whole rectangle. Empty at fill 0.
    std::vector<FillVertex> FillPolygon() const;
};

}  // namespace eng
