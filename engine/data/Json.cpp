/*
 * Turns JSON text or files into either flavour of nlohmann value, and finds the line and column of
 * a value inside such text. File reading loads the whole text first and hands it to a strict
 * Reader, whose methods share one cursor and pass false straight up after the first failure.
 * JsonWhere works afterwards on the text itself, because the built values hold no positions: a
 * Locator walks the text again along a JSON pointer. The Locator leans on the Reader twice, for
 * the guarantee that the text is well formed and for decoding property names.
 */
#include "engine/data/Json.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <unordered_set>

namespace eng {

namespace {

// A recursive-descent reader of our own: the library's parser throws on numbers it cannot hold,
// takes the last of two equal keys silently and keeps ordered keys with a linear search per key.
// Recursion depth is bounded by kJsonMaxDepth, checked before descending.
template <class J>
class Reader {
   public:
    // The label is kept by reference, so it must outlive the reader. The ParseJson overloads meet
    // this by building and using the reader within one expression.
    Reader(std::string_view text, const std::string& label) : s(text), label(label) {}

    // Returns true when exactly one value, with optional white space around it, fills the text.
    // `error` may be null and is written on failure alone. `out` is built in place, so after a
    // failure it can hold a part of the value, such as the first elements of a broken array; go by
    // the result, not by `out`.
    bool Parse(J& out, std::string* error) {
        // A UTF-8 byte-order mark is allowed and ignored, as editors on some systems write one.
        if (s.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
        SkipSpace();
        bool ok = Value(out, 0);
        if (ok) {
            SkipSpace();
            if (pos < s.size()) ok = Fail(pos, "unexpected " + Token(pos) + " after the end of the value");
        }
        if (!ok && error) *error = message;
        return ok;
    }

   private:
    std::string_view s;
    const std::string& label;
    // Offset of the next unread byte. Each parsing method starts with it on the first byte of its
    // item and, when it succeeds, leaves it just past the last one; callers skip the white space
    // in between.
    size_t pos = 0;
    std::string message;

    bool Fail(size_t at, const std::string& what) {
        int line = 1, column = 1;
        for (size_t i = 0; i < at && i < s.size(); ++i) {
            if (s[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
                ++column;  // columns count characters, not the bytes of one
            }
        }
        message = label + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }

    // Names the byte at an offset for a message: printable ASCII in quotes, anything else as
    // hexadecimal, so that control bytes and pieces of UTF-8 sequences do not end up raw in a log.
    std::string Token(size_t at) const {
        if (at >= s.size()) return "end of the text";
        unsigned char c = static_cast<unsigned char>(s[at]);
        if (c >= 0x20 && c < 0x7F) return std::string("'") + char(c) + "'";
        char buf[16];
        std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
        return buf;
    }

    void SkipSpace() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r')) ++pos;
    }

    // Compares just the word's own length; what follows is left to the caller. "truex" therefore
    // passes here and is refused at the x, where a comma, a bracket or the end of the text is due.
    bool Literal(std::string_view word, J value, J& out) {
        if (s.substr(pos, word.size()) != word) return Fail(pos, "syntax error: unexpected " + Token(pos));
        pos += word.size();
        out = std::move(value);
        return true;
    }

    // `depth` is the number of containers already open around this value, 0 at the top. A
    // container counts itself before it is entered, so exactly kJsonMaxDepth nested ones are
    // accepted and the next opening bracket is refused before any further recursion.
    bool Value(J& out, int depth) {
        if (pos >= s.size()) return Fail(pos, "syntax error: unexpected end of the text, expected a value");
        char c = s[pos];
        switch (c) {
            case '{':
            case '[':
                if (depth + 1 > kJsonMaxDepth)
                    return Fail(pos, "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
                return c == '{' ? Object(out, depth + 1) : Array(out, depth + 1);
            case '"': {
                std::string str;
                if (!String(str)) return false;
                out = std::move(str);
                return true;
            }
            case 't':
                return Literal("true", J(true), out);
            case 'f':
                return Literal("false", J(false), out);
            case 'n':
                return Literal("null", J(nullptr), out);
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return Number(out);
                return Fail(pos, "syntax error: unexpected " + Token(pos) + ", expected a value");
        }
    }

    bool Array(J& out, int depth) {
        ++pos;  // [
        out = J::array();
        // Points into `out` itself, so elements land in their final place. It stays valid because
        // `out` is not assigned again during the loop.
        auto& list = *out.template get_ptr<typename J::array_t*>();
        SkipSpace();
        if (pos < s.size() && s[pos] == ']') {
            ++pos;
            return true;
        }
        // After a comma the loop demands another value, which is how the trailing comma in "[1,]"
        // is refused: Value meets the ']' and fails.
        for (;;) {
            SkipSpace();
            J element;
            if (!Value(element, depth)) return false;
            list.push_back(std::move(element));
            SkipSpace();
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < s.size() && s[pos] == ']') {
                ++pos;
                return true;
            }
            return Fail(pos, "syntax error: unexpected " + Token(pos) + ", expected ',' or ']'");
        }
    }

    bool Object(J& out, int depth) {
        ++pos;  // {
        out = J::object();
        auto& members = *out.template get_ptr<typename J::object_t*>();
        std::unordered_set<std::string> seen;  // ordered objects search linearly; this keeps it linear
        SkipSpace();
        if (pos < s.size() && s[pos] == '}') {
            ++pos;
            return true;
        }
        for (;;) {
            SkipSpace();
            // Kept so that a repeated property is reported at its second name rather than after
            // its value, where the cursor stands by then.
            size_t keyAt = pos;
            if (pos >= s.size() || s[pos] != '"')
                return Fail(pos, "syntax error: unexpected " + Token(pos) + ", expected a property name in quotes");
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (pos >= s.size() || s[pos] != ':')
                return Fail(pos, "syntax error: unexpected " + Token(pos) + ", expected ':'");
            ++pos;
            SkipSpace();
            J value;
            if (!Value(value, depth)) return false;
            if constexpr (std::is_same_v<J, nlohmann::ordered_json>) {
                // The set takes a copy of the key because the original is still needed for the
                // message and is then moved into the member list.
                if (!seen.insert(key).second) return Fail(keyAt, "the property \"" + key + "\" is given twice");
                using Container = typename J::object_t::Container;
                // Appends through the underlying vector, since the ordered map's own emplace would
                // search the existing keys each time. That search is also what keeps keys unique,
                // so the test against `seen` must stay ahead of this line.
                static_cast<Container&>(members).emplace_back(std::move(key), std::move(value));
            } else {
                if (members.find(key) != members.end())
                    return Fail(keyAt, "the property \"" + key + "\" is given twice");
                members.emplace(std::move(key), std::move(value));
            }
            SkipSpace();
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < s.size() && s[pos] == '}') {
                ++pos;
                return true;
            }
            return Fail(pos, "syntax error: unexpected " + Token(pos) + ", expected ',' or '}'");
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Walks the JSON number grammar first to find where the number ends, then converts exactly
    // that range. The walk is needed because from_chars is more lenient, for example about leading
    // zeros: "01" is refused here at the 1. Whole numbers stay integers when they fit, while a
    // fraction or an exponent makes a double, so 2 and 2.0 are stored as different kinds.
    bool Number(J& out) {
        size_t start = pos;
        bool negative = s[pos] == '-';
        if (negative) ++pos;
        if (pos >= s.size() || !Digit(s[pos])) return Fail(pos, "syntax error: a number needs a digit after '-'");
        if (s[pos] == '0') {
            ++pos;
            if (pos < s.size() && Digit(s[pos])) return Fail(pos, "syntax error: a number does not start with 0");
        } else {
            while (pos < s.size() && Digit(s[pos])) ++pos;
        }
        bool whole = true;
        if (pos < s.size() && s[pos] == '.') {
            whole = false;
            ++pos;
            if (pos >= s.size() || !Digit(s[pos])) return Fail(pos, "syntax error: a number needs a digit after '.'");
            while (pos < s.size() && Digit(s[pos])) ++pos;
        }
        if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
            whole = false;
            ++pos;
            if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
            if (pos >= s.size() || !Digit(s[pos]))
                return Fail(pos, "syntax error: a number needs a digit in its exponent");
            while (pos < s.size() && Digit(s[pos])) ++pos;
        }
        const char* first = s.data() + start;
        const char* last = s.data() + pos;
        // Non-negative numbers are read as unsigned to gain the upper half of the range:
        // 18446744073709551615 is still exact, while 18446744073709551616 drops through to the
        // double below. Negative ones reach down to -9223372036854775808.
        if (whole) {
            if (negative) {
                int64_t v = 0;
                auto r = std::from_chars(first, last, v);
                if (r.ec == std::errc() && r.ptr == last) {
                    out = v;
                    return true;
                }
            } else {
                uint64_t v = 0;
                auto r = std::from_chars(first, last, v);
                if (r.ec == std::errc() && r.ptr == last) {
                    out = v;
                    return true;
                }
            }
            // Too large for 64 bits: it may still be a double.
        }
        double d = 0;
        auto r = std::from_chars(first, last, d);
        // from_chars gives the same error for too large and too small, and the sign of the
        // exponent tells them apart: 1e-400 becomes 0, -1e-400 becomes -0.0, and 1e400 is refused.
        if (r.ec == std::errc::result_out_of_range) {
            // Underflow reads as zero, as everywhere; overflow has no value to become.
            bool tiny = false;
            for (const char* p = first; p < last; ++p)
                if (*p == 'e' || *p == 'E') tiny = p + 1 < last && p[1] == '-';
            if (!tiny) return Fail(start, "the number " + std::string(first, last) + " is out of range");
            d = negative ? -0.0 : 0.0;
        } else if (r.ec != std::errc() || r.ptr != last || !std::isfinite(d)) {
            return Fail(start, "the number " + std::string(first, last) + " is out of range");
        }
        out = d;
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Hex4(unsigned& out) {
        if (pos + 4 > s.size()) return Fail(pos, "invalid text: \\u needs four hexadecimal digits");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int h = Hex(s[pos + i]);
            if (h < 0) return Fail(pos + i, "invalid text: \\u needs four hexadecimal digits");
            out = out * 16 + unsigned(h);
        }
        pos += 4;
        return true;
    }

    // Encodes a code point in one to four bytes, six bits per continuation byte. 233 takes two:
    // 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. There is no test for surrogates here; String has
    // already combined or refused them.
    static void Append(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence starting at pos, appended as it stands; overlong forms, surrogates and
    // code points past U+10FFFF are refused like any other ill-formed byte.
    bool Utf8(std::string& out) {
        size_t at = pos;
        unsigned char c = static_cast<unsigned char>(s[pos]);
        int extra;
        // Bounds for the first continuation byte alone; later ones may span 0x80 to 0xBF.
        // Narrowing this one byte per lead byte rules out the bad forms without decoding: E0 80 AF
        // fails because 0x80 is below 0xA0, and ED A0 80, a surrogate, because 0xA0 is above 0x9F.
        // Lead bytes C0 and C1 could only begin overlong forms, so they match no branch.
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return Fail(at, "invalid text: ill-formed UTF-8 byte");
        }
        for (int i = 1; i <= extra; ++i) {
            if (at + i >= s.size()) return Fail(at, "invalid text: ill-formed UTF-8 byte");
            unsigned char b = static_cast<unsigned char>(s[at + i]);
            unsigned min = i == 1 ? lo : 0x80, max = i == 1 ? hi : 0xBF;
            if (b < min || b > max) return Fail(at + i, "invalid text: ill-formed UTF-8 byte");
        }
        out.append(s.data() + at, size_t(extra) + 1);
        pos = at + size_t(extra) + 1;
        return true;
    }

    // Appends the decoded text to `out`, which callers pass in empty. A missing closing quote is
    // reported at the opening one, since the end of the text would say little about which string
    // was left open.
    bool String(std::string& out) {
        size_t open = pos;
        ++pos;  // "
        for (;;) {
            if (pos >= s.size()) return Fail(open, "invalid text: the closing '\"' is missing");
            unsigned char c = static_cast<unsigned char>(s[pos]);
            if (c == '"') {
                ++pos;
                return true;
            }
            if (c < 0x20)
                return Fail(pos, "invalid text: a control character must be written as an escape (\\n, \\u0001)");
            if (c >= 0x80) {
                if (!Utf8(out)) return false;
                continue;
            }
            if (c != '\\') {
                out += char(c);
                ++pos;
                continue;
            }
            size_t escape = pos;
            ++pos;
            if (pos >= s.size()) return Fail(escape, "invalid text: unfinished escape");
            char e = s[pos++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF)
                        return Fail(escape, "invalid text: a lone low surrogate \\u escape");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low = 0;
                        if (pos + 1 >= s.size() || s[pos] != '\\' || s[pos + 1] != 'u')
                            return Fail(escape, "invalid text: a high surrogate \\u escape needs its low half");
                        pos += 2;
                        if (!Hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return Fail(escape, "invalid text: a high surrogate \\u escape needs its low half");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    Append(out, cp);
                    break;
                }
                default:
                    return Fail(escape, "invalid text: unknown escape \\" + std::string(1, e));
            }
        }
    }
};

// A scanner over text the reader has accepted: it only needs to find where values start.
class Locator {
   public:
    explicit Locator(std::string_view text) : s(text) {}

