/*
 * Opens an info popup. It is shrunk before its parent becomes active, so it does not appear at
 * full size before its alpha and scale tweens are started.
 */
#include "game/maps/ShopMapInfoButton.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/core/TheManager.h"

void ShopMapInfoButton::OnClick() {
    eng::Object& parent = *infoParent;
    eng::Object* popup = parent.Child(0);
    popup->SetLocalScale({0.1f, 0.1f, 0.1f});
    parent.SetActive(true);
    TheManager::AlphaTweener(popup);
    TheManager::ScaleTweener(popup);
}

CARSHOP_COMPONENT(ShopMapInfoButton) {
    t.Field("infoParent", &ShopMapInfoButton::infoParent).Method("OnClick", &ShopMapInfoButton::OnClick);
}
