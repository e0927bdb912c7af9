#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "game/core/Texts.h"
#include "game/core/TheManager.h"
#include "game/flow/LanguageManager.h"

namespace {

class TextsTest : public ::testing::Test {
   protected:
    void TearDown() override { TheManager::flow.language = FlowState{}.language; }
    static void Speak(bool chinese) { TheManager::flow.language = chinese ? Language::Chinese : Language::English; }
};

TEST_F(TextsTest, LooksTextsUpInTheDisplayLanguage) {
    struct Case {
        bool chinese;
        const char* english;
        const char* shown;
    };
    // A text without an entry comes back unchanged, and so does the empty one. The match is
    // case-sensitive: "FULL BODY PAINT" is translated while "full body paint" is not.
    for (Case c : {Case{true, "FULL BODY PAINT", "全车喷漆"}, Case{false, "FULL BODY PAINT", "FULL BODY PAINT"},
                   Case{true, "Driver Camera", "驾驶视角"}, Case{true, "TUNING SHOP", "零部件商店"},
                   Case{true, "LOOK", "LOOK"}, Case{true, "", ""}, Case{true, "full body paint", "full body paint"}}) {
        SCOPED_TRACE(c.english);
        Speak(c.chinese);
        EXPECT_EQ(Localized(c.english), c.shown);
    }
}

// The free-roam texts whose Chinese the game's own texts once got wrong: the short drift's cry, the
// best-drift banner, the locked-map notice and the speed camera's name.
TEST_F(TextsTest, FreeRoamTextsReadAsWrittenInChinese) {
    Speak(true);
    EXPECT_EQ(Localized("DRIFT"), "漂移!");
    EXPECT_EQ(Localized("BEST DRIFT!"), "最好的漂移");
    EXPECT_EQ(Localized("SPEED CAMERA"), "测速相机!");
    EXPECT_EQ(Localized("  You need to buy a car to explore the rest of the world! Complete the available "
                        "challenges and drive to the CAR SHOP. Remember, you are driving your TEST car right now!"),
              "你需要买一辆车去探索世界的其他地方!完成可用的挑战，开车到CAR SHOP。记住，您现在正在驾驶您的测试车!");
}

TEST_F(TextsTest, FillsComposedTextsInEitherLanguage) {
    struct Case {
        bool chinese;
        int place;
        const char* shown;
    };
    // The English suffix follows the last digit, except that numbers ending in 11 to 13 take "th":
    // 21 gives "21st" but 113 gives "113th". The Chinese sentence shows the plain number with no
    // suffix.
    for (Case c :
         {Case{false, 1, "You finished 1st."}, Case{false, 2, "You finished 2nd."}, Case{false, 3, "You finished 3rd."},
          Case{false, 4, "You finished 4th."}, Case{false, 11, "You finished 11th."},
          Case{false, 12, "You finished 12th."}, Case{false, 13, "You finished 13th."},
          Case{false, 21, "You finished 21st."}, Case{false, 102, "You finished 102nd."},
          Case{false, 113, "You finished 113th."}, Case{true, 1, "你获得第1名。"}, Case{true, 12, "你获得第12名。"}}) {
        SCOPED_TRACE(c.place);
        Speak(c.chinese);
        EXPECT_EQ(LocalizedFormat("You finished {}.", {LocalizedOrdinal(c.place)}), c.shown);
    }
    Speak(true);
    EXPECT_EQ(LocalizedFormat("EXTRA TIME:  +{} SECONDS!", {"15"}), "加赛时间:  +15 秒!");
    // A value that itself holds "{}" is inserted as it is, not filled again.
    EXPECT_EQ(LocalizedFormat("+{} secs", {"{}"}), "+{}秒");
    Speak(false);
    // Surplus values are ignored, and a hole with no value left for it stays in the text as "{}".
    EXPECT_EQ(LocalizedFormat("{} and {}", {"a", "b", "c"}), "a and b");
    EXPECT_EQ(LocalizedFormat("{} and {}", {"a"}), "a and {}");
}

TEST_F(TextsTest, EachEnglishTextHasOneChinese) {
    std::map<std::string, std::string> seen;
    for (const auto& [english, chinese] : ChineseTexts()) {
        EXPECT_FALSE(chinese.empty()) << english;
        // emplace leaves an existing key alone and reports false, so a second listing is caught
        // even when both translations agree.
        auto [it, fresh] = seen.emplace(english, chinese);
        EXPECT_TRUE(fresh) << "\"" << english << "\" is listed twice";
    }
    // A composed text keeps its holes in both languages.
    for (const auto& [english, chinese] : ChineseTexts()) {
        auto holes = [](const std::string& s) {
            size_t n = 0;
            // Each hit moves the search on by the two characters of the hole, so "{} and {}"
            // counts 2 and the loop ends.
            for (size_t p = 0; (p = s.find("{}", p)) != std::string::npos; p += 2) ++n;
            return n;
        };
        EXPECT_EQ(holes(english), holes(chinese)) << english;
    }
}

// The generators translate the captions scenes carry; a text both tables list must read the same.
TEST_F(TextsTest, AgreesWithTheGeneratorsTable) {
    const char* data = std::getenv("CARSHOP_DATA");
    ASSERT_NE(data, nullptr);
    std::ifstream in(std::string(data) + "/../tools/lib/texts.py");
    ASSERT_TRUE(in) << "tools/lib/texts.py not found beside " << data;
    const std::regex entry(R"re(^\s*"([^"]*)":\s*"([^"]*)",?\s*(#.*)?$)re");
    std::map<std::string, std::string> generators;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, entry)) generators[m[1]] = m[2];
    }
    ASSERT_GT(generators.size(), 100u) << "the generators' table was not read";
    // The drift praise under 5 m cries out ("漂移!") where the pause menu's handling switch only names
    // the mode ("漂移"): one English word, two places, two readings.
    const std::set<std::string> twoReadings = {"DRIFT"};
    size_t shared = 0;
    for (const auto& [english, chinese] : ChineseTexts()) {
        auto it = generators.find(english);
        if (it == generators.end() || twoReadings.count(english)) continue;
        ++shared;
        EXPECT_EQ(chinese, it->second) << "\"" << english << "\"";
    }
    EXPECT_GT(shared, 10u);
}

}  // namespace
