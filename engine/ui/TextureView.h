#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Widget.h"

namespace eng {

// Shows a whole texture, a render texture included (a frozen frame under a menu), stretched over
// the rectangle. The part of the texture shown runs from uvPosition over uvSize (0..1).
class TextureView : public Widget {
   public:
    std::shared_ptr<Texture> texture;
    Vec2 uvPosition{0, 0};
    Vec2 uvSize{1, 1};

    void SetTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }
    bool IsGraphic() const override { return true; }
};

}  // namespace eng
