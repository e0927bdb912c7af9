/*
 * Registers Label with reflection on top of Widget, which gives its text, font and fitting
 * settings, and SetText, the names they are reached by.
 */
#include "engine/ui/Label.h"

#include "engine/core/Reflection.h"

using namespace eng;

CARSHOP_COMPONENT(Label) {
    t.Base<Widget>()
        .Field("text", &Label::text)
        .Field("font", &Label::font)
        .Field("fontSize", &Label::fontSize)
        .Field("minFontSize", &Label::minFontSize)
        .Field("alignment", &Label::alignment)
        .Field("verticalAlignment", &Label::verticalAlignment)
        .Field("overflow", &Label::overflow)
        .Field("lineSpacing", &Label::lineSpacing)
        .Method("SetText", &Label::SetText);
}
