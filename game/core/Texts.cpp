/*
 * Turns the English wording the game sets from code into the display language. Lookups go through
 * a map built once from the ordered pair table, and wording without an entry stays English.
 * Formatting translates the whole pattern first and then fills its holes from left to right, so
 * the values themselves are not translated. Ordinals are built by rule, without the table. The
 * language is read from TheManager::flow at each call, so a string already returned does not
 * change with it.
 */
#include "game/core/Texts.h"

#include <unordered_map>

#include "game/core/TheManager.h"

// Built at the first call and kept until the program ends, so the returned reference stays valid.
// The English side must match the caller's string byte for byte, including leading spaces and the
// {} holes, and should appear once, as the index keeps one entry per key.
const std::vector<std::pair<std::string, std::string>>& ChineseTexts() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        // The garage
        {"GARAGE", "车库"},
        {"CUSTOMIZE", "定制"},
        {"UPGRADE", "升级"},
        {"PARTS", "配件"},
        {"START", "开始"},
        {"PAINT", "喷漆"},
        {"PLATE", "电镀"},
        {"INSTALL", "安装"},
        {"APPLY", "应用"},
        {"FULL BODY PAINT", "全车喷漆"},
        {"RIMS PAINT", "轮毂喷漆"},
        {"CALIPER PAINT", "卡钳喷漆"},
        {"HOOD PAINT", "引擎盖喷漆"},
        {"ROOF PAINT", "车顶喷漆"},
        {"SPOILER PAINT", "尾翼喷漆"},
        {"FULL BODY METAL", "全车金属"},
        {"RIMS METAL", "轮毂金属"},
        {"CALIPER METAL", "卡钳金属"},
        {"HOOD METAL", "引擎盖金属"},
        {"ROOF METAL", "车顶金属"},
        {"SPOILER METAL", "尾翼金属"},
        {"PLAIN VINYLS", "单色拉花"},
        {"COLORFUL VINYLS", "彩色拉花"},
        {"CAMOUFLAGE VINYLS", "迷彩拉花"},
        {"LEDS", "底灯"},
        {"WINDOW TINT", "车窗膜"},
        {"RIMS", "轮毂"},
        {"TUNING STANCE", "姿态调校"},
        {"  This is your test car to help you start driving. Complete the available challenges and drive to the "
         "Car Shop to buy your first car. Good luck!",
         "这是帮你起步的测试车。完成可用的挑战，开到车商店买下你的第一辆车。祝你好运！"},
        {"THE MAP COULD NOT BE OPENED", "无法打开地图"},
        {"THE GHOST COULD NOT BE SAVED", "无法保存幽灵车"},
        // Distance units beside a figure; the speed units stay abbreviations in both languages.
        {"KM", "公里"},
        {"MI", "英里"},
        // The garage's map list
        {"DOWNTOWN", "市中心"},
        {"RED CANYON", "红色峡谷"},
        {"SUNSET COAST", "日落海岸"},
        // The race
        {"Change camera", "切换视角"},
        {"Chase Camera", "追车视角"},
        {"Driver Camera", "驾驶视角"},
        {"High Camera", "高空视角"},
        {"You finished {}.", "你获得第{}名。"},
        // Free roam: the road's shops and locked roads
        {"TUNING SHOP", "零部件商店"},
        {"Enter to install better car parts.", "进入安装更好的汽车零部件"},
        {"CAR SHOP", "车商店"},
        // Free roam: the full map's captions
        {"RACE", "赛车"},
        {"STREET RACE", "街道赛"},
        {"Enter to buy a new car.", "去买一辆新车"},
        {"  New maps are coming soon! Wait for the next update!", "新地图即将推出!等待下一次更新!"},
        {"  You need to buy a car to explore the rest of the world! Complete the available challenges and drive "
         "to the CAR SHOP. Remember, you are driving your TEST car right now!",
         "你需要买一辆车去探索世界的其他地方!完成可用的挑战，开车到CAR SHOP。记住，您现在正在驾驶您的测试车!"},
        // Free roam: drift, jump and smash scoring
        {"JUMP", "跳跃!"},
        {"GOOD JUMP!", "跳得好!"},
        {"AWESOME JUMP!", "很棒的一跳!"},
        {"CRAZY JUMP!", "疯狂的跳跃!"},
        {"INSANE JUMP!", "疯狂的跳跃!"},
        {"OUTRAGEOUS JUMP!", "不得了的跳跃"},
        {"YOU ARE FLYING!", "你在飞哦！"},
        {"DRIFT", "漂移!"},
        {"GOOD DRIFT!", "好漂移!"},
        {"AWESOME DRIFT!", "很棒的漂移!"},
        {"AMAZING DRIFT!", "神奇的漂移!"},
        {"INSANE DRIFT!", "疯狂漂移!"},
        {"OUTRAGEOUS DRIFT!", "不得了漂移!"},
        {"BEST JUMP!", "最佳跳跃!"},
        {"BEST DRIFT!", "最好的漂移"},
        {"LOST!", "失败!"},
        {"Smash:  {}", "撞击:  {}"},
        // Free roam: challenges
        {"TIME TRIAL", "计时赛"},
        {"STREET-X", "街道"},
        {"PARKOUR", "跑酷"},
        {"DRIFT-X", "漂移"},
        {"SMASH-X", "撞毁"},
        {"PARKOUR CHALLENGE", "跑酷的挑战"},
        {"SPEED CAMERA", "测速相机!"},
        {"WATCH A VIDEO TO ACCEPT WITH ZERO CASH!", "观看视频接受零现金!"},
        {"BIGGER RISKS MEANS BIGGER REWARDS!", "风险越大回报越大!"},
        {"SPECIAL OFFER", "特别优惠"},
        {"WATCH A VIDEO TO JOIN THE CHALLENGE!", "观看视频加入挑战!"},
        {"ONCE PER GAME DAY OFFER", "每个比赛日提供一次"},
        {"EXTRA TIME:  +{} SECONDS!", "加赛时间:  +{} 秒!"},
        {"+{} secs", "+{}秒"},
        {"MOVED TO THE NEXT CHECKPOINT!", "移动到下一个检查点!"},
        {"GO!", "出发!"},
    };
    return table;
}