    // Follows the pointer one step at a time and returns the offset where the value begins. When a
    // step leads nowhere, the last value reached is the answer, so a pointer to an absent property
    // gives the position of the object that lacks it. An empty pointer gives the start of the top
    // value.
    size_t Find(std::string_view pointer) {
        if (s.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
        Space();
        size_t found = pos;
        while (!pointer.empty() && pointer.front() == '/') {
            pointer.remove_prefix(1);
            size_t end = pointer.find('/');
            // Steps are split at '/' before unescaping, so "a~1b" remains one step and names the
            // property "a/b".
            std::string step = Unescape(pointer.substr(0, end));
            pointer = end == std::string_view::npos ? std::string_view() : pointer.substr(end);
            if (!Enter(step)) break;
            found = pos;
        }
        return found;
    }

   private:
    std::string_view s;
    size_t pos = 0;

    // One pass from left to right, so that a decoded '~' is not read again: "~01" becomes "~1" and
    // not "/".
    static std::string Unescape(std::string_view step) {
        std::string out;
        for (size_t i = 0; i < step.size(); ++i) {
            if (step[i] == '~' && i + 1 < step.size() && (step[i + 1] == '0' || step[i + 1] == '1')) {
                out += step[i + 1] == '0' ? '~' : '/';
                ++i;
            } else {
                out += step[i];
            }
        }
        return out;
    }

    void Space() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r')) ++pos;
    }

