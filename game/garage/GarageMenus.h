#pragma once
#include "engine/core/EnumNames.h"

// Where the garage stands: scene data and scripts spell these states by name.

// The screen on show; the back button leaves it.
enum class GarageMenu { Garage, Upgrade, Visual, Parts, Maps, Drive, LookCar };
CARSHOP_ENUM_NAMES(GarageMenu, "Garage", "Upgrade", "Visual", "Parts", "Maps", "Drive", "LookCar");

// A panel open over the screen ("" when none): the back button closes it first.
enum class AltMenu { None, SettingsMenu };
CARSHOP_ENUM_NAMES(AltMenu, "", "SettingsMenu");

// The customisation and parts screens' list or editor on show.
enum class CustomizationMenu {
    Main,
    PaintMain,
    VinylsMain,
    MetalMain,
    Paint,
    Vinyls,
    Metal,
    Leds,
    WindowTint,
    Rims,
    TuningStance
};
CARSHOP_ENUM_NAMES(CustomizationMenu, "Main", "PaintMain", "VinylsMain", "MetalMain", "Paint", "Vinyls", "Metal",
                   "Leds", "WindowTint", "Rims", "TuningStance");
