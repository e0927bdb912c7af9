/*
 * Registers the texture view with reflection as a kind of widget, with its three fields.
 */
#include "engine/ui/TextureView.h"

#include "engine/core/Reflection.h"

using namespace eng;

CARSHOP_COMPONENT(TextureView) {
    t.Base<Widget>()
        .Field("texture", &TextureView::texture)
        .Field("uvPosition", &TextureView::uvPosition)
        .Field("uvSize", &TextureView::uvSize);
}
