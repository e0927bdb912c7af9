/*
 * Reads and writes saved values through the store of the current world, which is looked up again
 * on each call. Numbers and plain strings pass straight to the store, while colours and string
 * arrays are packed into a string entry. Their first decoded byte is a tag that tells the two
 * apart. Packing and unpacking are written as pairs, so a change of layout has to be made on both
 * sides.
 */
#include "game/core/Prefs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Base64.h"

namespace {

// These tags are part of the saved format: with other values, entries already saved would be
// refused.
constexpr unsigned char kFloatArrayTag = 0;
constexpr unsigned char kStringArrayTag = 3;

// Null both when no world is current and when the world has no store, so callers test one pointer.
// The result should not be kept, since the world may change.
eng::SettingsStore* Store() {
    eng::World* world = eng::World::CurrentPtr();
    return world ? world->Store() : nullptr;
}

eng::SettingsStore* StoreForWrite(std::string_view key) {
    eng::SettingsStore* store = Store();
    if (!store) eng::Log::Error("no saved game is open: the value of \"" + std::string(key) + "\" was not saved");
    return store;
}

// Only a string entry can hold an encoded value; any other kind reads as if absent.
std::optional<std::string> StoredText(std::string_view key) {
    eng::SettingsStore* store = Store();
    if (!store || store->KeyType(key) != eng::StoreValueType::String) return std::nullopt;
    return store->GetString(key);
}

void Corrupt(std::string_view key) { eng::Log::Info("Corrupt preference file for " + std::string(key)); }

// Shifting fixes the byte order whatever the machine's own, and memcpy takes the bit pattern
// without breaking the aliasing rules. 1.0f has the bits 0x3F800000 and goes out as 00 00 80 3F.
void PutFloat(std::string& bytes, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xff);
}

