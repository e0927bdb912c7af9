/*
 * Checks how JSON text becomes values and then engine objects, with most of the weight on input
 * that has to be refused. The parser tests compare whole messages, including line and column, and
 * run without a World. The file tests write scenes, templates and broken files into a temporary
 * folder that serves as the World's data directory, then read them back through the same functions
 * the engine offers. The last test looks up the position of a value in the text from its JSON
 * pointer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Binding.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneReader.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class Counter : public Component {
   public:
    // An int and a float, so that numbers which are valid JSON but too large for the field can be
    // tried on both.
    int count = 0;
    float speed = 0;
    // Read from a JSON list of target and call pairs; messages name an entry by its index, as in
    // "onHit[0]".
    std::vector<Binding> onHit;
    void Hit() { ++count; }
};

}  // namespace

CARSHOP_COMPONENT(Counter) {
    t.Field("count", &Counter::count)
        .Field("speed", &Counter::speed)
        .Field("onHit", &Counter::onHit)
        .Method("Hit", &Counter::Hit);
}

namespace {

// Writes all the openers first and then all the closers. An empty closer gives text that is never
// closed, and a closer such as "]}" ends two JSON levels at a time.
std::string Nested(int levels, const char* open, const char* close) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += open;
    for (int i = 0; i < levels; ++i) s += close;
    return s;
}

TEST(JsonTest, BadInputIsRefusedWithItsPlace) {
    // Columns count characters from 1, not bytes. For nesting, the column is that of the first
    // bracket too many: with "[" the 201st opener is at 201, and with the five characters of {"a":
    // it is at 200 * 5 + 1 = 1001. The text of 300000 openers is refused at that same place, long
    // before its missing closers matter.
    struct Case {
        std::string text;
        const char* expected;  // the whole message after the label
    } cases[] = {
        {"[1, 2,]", "line 1, column 7: syntax error: unexpected ']', expected a value"},
        {"{\"a\": 1,\n \"b\": 2\n \"c\": 3}", "line 3, column 2: syntax error: unexpected '\"', expected ',' or '}'"},
        {"[1e400]", "line 1, column 2: the number 1e400 is out of range"},
        {"[-1e400]", "line 1, column 2: the number -1e400 is out of range"},
        {"{\"wait\": 1.5e309}", "line 1, column 10: the number 1.5e309 is out of range"},
        {Nested(kJsonMaxDepth + 1, "[", "]"), "line 1, column 201: nested deeper than 200 levels"},
        {Nested(300000, "[", ""), "line 1, column 201: nested deeper than 200 levels"},
        {Nested(kJsonMaxDepth + 1, "{\"a\":", "}"), "line 1, column 1001: nested deeper than 200 levels"},
        {"[\"\xC0\x80\"]", "line 1, column 3: invalid text: ill-formed UTF-8 byte"},          // overlong
        {"[\"\xED\xA0\x80\"]", "line 1, column 4: invalid text: ill-formed UTF-8 byte"},      // a surrogate
        {"[\"ok\xE4\xBD\"]", "line 1, column 6: invalid text: ill-formed UTF-8 byte"},        // cut short
        {"[\"\xF5\x80\x80\x80\"]", "line 1, column 3: invalid text: ill-formed UTF-8 byte"},  // past U+10FFFF
        {"[\"\\uDC00\"]", "line 1, column 3: invalid text: a lone low surrogate \\u escape"},
        {"[\"\\uD800x\"]", "line 1, column 3: invalid text: a high surrogate \\u escape needs its low half"},
        {"[\"a\tb\"]",
         "line 1, column 4: invalid text: a control character must be written as an escape (\\n, \\u0001)"},
        {"[\"abc", "line 1, column 2: invalid text: the closing '\"' is missing"},
        {"{\"key\": 1, \"key\": 2}", "line 1, column 12: the property \"key\" is given twice"},
        {"[01]", "line 1, column 3: syntax error: a number does not start with 0"},
        {"[1.]", "line 1, column 4: syntax error: a number needs a digit after '.'"},
        {"[] x", "line 1, column 4: unexpected 'x' after the end of the value"},
        {"", "line 1, column 1: syntax error: unexpected end of the text, expected a value"},
        {"[tru]", "line 1, column 2: syntax error: unexpected 't'"},
        {"\xFF", "line 1, column 1: syntax error: unexpected byte 0xFF, expected a value"},
    };
    for (const auto& c : cases) {
        // ParseJson takes both the sorted and the ordered JSON type, and both must give the same
        // message for the same text.
        for (bool ordered : {false, true}) {
            std::string error;
            bool ok;
            if (ordered) {
                nlohmann::ordered_json j;
                ok = ParseJson(c.text, "f.json", j, &error);
            } else {
                nlohmann::json j;
                ok = ParseJson(c.text, "f.json", j, &error);
            }
            EXPECT_FALSE(ok) << c.text.substr(0, 40);
            EXPECT_EQ(error, std::string("f.json: ") + c.expected) << c.text.substr(0, 40);
        }
    }
}

TEST(JsonTest, GoodInputReadsAsWritten) {
    nlohmann::ordered_json j;
    std::string error;
    // Packs the edge cases into one text: a leading byte order mark, the smallest signed and the
    // largest unsigned 64-bit integer, and 36893488147419103232, which is 2 to the power 65 and so
    // can only be held as a double. 1e-400 is too small for a double and reads as 0, while 1e400
    // in the test above is an error.
    std::string text =
        "\xEF\xBB\xBF{\"z\": -9223372036854775808, \"a\": 18446744073709551615, \"m\": 1e-400, \"t\": "
        "\"\\u00e9\\ud83d\\ude97\xE4\xBD\xA0\\n\", \"n\": [true, false, null, 2.5, 1e308, 36893488147419103232]}";
    ASSERT_TRUE(ParseJson(text, "f.json", j, &error)) << error;
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    // The file's own order, which is not alphabetical. This holds because j is an ordered_json;
    // the plain type sorts its keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "t", "n"}));
    EXPECT_TRUE(j["z"].is_number_integer());
    EXPECT_EQ(j["z"].get<int64_t>(), INT64_MIN);
    EXPECT_TRUE(j["a"].is_number_unsigned());
    EXPECT_EQ(j["a"].get<uint64_t>(), UINT64_MAX);
    EXPECT_EQ(j["m"].get<double>(), 0.0);
    EXPECT_EQ(j["t"].get<std::string>(), "\xC3\xA9\xF0\x9F\x9A\x97\xE4\xBD\xA0\n");
    EXPECT_EQ(j["n"].dump(), "[true,false,null,2.5,1e+308,3.6893488147419103e+19]");

    // The deepest nesting allowed still reads.
    nlohmann::json deep;
    // Exactly the limit is accepted; the refused cases above are one level deeper.
    EXPECT_TRUE(ParseJson(Nested(kJsonMaxDepth, "[", "]"), "f.json", deep, &error)) << error;

    // One object of many properties keeps their order; no property is lost or doubled.
    std::string wide = "{";
    // Names count down while values count up, from "k39999": 0 to "k0": 39999, so sorted keys or a
    // value attached to the wrong key would show in the loop below.
    for (int i = 0; i < 40000; ++i)
        wide += (i ? ",\"k" : "\"k") + std::to_string(39999 - i) + "\":" + std::to_string(i);
    wide += "}";
    nlohmann::ordered_json w;
    ASSERT_TRUE(ParseJson(wide, "w.json", w, &error)) << error;
    ASSERT_EQ(w.size(), 40000u);
    int i = 0;
    for (auto& [k, v] : w.items()) {
        // ASSERT ends the test at the first mismatch, where EXPECT could print tens of thousands
        // of failures.
        ASSERT_EQ(k, "k" + std::to_string(39999 - i));
        ASSERT_EQ(v.get<int>(), i);
        ++i;
    }
}

class ReaderFilesTest : public ::testing::Test {
   protected:
    fs::path dir = fs::temp_directory_path() / ("carshop-json-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir / "Scenes");
        fs::create_directories(dir / "Resources/T");
        world.dataDirectory = dir.string();
    }
    // Runs after a failed ASSERT in a test body too, so the folder is removed either way.
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode writes the bytes unchanged on every platform. The stream closes at the end of
    // the statement, so the file can be read right after the call. The parent folder must already
    // exist, and writing a name again replaces its content.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
    World world;
};

TEST_F(ReaderFilesTest, MissingFoldersAndUnreadableFilesAreNamed) {
    Write("file.json", "[]");
    // A folder whose name ends in .json shows that the check looks at what is on disk and not at
    // the name.
    fs::create_directories(dir / "folder.json");
    struct Case {
        std::string path;
        const char* expected;
    } cases[] = {
        {(dir / "none.json").string(), "x: cannot be read: there is no such file"},
        {(dir / "file.json/below").string(), "x: cannot be read: there is no such file"},
        {(dir / "folder.json").string(), "x: cannot be read: it is a folder, not a file"},
    };
    for (auto& c : cases) {
        nlohmann::json j;
        std::string error;
        // The message starts with the label "x" and not with the path, so the expected texts do
        // not depend on the temporary folder.
        EXPECT_FALSE(ReadJsonFile(c.path, "x", j, &error));
        EXPECT_EQ(error, c.expected);
    }
    nlohmann::json j;
    std::string error;
    EXPECT_TRUE(ReadJsonFile((dir / "file.json").string(), "x", j, &error)) << error;
}

TEST_F(ReaderFilesTest, ScenesAndTemplatesRefuseWhatWouldOverrunThem) {
    // Ten wide, seven deep: each level's template holds ten of the level below.
    Write("Resources/T/L0.json", R"({"name": "Leaf"})");
    // Each level holds one object plus ten copies of the level below: 11, 111, 1111 and 11111
    // objects for L1 to L4, and 111111 for L5. The limit of 20000 is therefore crossed inside L5,
    // although the scene asks for L7.
    for (int level = 1; level <= 7; ++level) {
        std::string t = "{\"name\": \"L" + std::to_string(level) + "\", \"children\": [";
        for (int i = 0; i < 10; ++i)
            t += std::string(i ? ", " : "") + "{\"template\": \"T/L" + std::to_string(level - 1) + "\"}";
        Write("Resources/T/L" + std::to_string(level) + ".json", t + "]}");
    }
    // A chain of templates, each one level deeper than the last.
    Write("Resources/T/D0.json", R"({"name": "D"})");
    // Every file is shallow, so the JSON depth limit does not apply. D140 stands for 141 nested
    // objects, which only the limit of 128 object levels can refuse.
    for (int d = 1; d <= 140; ++d)
        Write("Resources/T/D" + std::to_string(d) + ".json",
              "{\"name\": \"D\", \"children\": [{\"template\": \"T/D" + std::to_string(d - 1) + "\"}]}");
    // Builds 90 nested objects in one text. Each child adds a bracket and a brace, so with the
    // outer list the JSON depth is 1 + 89 * 2 + 1 = 180, below 200, and 90 is below 128.
    std::string deepChildren = "{\"name\": \"R\"";
    for (int i = 0; i < 89; ++i) deepChildren += ", \"children\": [{\"name\": \"C\"";
    for (int i = 0; i < 90; ++i) deepChildren += "}" + std::string(i < 89 ? "]" : "");

    // Covers three limits (object count, object depth, JSON depth) and then values that do not fit
    // their field. 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits, and 1e39
    // is above the largest float, about 3.4e38. The last two show that the names in a binding are
    // checked while reading, not when it is first invoked.
    struct Case {
        std::string scene;
        const char* expected;
    } cases[] = {
        {R"([{"name": "Big", "children": [{"template": "T/L7"}]}])",
         "resource T/L5 could not be loaded: Resources/T/L5.json, object /L5/L4: the template would create more than "
         "20000 objects"},
        {R"([{"name": "Deep", "children": [{"template": "T/D140"}]}])", "objects nest deeper than 128 levels"},
        {"[" + Nested(150, "{\"name\": \"C\", \"children\": [", "]}") + "]", "nested deeper than 200 levels"},
        {R"([{"name": "A", "components": [{"type": "Counter", "count": 4294967296}]}])",
         "s.json, object /A, field Counter.count: expected a whole number from -2147483648 to 2147483647, found "
         "4294967296"},
        {R"([{"name": "A", "components": [{"type": "Counter", "speed": 1e39}]}])",
         "s.json, object /A, field Counter.speed: expected a number within the range of a float, found 1e+39"},
        {R"([{"name": "A", "position": [0, 1e300, 0]}])", "s.json, object /A, field position: expected [x, y, z]"},
        {R"([{"name": "A", "components": [{"type": "Counter", "onHit": [{"target": "@/A", "call": "Counter.Hti"}]}]}])",
         "s.json, object /A, field Counter.onHit[0]: the binding calls Counter.Hti, but Counter has no operation Hti"},
        {R"([{"name": "A", "components": [{"type": "Counter", "onHit": [{"target": "@/A", "call": "Countr.Hit"}]}]}])",
         "s.json, object /A, field Counter.onHit[0]: the binding calls Countr.Hit, but there is no component type "
         "Countr"},
    };
    for (auto& c : cases) {
        LogCapture log;
        // Failed resources are remembered and reported once. Clearing the cache makes each case
        // load its templates again and log its own messages.
        world.GetResources().Clear();
        std::string error;
        auto roots = ReadObjectsFromText(world, c.scene, "s.json", &error);
        EXPECT_TRUE(roots.empty());
        // A failure inside a template may be reported in the log and not in the returned error, so
        // the expected text is searched for in both.
        std::string all = error;
        for (auto& l : log.Lines()) all += "\n" + l;
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
    // Within the limits the same shapes build whole.
    std::string error;
    // L4 with 11111 objects, D100 with 101 and Ok itself make 11213, within 20000. The deepest
    // branch is 102 levels, within 128.
    auto roots = ReadObjectsFromText(
        world, R"([{"name": "Ok", "children": [{"template": "T/L4"}, {"template": "T/D100"}]}])", "s.json", &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(roots[0]->Children().size(), 2u);
    roots = ReadObjectsFromText(world, "[" + deepChildren + "]", "s.json", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(roots.size(), 1u);
}

TEST_F(ReaderFilesTest, ABrokenResourceIsReportedOnce) {
    Write("Resources/T/Broken.json", "{\"name\": ");
    LogCapture log;
    // The failure is remembered as well as a success would be: five attempts give null each time
    // but only one line. The text breaks off after nine characters, so the error is at column 10.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(world.GetResources().Load<Template>("T/Broken"), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("Resources/T/Broken.json: line 1, column 10"));
    // Fixed on disk, it loads once the cache is cleared.
    Write("Resources/T/Broken.json", "{\"name\": \"Fine\"}");
    // Without this the remembered failure would be returned again, even though the file is now
    // correct.
    world.GetResources().Clear();
    auto t = world.GetResources().Load<Template>("T/Broken");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Root()->name, "Fine");
}

}  // namespace

namespace {

// Messages about a parsed value point at the value itself, wherever the text puts it.
TEST(JsonTest, WhereFindsTheValueAPointerNames) {
    // The key b~/c contains both characters that a JSON pointer has to escape, ~ as ~0 and / as
    // ~1. The string "x]}" holds brackets that must not be taken for the end of the list. The two
    // é characters take two bytes each but count as one column each, which puts the 4 at column
    // 23.
    const std::string text =
        "{\n  \"a\": {\"b~/c\": [10, \"x]}\", {\"d\": [1, [2, 3]]}]},\n  \"e\" : \"\\u00e9\\\"\",\n"
        "  \"f\": [[], {}, \"\xC3\xA9\xC3\xA9\", 4]\n}";
    struct Case {
        const char* pointer;
        const char* where;
    } cases[] = {
        {"", "t: line 1, column 1"},
        {"/a", "t: line 2, column 8"},
        {"/a/b~0~1c", "t: line 2, column 17"},
        {"/a/b~0~1c/1", "t: line 2, column 22"},
        {"/a/b~0~1c/2/d/1/0", "t: line 2, column 40"},
        {"/e", "t: line 3, column 9"},
        {"/f/3", "t: line 4, column 23"},
        // A missing step points at the nearest value that is there.
        {"/a/b~0~1c/7", "t: line 2, column 17"},
        {"/nothing/here", "t: line 1, column 1"},
        {"/f/x", "t: line 4, column 8"},
    };
    nlohmann::json parsed;
    std::string error;
    // Makes sure that the sample is valid JSON. The parsed value is not used further, since
    // JsonWhere works from the text.
    ASSERT_TRUE(ParseJson(text, "t", parsed, &error)) << error;
    for (const auto& c : cases) EXPECT_EQ(JsonWhere(text, "t", c.pointer), c.where) << c.pointer;
}

}  // namespace
