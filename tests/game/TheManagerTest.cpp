/*
 * Checks how saved values are encoded, stored and read back, and how the global TheManager record
 * resets and loses its references to destroyed objects. The fixture gives a World an in-memory
 * store, which the static Prefs calls then reach without being handed it. Tests write through
 * Prefs and inspect the raw entry, or plant a raw entry and read it through Prefs, with a
 * LogCapture opened beforehand to collect the lines logged. TheManager's state is static and
 * outlives a test, so the fixture resets it before and after, and the record's own tests call
 * ResetForTests themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Base64.h"
#include "game/core/Prefs.h"
#include "game/core/ResetGameState.h"
#include "game/core/TheManager.h"

namespace {

class SaveTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // Needed as well as the reset in TearDown, because tests without this fixture also change
        // the static record and may have run first.
        ResetGameStateForTests();
        world.SetStore(store.get());
    }
    void TearDown() override { ResetGameStateForTests(); }

    // Declared before the world on purpose: members are destroyed in reverse order, so the world,
    // which was given a raw pointer to this store, goes first.
    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
    eng::World world;
};

// Takes ints so that values above 127, such as 0xfb, need no cast at the call. Bytes are appended
// one at a time, so a 0 is kept where a C string would end.
std::string Bytes(std::initializer_list<int> values) {
    std::string b;
    for (int v : values) b += static_cast<char>(v);
    return b;
}

// Shifts each float's bit pattern out lowest byte first, so the expected bytes don't depend on the
// host's byte order. 1.0f has the bits 0x3f800000 and gives 00 00 80 3f.
std::string FloatBytes(std::initializer_list<float> values) {
    std::string b;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) b += static_cast<char>((bits >> (8 * i)) & 0xff);
    }
    return b;
}

// Comparing bits tells -0.0f from 0.0f and lets a NaN equal itself, neither of which == on floats
// does.
uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
}

}  // namespace

TEST(Base64Codec, MatchesTheStandardAlphabetAndRejectsBrokenText) {
    EXPECT_EQ(Base64::Encode(""), "");
    EXPECT_EQ(Base64::Encode("f"), "Zg==");
    EXPECT_EQ(Base64::Encode("fo"), "Zm8=");
    EXPECT_EQ(Base64::Encode("foobar"), "Zm9vYmFy");
    // These two bytes reach the last two symbols of the alphabet: 111110 is 62 (+), 111111 is 63
    // (/), and the remaining 1111 padded with two zero bits is 60 (8).
    EXPECT_EQ(Base64::Encode(Bytes({0xfb, 0xff})), "+/8=");
    EXPECT_EQ(Base64::Decode("Zm9vYg=="), "foob");
    EXPECT_EQ(Base64::Decode("+/8="), Bytes({0xfb, 0xff}));
    // In order: a length that is no multiple of four, a character outside the alphabet, padding
    // alone, too much padding, padding inside a group, and more text after the padding.
    for (const char* broken : {"Zm9", "Zm9v!A==", "====", "Z===", "Zm=v", "Zg==Zg=="}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(Base64::Decode(broken));
    }
}

TEST_F(SaveTest, ColourRoundTripsBitExactlyIn24Characters) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values that a detour through decimal text or arithmetic could change: negative zero, a
    // subnormal, a number near the top of the float range and a NaN.
    const eng::Color cases[] = {{0.2f, 0.4f, 0.6f, 1.0f}, {-0.0f, 1e-40f, 3.4e38f, -7.25f}, {nan, 0, 1, 0.5f}};
    for (const auto& c : cases) {
        Prefs::SetColor("Paint", c);
        const std::string text = Prefs::GetString("Paint");
        // One tag byte and four floats of 4 bytes make 17 bytes. Base64 turns each started group
        // of 3 into 4 characters, so 6 groups give 24.
        EXPECT_EQ(text.size(), 24u);
        const auto bytes = Base64::Decode(text);
        ASSERT_TRUE(bytes);
        ASSERT_EQ(bytes->size(), 17u);
        EXPECT_EQ((*bytes)[0], 0);
        EXPECT_EQ(bytes->substr(1), FloatBytes({c.r, c.g, c.b, c.a}));  // little-endian singles

        const eng::Color back = Prefs::GetColor("Paint");
        EXPECT_EQ(Bits(back.r), Bits(c.r));
        EXPECT_EQ(Bits(back.g), Bits(c.g));
        EXPECT_EQ(Bits(back.b), Bits(c.b));
        EXPECT_EQ(Bits(back.a), Bits(c.a));
    }
}

TEST_F(SaveTest, ColourEntriesThatDoNotDecodeReadTransparentBlackWithTheirLine) {
    struct Case {
        const char* what;
        std::string stored;
        eng::Color expected;
        std::vector<std::string> lines;
    };
    const std::string corrupt = "Corrupt preference file for Paint";
    // The length must be the tag plus whole floats: 1 + 12 + 3 = 16 leaves the fourth float a byte
    // short and counts as corrupt. A sound 17 bytes with tag 1 gets the other message. Three
    // floats are too few for a colour but log nothing, and of five the first four are used.
    const Case cases[] = {
        {"16 bytes", Base64::Encode(Bytes({0}) + FloatBytes({1, 1, 1}) + "abc"), {}, {corrupt}},
        {"not Base64", "this is not base64 at all", {}, {corrupt}},
        {"empty text", "", {}, {corrupt}},
        {"int array tag", Base64::Encode(Bytes({1}) + FloatBytes({1, 1, 1, 1})), {}, {"Paint is not a float array"}},
        {"three floats", Base64::Encode(Bytes({0}) + FloatBytes({1, 1, 1})), {}, {}},
        {"five floats",
         Base64::Encode(Bytes({0}) + FloatBytes({0.5f, 0.25f, 1, 0.75f, 9})),
         {0.5f, 0.25f, 1, 0.75f},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store->SetString("Paint", c.stored);
        eng::LogCapture capture;
        EXPECT_EQ(Prefs::GetColor("Paint"), c.expected);
        EXPECT_EQ(capture.Lines(), c.lines);
        EXPECT_EQ(store->GetString("Paint"), c.stored);  // nothing is repaired
    }
}

TEST_F(SaveTest, AbsentColourIsTransparentBlackWithoutALine) {
    eng::LogCapture capture;
    EXPECT_EQ(Prefs::GetColor("090CurrentBodyColor"), eng::Color(0, 0, 0, 0));
    store->SetInt("AnInt", 7);  // another kind of value under the key reads as absent too
    EXPECT_EQ(Prefs::GetColor("AnInt"), eng::Color(0, 0, 0, 0));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SaveTest, StringArrayReadsElementsByTheirHeaderLengths) {
    // The header holds tag 3 and then one length per element, here 2 and 4. The text after the bar
    // is all elements run together, so "abcdef" splits into "ab" and "cdef".
    store->SetString("Careers", Base64::Encode(Bytes({3, 2, 4})) + "|abcdef");
    eng::LogCapture capture;
    EXPECT_EQ(Prefs::GetStringArray("Careers"), (std::vector<std::string>{"ab", "cdef"}));
    EXPECT_EQ(Prefs::GetStringArray("Missing"), std::vector<std::string>{});
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SaveTest, StringArrayEntriesThatDoNotDecodeReadEmptyWithTheirLine) {
    const std::string corrupt = "Corrupt preference file for Careers";
    // The last entry has a readable header, but its tag is 0, the one colours carry, so it gets
    // the wrong-kind message instead of the corrupt one. One bad length rejects the whole array:
    // the "ab" that would fit is not returned.
    const std::pair<std::string, std::string> cases[] = {
        {"Aw=|ab", corrupt},                                      // Base64 part of 3 characters
        {"|ab", corrupt},                                         // no Base64 part at all
        {"AwIE", corrupt},                                        // no "|"
        {Base64::Encode(Bytes({3, 2, 5})) + "|abcdef", corrupt},  // 2 + 5 runs past the 6 characters
        {Base64::Encode(Bytes({3, 7})) + "|abcdef", corrupt},
        {"A@IE|ab", corrupt},  // header is not Base64
        {Base64::Encode(Bytes({0, 2})) + "|ab", "Careers is not a string array"},
    };
    for (const auto& [stored, line] : cases) {
        SCOPED_TRACE(stored);
        store->SetString("Careers", stored);
        eng::LogCapture capture;
        EXPECT_EQ(Prefs::GetStringArray("Careers"), std::vector<std::string>{});
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{line});
    }
}

TEST_F(SaveTest, StringArrayWriterRoundTripsAndRefusesOverlongElements) {
    // Covers an array with no elements, empty elements, and a bar inside an element, which is
    // harmless because only the first bar ends the header. 255 is the longest length a single
    // header byte can hold.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"", "x", ""}, {"Tom", "Ann|Lee"}, {std::string(255, 'z'), "end"}};
    for (const auto& values : cases) {
        ASSERT_TRUE(Prefs::SetStringArray("List", values));
        EXPECT_EQ(Prefs::GetStringArray("List"), values);
    }
    // List still holds the last case. Bytes 03 ff 03 split into the six-bit values 0, 63, 60 and
    // 3, which are A, /, 8 and D.
    EXPECT_EQ(Prefs::GetString("List").substr(0, 4), "A/8D");  // tag 3, then 255 and 3

    eng::LogCapture capture;
    // The write is all or nothing: the valid "ok" before the overlong element is not stored
    // either.
    EXPECT_FALSE(Prefs::SetStringArray("Other", {"ok", std::string(256, 'z')}));
    EXPECT_FALSE(store->HasKey("Other"));
    EXPECT_EQ(capture.Errors().size(), 1u);
}

TEST_F(SaveTest, StringArrayLengthsCountCharactersNotBytes) {
    // A career named in Chinese: three bytes a character, counted as one each way.
    const std::string name = "\u8f66\u738b";  // two characters, six bytes
    // The 2 covers both characters of the name, six bytes, and the 3 covers "Tom". Counted as
    // bytes, the first element would end inside a character.
    store->SetString("Careers", Base64::Encode(Bytes({3, 2, 3})) + "|" + name + "Tom");
    EXPECT_EQ(Prefs::GetStringArray("Careers"), (std::vector<std::string>{name, "Tom"}));
    const std::vector<std::vector<std::string>> cases = {
        {name, "Ann"}, {"\u00e9t\u00e9", name + "x"}, {std::string(255, 'a')}};
    for (const auto& values : cases) {
        ASSERT_TRUE(Prefs::SetStringArray("List", values));
        EXPECT_EQ(Prefs::GetStringArray("List"), values);
    }
    ASSERT_TRUE(Prefs::SetStringArray("List", {name}));
    const std::string stored = Prefs::GetString("List");
    // The writer must count the same way: the length after the tag is 2, not 6.
    EXPECT_EQ(Base64::Decode(stored.substr(0, stored.find('|'))), Bytes({3, 2}));
    // 255 Chinese characters fit (765 bytes), 256 do not.
    std::string longest;
    for (int i = 0; i < 255; ++i) longest += "\u8f66";
    EXPECT_TRUE(Prefs::SetStringArray("List", {longest}));
    EXPECT_EQ(Prefs::GetStringArray("List"), std::vector<std::string>{longest});
    eng::LogCapture capture;
    EXPECT_FALSE(Prefs::SetStringArray("Other", {longest + "\u8f66"}));
    EXPECT_EQ(capture.Errors().size(), 1u);
    // Bytes that are not UTF-8 could not be counted back the same way: refused, nothing written.
    for (const std::string& bad : {std::string("\x86"), std::string("ab\xd8"), std::string("\xe8\xbd")}) {
        // Clearing also drops the error left by the 256-character write, so each count of 1
        // belongs to this write alone. The inputs are a continuation byte without a lead, a
        // two-byte lead at the end of the text, and a three-byte character cut after two.
        capture.Clear();
        EXPECT_FALSE(Prefs::SetStringArray("Other", {"ok", bad}));
        EXPECT_EQ(capture.Errors().size(), 1u);
    }
    EXPECT_FALSE(store->HasKey("Other"));
}

TEST_F(SaveTest, PlayerPrefixedKeysAreTheBareKeys) {
    Prefs::SetInt(TheManager::player.currentPlayerName + "Cash", 1500);  // before the garage ever set the prefix
    EXPECT_EQ(Prefs::GetInt("Cash"), 1500);
    TheManager::player.currentPlayerName = "";
    Prefs::SetInt("Cash", Prefs::GetInt(TheManager::player.currentPlayerName + "Cash") + 1);
    EXPECT_EQ(Prefs::GetInt("Cash"), 1501);
}

TEST_F(SaveTest, SettingsAccessorsReadTheirKeys) {
    EXPECT_EQ(TheManager::currentGraphicsLevel(), 0);
    EXPECT_EQ(TheManager::currentGearShiftingType(), 0);
    Prefs::SetInt("CurrentGraphicsLevel", 2);
    Prefs::SetInt("CurrentGearShiftingType", 1);
    // The same accessors returned 0 a moment ago for absent keys, so they must read the store on
    // each call and not keep the first answer.
    EXPECT_EQ(TheManager::currentGraphicsLevel(), 2);
    EXPECT_EQ(TheManager::currentGearShiftingType(), 1);
}

TEST_F(SaveTest, RewardedVideoIsOfferedOnceTheGameClockLeavesZero) {
    EXPECT_FALSE(TheManager::shouldRewardedVideoEnabled());
    // Floats near 1800 lie about 0.00012 apart, so 1800 + 1e-6 worked out in float rounds back to
    // 1800. The last-watched time starts at -1800, and at clock 0 a gap of exactly 1800 is not yet
    // enough.
    world.Clock().time = 1e-6;  // too small to show against 1800 in single precision
    EXPECT_TRUE(TheManager::shouldRewardedVideoEnabled());
    world.Clock().time = 0;
    world.Step(1.0f / 60);
    EXPECT_TRUE(TheManager::shouldRewardedVideoEnabled());
}

TEST_F(SaveTest, AddIntChangesTheStoredValueAndStopsAtTheEndsOfTheRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // An absent key counts as 0. A sum past either end is held there: kMax - 1 + 5 gives kMax. The
    // last case adds the two extremes, whose true sum of -1 is in range and must not be clamped.
    struct Case {
        bool stored;
        int before;
        int amount;
        int after;
    } cases[] = {
        {false, 0, 25, 25},        {true, 100, -40, 60},       {true, 10, -40, -30},
        {true, kMax - 1, 5, kMax}, {true, kMin + 1, -5, kMin}, {true, kMax, kMin, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.amount);
        // A fresh key for each case keeps the first one truly absent and stops one result from
        // feeding the next.
        const std::string key = "Counter" + std::to_string(n++);
        if (c.stored) store->SetInt(key, c.before);
        EXPECT_EQ(Prefs::AddInt(key, c.amount), c.after);
        EXPECT_EQ(store->GetInt(key), c.after);
    }
    // What another writer put there a moment ago counts: nothing is cached.
    store->SetInt("Cash", 7);
    EXPECT_EQ(Prefs::AddInt("Cash", 1), 8);
}

TEST(Prefs, WithoutAStoreReadsAreAbsentAndEachWriteSaysItWasDropped) {
    eng::World world;  // no store set
    eng::LogCapture capture;
    Prefs::SetInt("Cash", 5);
    Prefs::SetColor("Paint", {1, 1, 1, 1});
    EXPECT_EQ(capture.Errors().size(), 2u);
    EXPECT_TRUE(capture.Contains("Cash"));
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.0f);
    EXPECT_EQ(Prefs::GetString("CurrentCarID"), "");
    EXPECT_EQ(Prefs::GetColor("Paint"), eng::Color(0, 0, 0, 0));
    EXPECT_TRUE(Prefs::GetStringArray("PlayerNames").empty());
    EXPECT_EQ(capture.Errors().size(), 2u);  // reads are quiet
}

TEST(TheManagerRecord, ResetPutsEveryFieldBackToItsInitialValue) {
    eng::World world;
    eng::Object* car = world.CreateObject("Car");
    TheManager::rig.carObject = car;
    TheManager::rig.rims[2] = car;
    // Emptied, not just changed, so that the reset has to restore the list's size as well as its
    // elements.
    TheManager::rig.tires.clear();
    TheManager::player.lastWatchedRewarded = 5;
    TheManager::materials.softnessMultiplier = 1;
    TheManager::materials.brakeLightsOnDefaultEmmision = 0;
    TheManager::car.currentCarID = "010";
    TheManager::player.mainGarageOpenedCount = 3;
    TheManager::player.menu = true;
    TheManager::controls.arrowSensitivity = 7;
    TheManager::controls.gasPressed = true;
    TheManager::flow.sceneNameToLoad = "Race";
    TheManager::flow.language = Language::English;

    TheManager::ResetForTests();
    EXPECT_FALSE(TheManager::rig.carObject);
    // ASSERT stops the test on a wrong size, because the loop below indexes both lists up to 3.
    ASSERT_EQ(TheManager::rig.rims.size(), 4u);
    ASSERT_EQ(TheManager::rig.tires.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(TheManager::rig.rims[i] || TheManager::rig.tires[i]);
    EXPECT_EQ(TheManager::player.lastWatchedRewarded, -1800.0f);
    EXPECT_EQ(TheManager::materials.softnessMultiplier, 0.92f);
    EXPECT_EQ(TheManager::materials.brakeLightsOnDefaultEmmision, 0.5f);
    EXPECT_EQ(TheManager::car.currentCarID, "");
    EXPECT_EQ(TheManager::player.mainGarageOpenedCount, 0);
    EXPECT_FALSE(TheManager::player.menu);
    EXPECT_EQ(TheManager::controls.arrowSensitivity, 2.0f);
    EXPECT_FALSE(TheManager::controls.gasPressed);
    EXPECT_EQ(TheManager::flow.sceneNameToLoad, "");
    EXPECT_EQ(TheManager::flow.language, Language::Chinese);
    // The groups by name are the record's own: the reset reaches what code reads through them.
    EXPECT_EQ(&TheManager::car, &TheManager::state.car);
    EXPECT_EQ(&TheManager::controls, &TheManager::state.controls);
}

TEST(TheManagerRecord, SceneReferencesReadEmptyOnceTheirObjectIsGone) {
    TheManager::ResetForTests();
    {
        eng::World world;
        eng::Object* car = world.CreateObject("Car");
        TheManager::rig.carObject = car;
        TheManager::rig.marketParent = world.CreateObject("Market");
        world.Destroy(car);
        // The reference is checked only after a step, so the test does not require it to read
        // empty straight after Destroy. The market object is left alone to show that other
        // references survive.
        world.Step(1.0f / 60);
        EXPECT_FALSE(TheManager::rig.carObject);
        EXPECT_TRUE(TheManager::rig.marketParent);
    }
    EXPECT_FALSE(TheManager::rig.marketParent);  // its world, and so its scene, is gone
    // Following an empty reference throws an error that can be caught, where a plain dangling
    // pointer would be undefined behaviour.
    EXPECT_THROW((void)TheManager::rig.carObject->name, eng::MissingError);
    TheManager::ResetForTests();
}
