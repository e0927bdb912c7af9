#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

// The saved game: the current world's SettingsStore, read and written by key. A key never
// written reads 0, 0.0, "" or the transparent black colour. Without a store reads give those
// values and writes are dropped with an error line.
class Prefs {
   public:
    Prefs() = delete;

    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // Money and counters change by an amount from the value the save holds at that moment; the sum
    // stops at the ends of the int range. Returns the value written.
    static int AddInt(std::string_view key, int amount);

    // A colour is kept as Base64 of a tag byte 0 and r, g, b, a as little-endian floats: always 24
    // characters. An entry that does not decode reads (0, 0, 0, 0) and logs why.
    static eng::Color GetColor(std::string_view key);
    static void SetColor(std::string_view key, eng::Color color);

    // A string array is kept as Base64 of a header (tag byte 3, then one byte per element giving its
    // length in characters),
    // "|", then the elements back to back. An entry that does not decode reads empty and logs why.
    static std::vector<std::string> GetStringArray(std::string_view key);
    // False (with an error line, nothing written) for an element longer than 255 characters or
    // one that is not UTF-8 text.
    static bool SetStringArray(std::string_view key, const std::vector<std::string>& values);
};
