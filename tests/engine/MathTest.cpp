/*
 * Pins down the numeric contracts of the engine's math code: rotations, easing, rounding, colour,
 * random numbers, noise and matrices. Many tests run a table of cases through one loop and attach
 * the input to the failure message, so a failing row can be found. Floats are compared within a
 * tolerance, or exactly where the result must not drift at all. The global random generator is the
 * one piece of shared state a test reseeds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/math/ColorHSB.h"
#include "engine/math/Easing.h"
#include "engine/math/Mat4.h"
#include "engine/math/Noise.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"

using namespace eng;

namespace {

// The tolerance holds for each component on its own, not for the distance between the two vectors.
void ExpectVecNear(Vec3 actual, Vec3 expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Two rotations are the same when they move every basis axis to the same place; this avoids
// the sign ambiguity of quaternions and the many Euler triples of one rotation.
void ExpectSameRotation(Quat a, Quat b, float tol, const std::string& what) {
    for (Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) ExpectVecNear(a * axis, b * axis, tol, what);
}

std::string Str(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

TEST(MathQuat, EulerRotatesZThenXThenY) {
    struct Case {
        Vec3 euler, input, expected;
    };
    // In the {90, 90, 0} row x tips forward to straight down, which y then leaves alone. With y
    // first, forward would turn to the right and x would leave it there.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},
        {{90, 0, 0}, Vec3::Forward(), {0, -1, 0}},
        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},
        {{0, -90, 0}, Vec3::Forward(), {-1, 0, 0}},
        // Only the z-x-y order gives these; any other order sends the vector elsewhere.
        {{90, 90, 0}, Vec3::Forward(), {0, -1, 0}},
        {{0, 90, 90}, Vec3::Right(), Vec3::Up()},
        {{90, 0, 90}, Vec3::Right(), {0, 0, 1}},
    };
    for (const Case& c : cases)
        ExpectVecNear(Quat::Euler(c.euler) * c.input, c.expected, 1e-5f, "Euler" + Str(c.euler));

    // A product applies its rightmost factor first, so this turns 60 about z, then 30 about x,
    // then 45 about y.
    Quat composed =
        Quat::AngleAxis(45, Vec3::Up()) * Quat::AngleAxis(30, Vec3::Right()) * Quat::AngleAxis(60, Vec3::Forward());
    ExpectSameRotation(Quat::Euler(30, 45, 60), composed, 1e-5f, "Euler(30, 45, 60)");
}

TEST(MathQuat, EulerAnglesReadBackInRange) {
    struct Case {
        Vec3 in, expected;
    };
    // Whole turns drop out and negative angles move up by 360: 765 - 720 = 45 and -30 + 360 = 330.
    // Each pitch here stays short of straight up or down, so the expected triple is the only one
    // in the reported range.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}}, {{-90 + 1e-3f, 0, 0}, {270.001f, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},       {{0, 0, -90}, {0, 0, 270}},   {{-30, -45, -60}, {330, 315, 300}},
        {{360, 0, 0}, {0, 0, 0}},         {{0, 360, 0}, {0, 0, 0}},     {{0, 370, 0}, {0, 10, 0}},
        {{370, 0, 0}, {10, 0, 0}},        {{0, 0, 765}, {0, 0, 45}},    {{0, -720, 0}, {0, 0, 0}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
    };
    for (const Case& c : cases) {
        Vec3 e = Quat::Euler(c.in).EulerAngles();
        // A zero that rounds to slightly below zero must not come back as 359.9999: that would
        // pass the range checks below but fail here.
        ExpectVecNear(e, c.expected, 2e-3f, "Euler" + Str(c.in) + " read back " + Str(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << Str(c.in);
            // The bound is strict because adding 360 to a tiny negative float, such as -1e-6,
            // rounds to exactly 360.
            EXPECT_LT(e[i], 360.0f) << Str(c.in);
        }
    }
    // Straight down: x = -90 reads back as 270 (the remaining turn may move between y and z).
    Vec3 down = Quat::Euler(-90, 0, 0).EulerAngles();
    EXPECT_NEAR(down.x, 270.0f, 1e-3f);
    ExpectSameRotation(Quat::Euler(down), Quat::Euler(-90, 0, 0), 1e-5f, "Euler(-90, 0, 0)");
}

TEST(MathQuat, EulerAnglesRoundTripTheRotation) {
    // x beyond +-90 reads back as another triple for the same rotation, so compare rotations.
    const Vec3 triples[] = {{10, 20, 30},    {-45, 100, -170},   {120, 30, 40}, {-100, 10, 200},
                            {89.9f, 30, 20}, {90, 30, 0},        {-90, 0, 45},  {45, 200, 300},
                            {179, 1, 359},   {-89.95f, 250, 80}, {270, 45, 45}, {0.001f, 0, 0}};
    for (Vec3 t : triples) {
        Quat q = Quat::Euler(t);
        Vec3 e = q.EulerAngles();
        ExpectSameRotation(Quat::Euler(e), q, 2e-4f, "Euler" + Str(t) + " read back " + Str(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << Str(t);
            EXPECT_LT(e[i], 360.0f) << Str(t);
        }
        // A pitch past 90 is mirrored and the other two angles turn by 180, so {120, 30, 40} reads
        // back as {60, 210, 220}.
        EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << "pitch out of its half-turn: " << Str(e);
    }
}

TEST(MathQuat, AngleBetweenRotationsResolvesSmallDifferences) {
    Quat q = Quat::Euler(30, 45, 60);
    EXPECT_NEAR(Angle(q, q), 0.0f, 1e-3f);
    EXPECT_NEAR(Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);  // the same rotation
    // For 0.01 degrees the cosine of the half angle is about 1 - 4e-9, which a float rounds to 1.
    // An angle taken from the arc cosine of the dot product alone would therefore come out as 0.
    EXPECT_NEAR(Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 10.01f, 0)), 0.01f, 1e-3f);
    EXPECT_NEAR(Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // The angle is measured the short way round, so a turn of 270 counts as 360 - 270 = 90.
    EXPECT_NEAR(Angle(Quat::Identity(), Quat::Euler(0, 270, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(Quat::Identity(), Quat::Euler(180, 0, 0)), 180.0f, 1e-3f);
}

TEST(MathEasing, KnownValuesOfTheMainCurves) {
    struct Case {
        const char* name;
        float at0, at25, at50, at100;
    };
    // The out curves mirror the in curves: easeOutCubic at 0.25 is 1 - 0.75^3 = 0.578125. The
    // in-out curves squeeze the in curve into the first half: easeInOutCubic at 0.25 is 0.5 *
    // 0.5^3 = 0.0625.
    const Case cases[] = {
        {"linear", 0, 0.25f, 0.5f, 1},
        {"easeInQuad", 0, 0.0625f, 0.25f, 1},
        {"easeOutQuad", 0, 0.4375f, 0.75f, 1},
        {"easeInOutQuad", 0, 0.125f, 0.5f, 1},
        {"easeInCubic", 0, 0.015625f, 0.125f, 1},
        {"easeOutCubic", 0, 0.578125f, 0.875f, 1},
        {"easeInOutCubic", 0, 0.0625f, 0.5f, 1},
    };
    for (const Case& c : cases) {
        std::optional<EaseType> type = EaseFromName(c.name);
        // ASSERT leaves the test here, since the lines below dereference the optional.
        ASSERT_TRUE(type) << c.name;
        EXPECT_EQ(EaseName(*type), c.name);
        EXPECT_FLOAT_EQ(Ease(*type, 0.0f), c.at0) << c.name;
        EXPECT_FLOAT_EQ(Ease(*type, 0.25f), c.at25) << c.name;
        EXPECT_FLOAT_EQ(Ease(*type, 0.5f), c.at50) << c.name;
        EXPECT_FLOAT_EQ(Ease(*type, 1.0f), c.at100) << c.name;
    }
    // Out of range clamps rather than extrapolating.
    EXPECT_FLOAT_EQ(Ease(EaseType::InCubic, 2.0f), 1.0f);
    // Without the clamp the two cubics would give 2^3 = 8 and 1 - 2^3 = -7.
    EXPECT_FLOAT_EQ(Ease(EaseType::OutCubic, -1.0f), 0.0f);
}

TEST(MathEasing, EveryNameResolvesAndEveryCurveEndsInPlace) {
    const char* names[] = {"linear",        "easeInQuad",     "easeOutQuad",   "easeInOutQuad", "easeInCubic",
                           "easeOutCubic",  "easeInOutCubic", "easeInQuart",   "easeOutQuart",  "easeInOutQuart",
                           "easeInSine",    "easeOutSine",    "easeInOutSine", "easeInExpo",    "easeOutExpo",
                           "easeInOutExpo", "easeInBack",     "easeOutBack",   "easeOutBounce", "spring",
                           "punch"};
    std::set<EaseType> seen;
    for (const char* name : names) {
        std::optional<EaseType> type = EaseFromName(name);
        ASSERT_TRUE(type) << name;
        // The insert fails if an earlier name already resolved to the same type, which catches two
        // names wired to one curve.
        EXPECT_TRUE(seen.insert(*type).second) << name << " shares a curve";
        EXPECT_EQ(EaseName(*type), name);
        // The tight tolerance matters for the exponential curves: the plain formula 2^(10t - 10)
        // is still about 0.001 at t = 0, so the ends need exact handling.
        EXPECT_NEAR(Ease(*type, 0.0f), 0.0f, 1e-6f) << name;
        // A punch kicks out and comes back; every other curve arrives at 1.
        EXPECT_NEAR(Ease(*type, 1.0f), *type == EaseType::Punch ? 0.0f : 1.0f, 1e-6f) << name;
    }
    // Names must match whole and in exact case; a part of a name or a trailing space is not
    // forgiven.
    for (const char* bad : {"", "EaseInQuad", "easeinquad", "bounce", "easeInOutCubic "})
        EXPECT_FALSE(EaseFromName(bad)) << '"' << bad << '"';
}

TEST(MathEasing, OvershootingCurvesHaveTheirShape) {
    float springMax = 0, backMin = 0, outBackMax = 0, punchMax = 0, bounceMin = 1;
    for (int i = 1; i < 1000; ++i) {
        float t = i / 1000.0f;
        springMax = std::max(springMax, Ease(EaseType::Spring, t));
        backMin = std::min(backMin, Ease(EaseType::InBack, t));
        outBackMax = std::max(outBackMax, Ease(EaseType::OutBack, t));
        punchMax = std::max(punchMax, Ease(EaseType::Punch, t));
        // The usual bounce curve first touches 1 near t = 0.36, so starting at 0.4 leaves out the
        // initial rise from 0. Its deepest later dip is 0.75.
        if (t > 0.4f) bounceMin = std::min(bounceMin, Ease(EaseType::OutBounce, t));
    }
    EXPECT_GT(springMax, 1.05f);
    EXPECT_NEAR(backMin, -0.1f, 0.01f);  // the usual 10% wind-up
    EXPECT_NEAR(outBackMax, 1.1f, 0.01f);
    EXPECT_GT(punchMax, 0.5f);
    EXPECT_GT(bounceMin, 0.7f);  // after the first hop the bounces stay near the top
    EXPECT_LT(std::fabs(Ease(EaseType::Punch, 0.95f)), 0.01f);
}

TEST(MathRounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in;
        int expected;
    };
    // A tie goes to the even side, so 12.5 gives 12 but 13.5 gives 14, and negative ties mirror
    // this. Values outside the int range stop at its ends.
    const Case cases[] = {
        {12.5, 12},
        {13.5, 14},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {-0.5, 0},
        {0, 0},
        {2.4999, 2},
        {2.5001, 3},
        {-2.5001, -3},
        {7.0, 7},
        {-7.0, -7},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {2147483647.4, INT_MAX},
        {2147483648.0, INT_MAX},
        {-2147483648.6, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToEvenInt(c.in), c.expected) << c.in;
        // The float overload is tried only on small inputs: 1e300 does not fit in a float, and
        // 2147483647.4 would change to 2147483648.
        if (std::fabs(c.in) < 1e7) {
            EXPECT_EQ(RoundToEvenInt(static_cast<float>(c.in)), c.expected) << c.in << "f";
        }
    }
    // Single-precision traps for the naive floor(x + 0.5f).
    EXPECT_EQ(RoundToEvenInt(0.49999997f), 0);
    // In single precision 8388609 + 0.5 is a tie that rounds to 8388610, and 0.49999997 + 0.5
    // rounds to 1, so adding a half and taking the floor would be one too high in both cases.
    EXPECT_EQ(RoundToEvenInt(8388609.0f), 8388609);
    EXPECT_EQ(RoundToEvenInt(1.25f * 10.0f), 12);  // a cash pickup of 10 at 1.25
    // Converting NaN or an infinity to int is undefined in C++, so these need a defined answer
    // before any cast.
    EXPECT_EQ(RoundToEvenInt(std::nanf("")), 0);
    EXPECT_EQ(RoundToEvenInt(INFINITY), INT_MAX);
    EXPECT_EQ(RoundToEvenInt(-INFINITY), INT_MIN);
}

TEST(MathRounding, FormatN0GroupsThousands) {
    struct IntCase {
        long long in;
        const char* expected;
    };
    // Three-digit negatives must not gain a comma after the sign. LLONG_MIN is the hard case,
    // because its magnitude does not fit in a long long and plain negation would overflow.
    const IntCase ints[] = {
        {0, "0"},
        {5, "5"},
        {999, "999"},
        {1000, "1,000"},
        {50000, "50,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-999, "-999"},
        {-1234, "-1,234"},
        {-100000, "-100,000"},
        {INT_MAX, "2,147,483,647"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const IntCase& c : ints) EXPECT_EQ(FormatN0(c.in), c.expected);
    EXPECT_EQ(FormatN0(50000), "50,000");  // a plain int picks the integer form
    EXPECT_EQ(FormatN0(INT_MIN), "-2,147,483,648");

    struct DoubleCase {
        double in;
        const char* expected;
    };
    // Rounding comes before grouping, so 999.5 becomes 1000 and gains a comma. The -0.4 row must
    // lose its sign once rounded to zero, and 1e15 is far beyond int, so the value cannot pass
    // through one.
    const DoubleCase doubles[] = {
        {12.5, "12"},          {13.5, "14"},      {999.5, "1,000"},
        {1234.5, "1,234"},     {1235.5, "1,236"}, {-0.4, "0"},
        {-1234.6, "-1,235"},   {0.0, "0"},        {1e15, "1,000,000,000,000,000"},
        {12345.678, "12,346"},
    };
    for (const DoubleCase& c : doubles) EXPECT_EQ(FormatN0(c.in), c.expected) << c.in;
    EXPECT_EQ(FormatN0(12.5f), "12");
    EXPECT_EQ(FormatN0(std::nan("")), "NaN");
}

TEST(MathRounding, BalanceArithmeticSaturates) {
    struct Case {
        int (*op)(int, int);
        const char* name;
        int a, b, expected;
    };
    // 46340 squared is 2147395600 and still fits, while 46341 squared is 2147488281 and does not.
    // The row -65536 * 65536 is -2^32, whose low 32 bits are all zero, so a wrapped product would
    // look like a harmless 0.
    const Case cases[] = {
        {SatAdd, "add", 2, 3, 5},
        {SatAdd, "add", INT_MAX, 1, INT_MAX},
        {SatAdd, "add", INT_MAX, INT_MAX, INT_MAX},
        {SatAdd, "add", INT_MIN, -1, INT_MIN},
        {SatAdd, "add", INT_MAX, INT_MIN, -1},
        {SatSub, "sub", 5, 7, -2},
        {SatSub, "sub", INT_MIN, 1, INT_MIN},
        {SatSub, "sub", 0, INT_MIN, INT_MAX},
        {SatSub, "sub", INT_MAX, -1, INT_MAX},
        {SatMul, "mul", -6, 7, -42},
        {SatMul, "mul", INT_MAX, 2, INT_MAX},
        {SatMul, "mul", INT_MIN, -1, INT_MAX},
        {SatMul, "mul", INT_MIN, 2, INT_MIN},
        {SatMul, "mul", -65536, 65536, INT_MIN},
        {SatMul, "mul", 46341, 46341, INT_MAX},
        {SatMul, "mul", 46340, 46340, 2147395600},
    };
    for (const Case& c : cases) EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.name << "(" << c.a << ", " << c.b << ")";
}

TEST(MathColorHSB, ConvertsBothWays) {
    struct Case {
        Color rgb;
        ColorHSB hsb;
    };
    // Hue is a fraction of a full turn. For {0.2, 0.4, 0.6} blue is largest and the spread is 0.4,
    // so hue is (4 + (0.2 - 0.4) / 0.4) / 6 = 7/12 and saturation is 0.4 / 0.6 = 2/3. Greys have
    // no spread and black has no brightness, so both would divide by zero; they report 0 instead.
    const Case cases[] = {
        {{1, 0, 0, 1}, {0, 1, 1, 1}},
        {{0, 1, 0, 1}, {1 / 3.0f, 1, 1, 1}},
        {{0, 0, 1, 0.25f}, {2 / 3.0f, 1, 1, 0.25f}},
        {{1, 0, 0.5f, 1}, {11 / 12.0f, 1, 1, 1}},
        {{0.2f, 0.4f, 0.6f, 0.5f}, {7 / 12.0f, 2 / 3.0f, 0.6f, 0.5f}},
        {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
        {{1, 1, 1, 0}, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        ColorHSB hsb = ColorHSB::FromColor(c.rgb);
        std::string what =
            "rgb(" + std::to_string(c.rgb.r) + ", " + std::to_string(c.rgb.g) + ", " + std::to_string(c.rgb.b) + ")";
        EXPECT_NEAR(hsb.h, c.hsb.h, 1e-5f) << what;
        EXPECT_NEAR(hsb.s, c.hsb.s, 1e-5f) << what;
        EXPECT_NEAR(hsb.b, c.hsb.b, 1e-5f) << what;
        // Alpha takes no part in the conversion, so it must come through unchanged in both
        // directions.
        EXPECT_EQ(hsb.a, c.hsb.a) << what;
        Color back = c.hsb.ToColor();
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f) << what;
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f) << what;
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f) << what;
        EXPECT_EQ(back.a, c.rgb.a) << what;
    }
}

TEST(MathColorHSB, HueWraps) {
    auto expectSame = [](Color a, Color b, const char* what) {
        EXPECT_NEAR(a.r, b.r, 1e-5f) << what;
        EXPECT_NEAR(a.g, b.g, 1e-5f) << what;
        EXPECT_NEAR(a.b, b.b, 1e-5f) << what;
    };
    expectSame(HSVToRGB(1.0f, 1, 1), Color(1, 0, 0), "hue 1 is red");
    expectSame(HSVToRGB(1.25f, 0.5f, 0.8f), HSVToRGB(0.25f, 0.5f, 0.8f), "hue 1.25");
    expectSame(HSVToRGB(-0.25f, 1, 1), HSVToRGB(0.75f, 1, 1), "hue -0.25");
    // In float, 1 - 1e-9 rounds to exactly 1, so wrapping a negative hue by adding 1 can still
    // give 1, which must count as red again.
    expectSame(HSVToRGB(-1e-9f, 1, 1), Color(1, 0, 0), "hue just below 0");
    // The strip is continuous across the seam: just below 1 is red with a trace of blue.
    Color nearlyRed = HSVToRGB(0.999f, 1, 1);
    EXPECT_NEAR(nearlyRed.r, 1.0f, 1e-6f);
    EXPECT_NEAR(nearlyRed.g, 0.0f, 1e-6f);
    // Blue falls by 6 per unit of hue in the last sixth of the circle, so 0.001 before the seam
    // leaves 0.006.
    EXPECT_NEAR(nearlyRed.b, 0.006f, 1e-4f);

    float h, s, v;
    RGBToHSV(Color(1, 0, 1e-4f), h, s, v);
    // The raw hue is -0.0001 / 6, just below 0, and must wrap to about 0.99998 instead of staying
    // negative.
    EXPECT_GE(h, 0.99f);
    EXPECT_LT(h, 1.0f);
}

TEST(MathRandom, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        // The draw from c stands on the right of |=, which does not short-circuit, so c advances
        // in step with a and b on each pass.
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);

    SeedGlobalRandom(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(GlobalRandom().Range(0, 1000));
    // Seeding again must restart the sequence from its first draw, whatever was drawn in between.
    SeedGlobalRandom(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(GlobalRandom().Range(0, 1000), first[i]);
}

TEST(MathRandom, RangesStayInBoundsAndCoverThem) {
    Random r(2024);
    int counts[5] = {};
    for (int i = 0; i < 50000; ++i) {
        int v = r.Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++counts[v];
    }
    // Each value is expected 50000 / 5 = 10000 times with a standard deviation near 89, so 500 is
    // a wide margin. The fixed seed makes the outcome repeatable.
    for (int n : counts) EXPECT_NEAR(n, 10000, 500);

    // An empty or reversed range returns its lower bound.
    EXPECT_EQ(r.Range(3, 3), 3);
    EXPECT_EQ(r.Range(3, 1), 3);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range does not fit in an int, so computing it as max - min in int
        // would overflow. The upper bound is excluded for ints, which is why -3 to -1 yields only
        // -3 and -2, while the float checks allow it.
        int wide = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        int neg = r.Range(-3, -1);
        EXPECT_TRUE(neg == -3 || neg == -2) << neg;
        float f = r.Range(2.0f, 4.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 4.0f);
        float u = r.Value();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
}

TEST(MathNoise, DeterministicSmoothAndInRange) {
    // The bounds start reversed so that the first sample replaces both or narrows them toward real
    // values.
    float lo = 1, hi = 0;
    for (int i = -200; i <= 200; ++i) {
        float x = i * 0.37f, y = i * -0.61f + 3.3f;
        float n = PerlinNoise(x, y);
        EXPECT_EQ(n, PerlinNoise(x, y));
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
        // A step of 0.001 may move the value by at most 0.005, which would expose a jump between
        // neighbouring cells.
        EXPECT_NEAR(PerlinNoise(x + 1e-3f, y), n, 5e-3f) << x << ", " << y;
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_LT(lo, 0.3f);  // it actually varies
    EXPECT_GT(hi, 0.7f);
    // Gradient noise vanishes at whole-number coordinates, and the mapping to 0..1 puts that zero
    // at 0.5.
    EXPECT_FLOAT_EQ(PerlinNoise(3, -7), 0.5f);
    EXPECT_FLOAT_EQ(PerlinNoise(0.25f, 0.75f), PerlinNoise(256.25f, -255.25f));  // period 256
}

TEST(MathMat4, InverseUndoesTheTransform) {
    const Mat4 poses[] = {
        Mat4::TRS({1, 2, 3}, Quat::Euler(30, 45, 60), {1, 1, 1}),
        Mat4::TRS({-5, 0.5f, 10}, Quat::Euler(-100, 200, 10), {2, 0.5f, 3}),
        Mat4::Perspective(60, 16 / 9.0f, 0.3f, 1000),
        Mat4::Ortho(-4, 6, -2, 3, 0.1f, 50),
    };
    for (const Mat4& m : poses) {
        // For square matrices a left inverse is also the right inverse, so one product is enough.
        Mat4 i = m.Inverse() * m;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) EXPECT_NEAR(i(row, col), row == col ? 1.0f : 0.0f, 1e-4f);
    }
    EXPECT_EQ(Mat4::Scale({1, 0, 1}).Inverse().m[0], 0.0f);  // singular: zeros, not garbage
}

TEST(MathMat4, TransformsFollowTheSpaceRules) {
    Quat rot = Quat::Euler(30, 45, 60);
    Vec3 pos{1, 2, 3};
    Mat4 trs = Mat4::TRS(pos, rot, {2, 3, 4});
    // Scale acts first, turning {1, 1, 1} into {2, 3, 4}; the rotation and then the translation
    // follow.
    ExpectVecNear(trs.TransformPoint({1, 1, 1}), pos + rot * Vec3{2, 3, 4}, 1e-5f, "TRS point");
    // A vector is a direction, so it takes scale and rotation but not the translation.
    ExpectVecNear(trs.TransformVector({0, 0, 1}), rot * Vec3{0, 0, 4}, 1e-5f, "TRS vector");
    EXPECT_EQ(trs.Data()[12], 1.0f);  // column-major: translation in the last column
    EXPECT_EQ(trs.Data()[13], 2.0f);
    EXPECT_EQ(trs.Data()[14], 3.0f);

    Mat4 view = Mat4::ViewFromPose(pos, rot);
    // The view matrix undoes the camera pose, so the camera's own position maps to the origin and
    // its axes become the coordinate axes.
    ExpectVecNear(view.TransformPoint(pos), {0, 0, 0}, 1e-5f, "camera at origin");
    ExpectVecNear(view.TransformPoint(pos + rot * Vec3::Forward() * 5), {0, 0, 5}, 1e-5f, "ahead is +z");
    ExpectVecNear(view.TransformPoint(pos + rot * Vec3::Right()), {1, 0, 0}, 1e-5f, "right is +x");
}

TEST(MathMat4, ProjectionsMapToGLClipSpace) {
    float n = 0.5f, f = 100;
    Mat4 p = Mat4::Perspective(90, 2, n, f);
    // fov 90: at depth d the view reaches d up and 2d sideways.
    ExpectVecNear(p.TransformPoint({0, 0, n}), {0, 0, -1}, 1e-5f, "near centre");
    // The height reached at depth n is n and the width is 2n, so after the divide by depth this
    // corner lands on 1 in both x and y.
    ExpectVecNear(p.TransformPoint({2 * n, n, n}), {1, 1, -1}, 1e-5f, "near top right");
    ExpectVecNear(p.TransformPoint({-2 * f, -f, f}), {-1, -1, 1}, 1e-4f, "far bottom left");
    EXPECT_GT((p * Vec4{0, 0, n, 1}).w, 0.0f);  // in front of the camera, not behind

    Mat4 o = Mat4::Ortho(-4, 6, -2, 3, 0.1f, 50);
    // The x range -4 to 6 has centre 1 and half width 5, so -4 maps to (-4 - 1) / 5 = -1 and 6
    // maps to 1; depth maps 0.1 to -1 and 50 to 1.
    ExpectVecNear(o.TransformPoint({-4, -2, 0.1f}), {-1, -1, -1}, 1e-5f, "ortho near corner");
    ExpectVecNear(o.TransformPoint({6, 3, 50}), {1, 1, 1}, 1e-5f, "ortho far corner");
}
