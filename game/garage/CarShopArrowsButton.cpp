/*
 * Turns an arrow press into a direction of 1 or -1 on the garage manager, then has the showroom
 * update the car on show, which is why the direction is set first.
 */
#include "game/garage/CarShopArrowsButton.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/garage/MainGarageManager.h"
#include "game/garage/Showroom.h"

void CarShopArrowsButton::OnClick() {
    if (!mg) mg = GetWorld().FindComponent<MainGarageManager>();
    // Left wins when both are set; neither keeps the last direction.
    if (right) mg->currentDirection = 1;
    if (left) mg->currentDirection = -1;
    mg->showroom->UpdateShowingCar();
}

CARSHOP_COMPONENT(CarShopArrowsButton) {
    t.Field("mg", &CarShopArrowsButton::mg)
        .Field("right", &CarShopArrowsButton::right)
        .Field("left", &CarShopArrowsButton::left)
        .Method("OnClick", &CarShopArrowsButton::OnClick);
}
