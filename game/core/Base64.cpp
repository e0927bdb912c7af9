/*
 * Turns bytes into padded Base64 text and back, three bytes to four characters at a time. Both
 * directions gather a group in the low 24 bits of an integer, first byte highest, and split it
 * again. Sextet is the inverse of kAlphabet, so the two must change together.
 */
#include "game/core/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 17 bytes need 6 groups, 24 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        // Without the unsigned cast a byte of 0x80 or more could sign-extend over its neighbours'
        // bits.
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // Just the last two characters may be padding; an "=" elsewhere reaches Sextet and fails the
    // decode.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t data = last ? 4 - padding : 4;  // characters that carry bits in this group
        unsigned v = 0;
        for (size_t k = 0; k < 4; ++k) {
            int s = 0;
            if (k < data) {
                s = Sextet(text[i + k]);
                if (s < 0) return std::nullopt;
            }
            v = (v << 6) | static_cast<unsigned>(s);
        }
        out += static_cast<char>((v >> 16) & 0xff);
        // A padded group yields fewer bytes: two data characters give one, three give two.
        if (data > 2) out += static_cast<char>((v >> 8) & 0xff);
        if (data > 3) out += static_cast<char>(v & 0xff);
    }
    return out;
}