    // Past one string, with pos on its opening quote; its decoded text into `out` when given.
    void SkipString(std::string* out) {
        size_t start = pos++;
        while (pos < s.size() && s[pos] != '"') pos += s[pos] == '\\' ? 2 : 1;
        ++pos;
        if (out) {
            nlohmann::json key;
            std::string ignored;
            if (pos <= s.size() && ParseJson(s.substr(start, pos - start), "", key, &ignored) && key.is_string())
                *out = key.get<std::string>();
        }
    }

    // Past one value without recursion: the depth is only counted.
    void SkipValue() {
        size_t depth = 0;
        do {
            if (pos >= s.size()) return;
            char c = s[pos];
            if (c == '"') {
                SkipString(nullptr);
                // In a do-while, `continue` goes to the condition: a string that is the whole
                // value ends the loop, one inside a container does not. Taking strings whole also
                // keeps brackets inside them out of the count.
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && depth > 0) --depth;
            ++pos;
            // Reached with depth 0 when the value is a bare number or literal. Inside a container
            // such characters are passed one by one until the closing bracket brings the depth
            // back to 0.
            if (depth == 0 && c != '{' && c != '[' && c != '}' && c != ']') {
                // A number or a literal: run to its end.
                while (pos < s.size() && s[pos] != ',' && s[pos] != '}' && s[pos] != ']' && s[pos] != ' ' &&
                       s[pos] != '\n' && s[pos] != '\t' && s[pos] != '\r')
                    ++pos;
            }
        } while (depth > 0);
    }