namespace {
// Returns a pointer into the index, which is not changed after it is built, so the pointer stays
// valid; null means no entry.
const std::string* ChineseOf(const std::string& english) {
    static const std::unordered_map<std::string, std::string> byEnglish(ChineseTexts().begin(), ChineseTexts().end());
    auto it = byEnglish.find(english);
    return it == byEnglish.end() ? nullptr : &it->second;
}
}  // namespace

std::string Localized(const std::string& english) {
    if (TheManager::flow.language != Language::Chinese) return english;
    const std::string* chinese = ChineseOf(english);
    return chinese ? *chinese : english;
}

// In Chinese, "You finished {}." with the value 1 first becomes 你获得第{}名。 and then 你获得第1名。 Values
// go in by position, so a translation has to keep its holes in the English order.
std::string LocalizedFormat(const std::string& englishPattern, std::initializer_list<std::string> values) {
    std::string pattern = Localized(englishPattern);
    std::string out;
    auto value = values.begin();
    size_t from = 0;
    // A pattern with more holes than values keeps the spare ones visibly, rather than guessing.
    for (size_t hole; value != values.end() && (hole = pattern.find("{}", from)) != std::string::npos; ++value) {
        // The search runs over the pattern while the result grows separately, so a {} inside a
        // value is not taken for a hole.
        out.append(pattern, from, hole - from).append(*value);
        from = hole + 2;
    }
    // Copies what follows the last filled hole; values beyond the number of holes are dropped.
    return out.append(pattern, from);
}

std::string LocalizedOrdinal(int place) {
    if ((TheManager::flow.language == Language::Chinese)) return std::to_string(place);
    static const char* const suffix[] = {"th", "st", "nd", "rd"};
    // The last two digits decide the teens: 112 leaves 12 and gets "th", while 22 is outside 11 to
    // 13 and goes by its last digit, 2, to "nd".
    const int tens = place % 100;
    const int ones = place % 10;
    // The remainder of a negative number is zero or negative in C++, so ones < 0 is caught before
    // it could index the array: -1 gives "th".
    const char* s = (tens >= 11 && tens <= 13) || ones > 3 || ones < 0 ? "th" : suffix[ones];
    return std::to_string(place) + s;
}