// The caller must make sure that four bytes exist from `at` on; there is no bounds check here.
float GetFloatAt(const std::string& bytes, size_t at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

int Prefs::GetInt(std::string_view key) {
    eng::SettingsStore* store = Store();
    if (!store) return 0;
    // A number the save holds as text ("lots", or beyond an int as the store reads it) is a damaged
    // entry: it reads as 0, and says so as the other decoders do.
    if (store->KeyType(key) == eng::StoreValueType::String) Corrupt(key);
    return store->GetInt(key);
}

float Prefs::GetFloat(std::string_view key) {
    eng::SettingsStore* store = Store();
    if (!store) return 0.0f;
    if (store->KeyType(key) == eng::StoreValueType::String) Corrupt(key);
    return store->GetFloat(key);
}

bool Prefs::HasKey(std::string_view key) {
    eng::SettingsStore* store = Store();
    return store && store->HasKey(key);
}

std::string Prefs::GetString(std::string_view key) {
    eng::SettingsStore* store = Store();
    return store ? store->GetString(key) : std::string();
}

void Prefs::SetInt(std::string_view key, int value) {
    if (auto* store = StoreForWrite(key)) store->SetInt(key, value);
}

int Prefs::AddInt(std::string_view key, int amount) {
    // The sum is built on the value read here, not on one the caller remembers. Without a store
    // the read gives 0 and the write is dropped.
    const int value = eng::SatAdd(GetInt(key), amount);
    SetInt(key, value);
    return value;
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (auto* store = StoreForWrite(key)) store->SetFloat(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (auto* store = StoreForWrite(key)) store->SetString(key, value);
}

eng::Color Prefs::GetColor(std::string_view key) {
    const auto text = StoredText(key);
    if (!text) return eng::Color::Clear();
    const auto bytes = Base64::Decode(*text);
    // A valid entry is the tag plus whole four-byte floats. The empty test comes first because
    // size() - 1 would wrap round to a huge number at size 0.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0) {
        Corrupt(key);
        return eng::Color::Clear();
    }
    if (static_cast<unsigned char>((*bytes)[0]) != kFloatArrayTag) {
        eng::Log::Info(std::string(key) + " is not a float array");
        return eng::Color::Clear();
    }
    // The last float starts at offset 13 and ends at 16, so 17 bytes are needed. Floats after the
    // fourth are ignored.
    if ((bytes->size() - 1) / 4 < 4) return eng::Color::Clear();
    return {GetFloatAt(*bytes, 1), GetFloatAt(*bytes, 5), GetFloatAt(*bytes, 9), GetFloatAt(*bytes, 13)};
}

void Prefs::SetColor(std::string_view key, eng::Color color) {
    std::string bytes(1, static_cast<char>(kFloatArrayTag));
    for (float v : {color.r, color.g, color.b, color.a}) PutFloat(bytes, v);
    SetString(key, Base64::Encode(bytes));
}

namespace {

// Bytes of the UTF-8 character that starts with `lead`; a stray byte counts as one character.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    // 0xF8 and above start no valid character and count as one byte, so a reader moves on whatever
    // it meets.
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The characters of a UTF-8 text; false for text that is not UTF-8 (its characters would not
// read back as written).
bool CountCharacters(const std::string& text, size_t& characters) {
    characters = 0;
    for (size_t at = 0; at < text.size(); ++characters) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const size_t length = Utf8Length(lead);
        // Refuses a continuation byte in lead position, an impossible lead and a character cut off
        // by the end of the text. The last test also keeps the loop below inside the string.
        if ((lead & 0xC0) == 0x80 || lead >= 0xF8 || at + length > text.size()) return false;
        for (size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
        at += length;
    }
    return true;
}

}  // namespace

std::vector<std::string> Prefs::GetStringArray(std::string_view key) {
    const auto text = StoredText(key);
    if (!text) return {};
    // Base64 has no "|", so the first one always ends the header and the elements may contain "|"
    // themselves.
    const size_t bar = text->find('|');
    // The header is at least one Base64 group.
    if (bar == std::string::npos || bar <= 3) {
        Corrupt(key);
        return {};
    }
    const auto header = Base64::Decode(std::string_view(*text).substr(0, bar));
    if (!header || header->empty()) {
        Corrupt(key);
        return {};
    }
    if (static_cast<unsigned char>((*header)[0]) != kStringArrayTag) {
        eng::Log::Info(std::string(key) + " is not a string array");
        return {};
    }
    std::vector<std::string> values;
    size_t at = bar + 1;
    // The elements carry no separators; the counts alone cut them apart. Counts 2 and 1 over "abc"
    // give "ab" and "c", and a count of 0 gives an empty string.
    for (size_t i = 1; i < header->size(); ++i) {
        // The header counts characters, not bytes: a name in Chinese takes three bytes a character.
        const size_t characters = static_cast<unsigned char>((*header)[i]);
        const size_t start = at;
        for (size_t c = 0; c < characters; ++c) {
            // Text that runs out before the counts are met discards the whole array, so a caller
            // does not get a partial list.
            if (at >= text->size()) {
                Corrupt(key);
                return {};
            }
            // The min stops a character cut short at the end from carrying `at` past the text.
            at += std::min(Utf8Length(static_cast<unsigned char>((*text)[at])), text->size() - at);
        }
        values.push_back(text->substr(start, at - start));
    }
    return values;
}

bool Prefs::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
    std::string header(1, static_cast<char>(kStringArrayTag));
    std::string joined;
    for (const auto& v : values) {
        size_t characters = 0;
        // Checking happens while the value is still being built, so a refused element leaves the
        // earlier saved array untouched.
        if (!CountCharacters(v, characters)) {
            eng::Log::Error("\"" + std::string(key) + "\" was not saved: an element is not UTF-8 text");
            return false;
        }
        // The count has to fit the single header byte.
        if (characters > 255) {
            eng::Log::Error("\"" + std::string(key) + "\" was not saved: an element is longer than 255 characters");
            return false;
        }
        header += static_cast<char>(characters);
        joined += v;
    }
    // {"ab", "c"} has the header bytes 3, 2, 1 and is saved as "AwIB|abc"; an empty list is saved
    // as "Aw==|".
    SetString(key, Base64::Encode(header) + "|" + joined);
    return true;
}
