#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A small "i" button: the popup (the first child of infoParent) grows in from a tenth of its size.
class ShopMapInfoButton : public eng::Component {
   public:
    eng::Ref<eng::Object> infoParent;

    // Sent by the button on the same object.
    void OnClick();
};