    // Moves pos to the member `step` of the object or array at pos; false when it is not there.
    bool Enter(const std::string& step) {
        if (pos >= s.size()) return false;
        if (s[pos] == '[') {
            size_t index = 0;
            // The whole step must be a number, so "1x" or "-1" finds nothing in an array.
            auto r = std::from_chars(step.data(), step.data() + step.size(), index);
            if (step.empty() || r.ec != std::errc() || r.ptr != step.data() + step.size()) return false;
            ++pos;
            for (size_t i = 0;; ++i) {
                Space();
                // Covers an empty array and an index past the end: for index 3 in [10,20,30] three
                // values are skipped and the ']' is met.
                if (pos >= s.size() || s[pos] == ']') return false;
                if (i == index) return true;
                SkipValue();
                Space();
                if (pos < s.size() && s[pos] == ',') ++pos;
            }
        }
        if (s[pos] != '{') return false;
        ++pos;
        for (;;) {
            Space();
            if (pos >= s.size() || s[pos] != '"') return false;
            std::string key;
            SkipString(&key);
            Space();
            if (pos < s.size() && s[pos] == ':') ++pos;
            Space();
            if (key == step) return true;
            SkipValue();
            Space();
            if (pos < s.size() && s[pos] == ',') ++pos;
        }
    }
};

template <class J>
bool ReadFileAs(const std::string& path, const std::string& label, J& out, std::string* error) {
    std::string text;
    if (!ReadTextFile(path, label, text, error)) return false;
    return ParseJson(text, label, out, error);
}

template <class J>
std::string Snippet(const J& j, size_t maxLength) {
    std::string d;
    try {
        // Writes on one line and replaces ill-formed UTF-8, because the default handler would
        // throw on it and a snippet is meant for messages.
        d = j.dump(-1, ' ', false, J::error_handler_t::replace);
    } catch (const std::exception&) {
        d = "(a value)";
    }
    // The dots count towards the limit: with a limit of 10, a longer text keeps 7 bytes plus
    // "...".
    if (d.size() > maxLength) d = d.substr(0, maxLength > 3 ? maxLength - 3 : 0) + "...";
    return d;
}

}  // namespace

bool ParseJson(std::string_view text, const std::string& label, nlohmann::json& out, std::string* error) {
    return Reader<nlohmann::json>(text, label).Parse(out, error);
}

bool ParseJson(std::string_view text, const std::string& label, nlohmann::ordered_json& out, std::string* error) {
    return Reader<nlohmann::ordered_json>(text, label).Parse(out, error);
}

std::string JsonWhere(std::string_view text, const std::string& label, std::string_view pointer) {
    size_t at = Locator(text).Find(pointer);
    int line = 1, column = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return label + ": line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool ReadTextFile(const std::string& path, const std::string& label, std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = label + ": " + why;
        return false;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Saved before any message is built, as later library calls may overwrite errno.
        int e = errno;
        if (e == ENOENT || e == ENOTDIR) return fail("cannot be read: there is no such file");
        return fail("cannot be read: " + std::generic_category().message(e));
    }
    // Tested up front because opening a folder as a stream can succeed on some systems and fail
    // only at the first read.
    if (S_ISDIR(st.st_mode)) return fail("cannot be read: it is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    // Streams are not required to set errno, so a zero is replaced to avoid a message that reports
    // success.
    if (!in) return fail("cannot be read: " + std::generic_category().message(errno ? errno : EACCES));
    std::string data;
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        // The last read usually comes up short and sets the fail bit, yet its bytes count: 100000
        // bytes arrive as 65536 and then 34464. That is why the loop appends before looking at the
        // stream again, and why only bad() is treated as an error afterwards.
        data.append(buf, size_t(in.gcount()));
        // Measured on the bytes actually read rather than the size from stat, so a file that grows
        // meanwhile, or reports no size, is still limited; at most one buffer is held beyond the
        // limit.
        if (data.size() > kMaxFileBytes) return fail("cannot be read: it is larger than 256 MiB");
    }
    if (in.bad()) return fail("cannot be read: a read error");
    // Handed over at the very end, so a failed read leaves the caller's text as it was.
    text = std::move(data);
    return true;
}

bool ReadJsonFile(const std::string& path, const std::string& label, nlohmann::json& out, std::string* error) {
    return ReadFileAs(path, label, out, error);
}

bool ReadJsonFile(const std::string& path, const std::string& label, nlohmann::ordered_json& out, std::string* error) {
    return ReadFileAs(path, label, out, error);
}

std::string JsonSnippet(const nlohmann::json& j, size_t maxLength) { return Snippet(j, maxLength); }
std::string JsonSnippet(const nlohmann::ordered_json& j, size_t maxLength) { return Snippet(j, maxLength); }

}  // namespace eng
