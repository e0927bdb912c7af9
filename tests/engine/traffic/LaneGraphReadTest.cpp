#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/traffic/LaneGraph.h"

using namespace eng;

namespace {

// A lane file is data from a generator or a hand: every fault names the file, the place and the
// lane, and nothing in it can make the read hang or overrun the stack.
TEST(LaneGraphReadTest, HostileFilesAreRefusedWithTheirPlace) {
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {R"({"lanes": [{"points": [[0,0,0],[0,0,10]], "points": [[0,0,0],[0,0,20]]}]})",
         "line 1, column 43: the property \"points\" is given twice"},
        {R"({"lanes": [{"points": [[0,0,0],[0,0,10]]}, {"points": [[0,0,10],[2231583,0,10]]}]})",
         "line 1, column 66: lane 1: point 1 lies outside the world"},
        {R"({"lanes": [{"points": [[0,0,0],[0,-1e39,10]]}]})", "lane 0: point 1 lies outside the world"},
        {R"({"lanes": [{"points": [[0,0,0],[0,0,1e400]]}]})", "line 1, column 37: the number 1e400 is out of range"},
        {R"({"lanes": [{"points": [[0,0,0],[0,0,10]], "next": [1099511627776]}]})",
         "line 1, column 52: lane 0: next names lane 1099511627776, which does not exist"},
        {R"({"lanes": [{"points": [[0,0,0],[0,0,10]], "next": [-1]}]})", "lane 0: next names lane -1"},
        {R"({"lanes": [{"points": [[0,0,0],[0,0,10]], "speed": 1e30}]})", "lane 0: speed must be a positive number"},
        {"{\"lanes\": [{\"points\": [[0,0,0],[0,0,10]], \"comment\": \"\xC3\x28\"}]}", "ill-formed UTF-8"},
        {"{\"lanes\": " + deep + "}", "nested deeper than"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(LaneGraph::Parse(c.text, "Resources/Traffic/City.lanes.json", &error)) << c.text.substr(0, 80);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text.substr(0, 80) << "\n gave: " << error;
        EXPECT_EQ(error.rfind("Resources/Traffic/City.lanes.json", 0), 0u) << error;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.text.substr(0, 80);
    }
}

// At the edge of the world a lane still reads, and its junction walks end: they count steps, they
// do not wait for a float to reach a value.
TEST(LaneGraphReadTest, LanesAtTheEdgeOfTheWorldBuildAndTheirWalksEnd) {
    const float far = LaneGraph::kMaxCoordinate;
    auto text = [](float x) {
        // Two long ways merge into a third: the junction where they meet is one of turns.
        std::string a = std::to_string(x), b = std::to_string(x - 100.0f);
        return "{\"lanes\": [{\"points\": [[" + a + ",0,0],[" + a + ",0,100]], \"next\": [2]}, {\"points\": [[" + b +
               ",0,100],[" + a + ",0,100]], \"next\": [2]}, {\"points\": [[" + a + ",0,100],[" + a + ",0,200]]}]}";
    };
    std::string error;
    auto g = LaneGraph::Parse(text(far - 1), "edge", &error);
    ASSERT_TRUE(g) << error;
    ASSERT_TRUE(g->junctions[g->lanes[0].endJunction].conflict);  // two ways merge: stop lines are walked
    EXPECT_LT(g->lanes[0].stopDistance, g->lanes[0].length);
    EXPECT_GT(g->lanes[2].exitDistance, 0.0f);
    EXPECT_FALSE(g->MovementPath(0, 2).empty());

    // Filled by hand past the edge, Build refuses too instead of walking.
    LaneGraph byHand;
    byHand.lanes.resize(1);
    byHand.lanes[0].points = {{0, 0, 0}, {3e7f, 0, 0}};
    EXPECT_FALSE(byHand.Build(&error));
    EXPECT_NE(error.find("lane 0: point 1 lies outside the world"), std::string::npos) << error;
}

}  // namespace
