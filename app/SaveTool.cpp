/*
 * Turns the game's save into JSON text and back for the export and import commands. Export opens
 * the store, has SaveToJson print its entries and sends the text to standard output, with notices
 * and errors kept to standard error. Import goes the other way: SaveFromJson checks the text and
 * builds the full entry list before the store is opened, so a bad file fails while the save is
 * still closed. Both directions must agree on the type words and on the strings that stand for NaN
 * and infinity.
 */
#include "app/SaveTool.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/JsonText.h"
#include "engine/data/Json.h"

namespace carshop {

namespace {

using json = Json;

// SaveFromJson compares "type" with these same words, so a change here has to be made there too.
const char* TypeName(eng::StoreValueType t) {
    switch (t) {
        case eng::StoreValueType::Int:
            return "int";
        case eng::StoreValueType::Float:
            return "float";
        case eng::StoreValueType::String:
            return "string";
    }
    return "?";
}

// JSON has no NaN or infinity: they travel as the strings "nan", "inf" and "-inf".
std::string FloatText(float f) {
    // The quotes are part of the result, because SaveToJson pastes it in as a finished JSON value.
    if (std::isnan(f)) return "\"nan\"";
    if (std::isinf(f)) return f > 0 ? "\"inf\"" : "\"-inf\"";
    char buf[32];
    // 1.0f prints as "1" and gets its ".0" below; 0.1f prints as "0.100000001"; 1e20f prints with
    // an exponent and is left alone.
    std::snprintf(buf, sizeof buf, "%.9g", f);
    std::string s = buf;
    // Keep it a JSON float, so the file says what it holds even without its "type".
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string StringText(const std::string& s, bool* replaced) {
    // dump() throws a type_error on text that is not valid UTF-8. The second dump swaps the bad
    // bytes for U+FFFD instead of throwing. The flag is raised but never lowered here, so one flag
    // can serve a whole run of calls.
    try {
        return json(s).dump();
    } catch (const json::type_error&) {
        *replaced = true;
        return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

}  // namespace

std::string SaveToJson(const std::vector<eng::StoreEntry>& entries) {
    if (entries.empty()) return "[]\n";
    std::string out = "[\n";
    bool replaced = false;
    // The list is put together by hand to keep one entry on a line and the float digits chosen by
    // FloatText. With two entries, i = 0 ends in "}," and i = 1 ends in "}" alone, since JSON
    // allows no trailing comma.
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        out += "  {\"key\": " + StringText(e.key, &replaced) + ", \"type\": \"" + TypeName(e.type) + "\", \"value\": ";
        switch (e.type) {
            case eng::StoreValueType::Int:
                out += std::to_string(e.intValue);
                break;
            case eng::StoreValueType::Float:
                out += FloatText(e.floatValue);
                break;
            case eng::StoreValueType::String:
                out += StringText(e.stringValue, &replaced);
                break;
        }
        out += i + 1 < entries.size() ? "},\n" : "}\n";
    }
    out += "]\n";
    // One warning covers the whole save, and it goes to standard error so that the exported JSON
    // stays valid when redirected to a file.
    if (replaced)
        std::fprintf(
            stderr,
            "carshop: warning: some texts in the save are not valid UTF-8; their bad bytes are shown as U+FFFD\n");
    return out;
}

// Entries are gathered in a local list and moved to the caller's after the last one has passed, so
// `entries` keeps its old content on failure. `error` must not be null.
bool SaveFromJson(const std::string& text, const std::string& label, std::vector<eng::StoreEntry>& entries,
                  std::string* error) {
    json doc;
    if (!ParseJsonText(text, label, doc, error)) return false;
    if (!doc.is_array()) {
        *error = label + ": expected a JSON list of {\"key\", \"type\", \"value\"} entries, found " + ShortJson(doc);
        return false;
    }
    std::vector<eng::StoreEntry> result;
    // Maps a key to its index from 0; the message for a repeated key adds 1 to match the numbering
    // from 1.
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& j = doc[i];
        std::string at = label + ", entry " + std::to_string(i + 1) + ": ";
        // Captures `at` by reference, so once `at` is rebuilt below with the entry's key, later
        // messages name that key as well.
        auto fail = [&](const std::string& msg) {
            *error = at + msg;
            return false;
        };
        if (!j.is_object()) return fail("expected {\"key\", \"type\", \"value\"}, found " + ShortJson(j));
        for (auto& [k, v] : j.items())
            if (k != "key" && k != "type" && k != "value") return fail("unknown property \"" + k + "\"");
        if (!j.contains("key") || !j["key"].is_string()) return fail("\"key\" must be a text");
        if (!j.contains("type") || !j["type"].is_string())
            return fail("\"type\" must be \"int\", \"float\" or \"string\"");
        if (!j.contains("value")) return fail("\"value\" is missing");
        eng::StoreEntry e;
        e.key = j["key"].get<std::string>();
        at = label + ", entry " + std::to_string(i + 1) + " (\"" + e.key + "\"): ";
        std::string type = j["type"].get<std::string>();
        const json& v = j["value"];
        if (type == "int") {
            e.type = eng::StoreValueType::Int;
            // The unsigned case needs its own test: 18446744073709551615 read as int64_t would
            // become -1 and seem to fit. 3000000000 is refused as above 2147483647, and 1.0 is
            // refused because JSON holds it as a float.
            bool fits = v.is_number_integer() &&
                        (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                                : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                      v.get<int64_t>() <= std::numeric_limits<int>::max());
            if (!fits)
                return fail("an int value must be a whole number from -2147483648 to 2147483647, not " + ShortJson(v));
            e.intValue = static_cast<int>(v.get<int64_t>());
        } else if (type == "float") {
            e.type = eng::StoreValueType::Float;
            if (v.is_number()) {
                if (!JsonToFloat(v, e.floatValue))
                    return fail("the float value " + ShortJson(v) + " is beyond the range of a float");
            } else if (v == "nan") {
                e.floatValue = std::numeric_limits<float>::quiet_NaN();
            } else if (v == "inf" || v == "-inf") {
                e.floatValue = (v == "inf" ? 1 : -1) * std::numeric_limits<float>::infinity();
            } else {
                return fail("a float value must be a number (or \"nan\", \"inf\", \"-inf\"), not " + ShortJson(v));
            }
        } else if (type == "string") {
            e.type = eng::StoreValueType::String;
            if (!v.is_string()) return fail("a string value must be a text, not " + ShortJson(v));
            e.stringValue = v.get<std::string>();
        } else {
            return fail("\"type\" must be \"int\", \"float\" or \"string\", not \"" + type + "\"");
        }
        // If entries 1 and 3 share a key, i is 2 and the stored index is 0, so entry 3 is refused
        // with a pointer to entry 1.
        if (auto it = seen.find(e.key); it != seen.end())
            return fail("the key is already given by entry " + std::to_string(it->second + 1));
        seen[e.key] = i;
        result.push_back(std::move(e));
    }
    entries = std::move(result);
    return true;
}

int ExportSave(const std::string& savePath) {
    std::error_code ec;
    // Asked before OpenFile, so that an absent save gives an empty list, which is still valid
    // JSON, and exit status 0.
    if (!std::filesystem::exists(savePath, ec)) {
        std::fprintf(stderr, "carshop: there is no save at %s yet\n", savePath.c_str());
        std::fputs("[]\n", stdout);
        return 0;
    }
    std::string notice, error;
    auto store = eng::SettingsStore::OpenFile(savePath, &notice, &error);
    if (!store) {
        std::fprintf(stderr, "carshop: the save %s cannot be opened: %s\n", savePath.c_str(), error.c_str());
        return 1;
    }
    if (!notice.empty()) std::fprintf(stderr, "carshop: %s\n", notice.c_str());
    std::string text = SaveToJson(store->Entries());
    // fwrite may leave text in the buffer, so a full disk can show up as late as the flush. The
    // flush comes first in the test below and therefore runs even after a short write.
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !written) {
        std::fprintf(stderr, "carshop: the export of %s could not be written in full: %s\n", savePath.c_str(),
                     std::strerror(errno ? errno : EIO));
        return 1;
    }
    return 0;
}

// The order matters: read the file, check all of it, then open the save. The first two failures
// can thus promise that the save was not changed.
int ImportSave(const std::string& file, const std::string& savePath) {
    std::string text, error;
    if (!eng::ReadTextFile(file, file, text, &error)) {
        std::fprintf(stderr, "carshop: %s\nThe save was not changed.\n", error.c_str());
        return 1;
    }
    std::vector<eng::StoreEntry> entries;
    if (!SaveFromJson(text, file, entries, &error)) {
        std::fprintf(stderr, "carshop: %s\nThe save was not changed.\n", error.c_str());
        return 1;
    }
    std::string notice;
    auto store = eng::SettingsStore::OpenFile(savePath, &notice, &error);
    if (!store) {
        std::fprintf(stderr, "carshop: the save %s cannot be opened: %s\n", savePath.c_str(), error.c_str());
        return 1;
    }
    if (!notice.empty()) std::fprintf(stderr, "carshop: %s\n", notice.c_str());
    for (auto& e : entries) {
        switch (e.type) {
            case eng::StoreValueType::Int:
                store->SetInt(e.key, e.intValue);
                break;
            case eng::StoreValueType::Float:
                store->SetFloat(e.key, e.floatValue);
                break;
            case eng::StoreValueType::String:
                store->SetString(e.key, e.stringValue);
                break;
        }
    }
    // The results of the setters are not looked at one by one; success is judged by LastError
    // after the flush, and the count is printed after that.
    store->Flush();
    if (!store->LastError().empty()) {
        std::fprintf(stderr, "carshop: writing %s failed: %s\n", savePath.c_str(), store->LastError().c_str());
        return 1;
    }
    std::printf("imported %zu entries into %s\n", entries.size(), savePath.c_str());
    return 0;
}

}  // namespace carshop
