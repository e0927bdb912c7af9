#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace eng {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextVerticalAlignment { Top = 0, Middle = 1, Bottom = 2 };
// What happens to text that does not fit the rectangle.
enum class TextOverflow {
    Overflow = 0,  // drawn past the edges
    Shrink = 1,    // the font shrinks until it fits (not below minFontSize)
    Clip = 2,      // cut at the edges
    Wrap = 3,      // broken into lines at the rectangle's width, cut below
};

// Text in a widget's rectangle. The drawing backend picks the font files for `font` and shapes
// the UTF-8 text. Labels do not catch the pointer unless asked (raycastTarget starts false),
// so a button's caption leaves the click to the button.
class Label : public Widget {
   public:
    Label() { raycastTarget = false; }

    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 32;
    int minFontSize = 10;
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1;

    void SetText(std::string t) { text = std::move(t); }
    bool IsGraphic() const override { return true; }
};

}  // namespace eng
