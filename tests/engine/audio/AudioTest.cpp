/*
 * Checks sound loading, mixing and playback through three routes: WAV bytes built in memory and
 * parsed from a temporary folder, generated clips mixed by hand into a float buffer, and a world
 * pumped into an SDL device. The mixing tests use clips at the output rate, so each expected
 * sample can be worked out by arithmetic on frame numbers. Positions advance through a mix call,
 * through the world's step while its audio system is silent, or through device pumps once a device
 * has taken over. Listener volume and pause are static state, so the fixture resets them before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Appends the low byte first, as WAV needs whatever the host's byte order: 0x1234 becomes 0x34,
// 0x12. Signed samples are cast to uint16_t by the caller, which keeps their bit pattern.
void Put16(std::string& b, uint16_t v) {
    b.push_back(char(v & 0xff));
    b.push_back(char(v >> 8));
}
void Put32(std::string& b, uint32_t v) {
    Put16(b, uint16_t(v & 0xffff));
    Put16(b, uint16_t(v >> 16));
}

// A WAV file image: RIFF header, an optional extra chunk before "fmt " and the data.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data, bool extraChunk = false) {
    std::string fmt;
    Put16(fmt, uint16_t(format));
    Put16(fmt, uint16_t(channels));
    Put32(fmt, uint32_t(rate));
    // Bytes per second, then bytes per frame on the next line. For 44100 Hz stereo at 16 bits
    // these are 176400 and 4.
    Put32(fmt, uint32_t(rate * channels * bits / 8));
    Put16(fmt, uint16_t(channels * bits / 8));
    Put16(fmt, uint16_t(bits));
    std::string body = "WAVE";
    // The length 8 is given explicitly because the literal holds zero bytes that would otherwise
    // end it. It covers a chunk size of 3, the three bytes "abc" and one pad byte not counted in
    // that size, so a reader that forgets the padding looks for "fmt " one byte early.
    if (extraChunk) body += std::string("LIST") + std::string("\3\0\0\0abc\0", 8);  // odd size: padded
    body += "fmt ";
    Put32(body, uint32_t(fmt.size()));
    body += fmt + "data";
    Put32(body, uint32_t(data.size()));
    body += data;
    std::string file = "RIFF";
    // The RIFF size counts all that follows this field, including the "WAVE" tag, so the body has
    // to be complete before it is written.
    Put32(file, uint32_t(body.size()));
    return file + body;
}

// A scratch folder that lives as long as the object. The process id keeps parallel test runs
// apart, but two live objects in one process would share the folder, and the first to be destroyed
// would delete it for both.
class TempDir {
   public:
    TempDir() {
        path = fs::temp_directory_path() / ("carshop_audio_" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        auto p = path / name;
        // The stream is a temporary, destroyed at the end of this statement, so the bytes are
        // flushed and the file is closed before the caller gets the path to load.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path path;
};

TEST(AudioClipTest, ReadsPcmAndFloatWav) {
    TempDir dir;
    std::string pcm16;
    // Signed 16-bit samples are expected back divided by 32768: 16384 gives 0.5 and -32768 gives
    // exactly -1, while 32767 stays just below 1.
    for (int16_t v : {int16_t(0), int16_t(16384), int16_t(-32768), int16_t(32767)}) Put16(pcm16, uint16_t(v));
    // Unsigned 8-bit samples are centred on 128: 192 gives (192 - 128) / 128 = 0.5, 0 gives -1 and
    // 255 gives 127/128.
    std::string pcm8 = {char(128), char(192), char(0), char(255)};
    std::string f32(8, '\0');
    float fv[2] = {0.25f, -0.75f};
    std::memcpy(f32.data(), fv, 8);

    struct Case {
        const char* name;
        std::string bytes;
        int channels, rate;
        std::vector<float> samples;
    } cases[] = {
        {"s16.wav", Wav(1, 1, 22050, 16, pcm16), 1, 22050, {0, 0.5f, -1, 32767 / 32768.f}},
        {"s16_stereo_chunks.wav", Wav(1, 2, 44100, 16, pcm16, true), 2, 44100, {0, 0.5f, -1, 32767 / 32768.f}},
        {"u8.wav", Wav(1, 1, 8000, 8, pcm8), 1, 8000, {0, 0.5f, -1, 127 / 128.f}},
        {"f32.wav", Wav(3, 1, 11025, 32, f32), 1, 11025, {0.25f, -0.75f}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = AudioClip::LoadWav(dir.Write(c.name, c.bytes), &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->sampleRate, c.rate);
        ASSERT_EQ(clip->samples.size(), c.samples.size());
        for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_FLOAT_EQ(clip->samples[i], c.samples[i]) << i;
        // Length counts frames, not samples: the stereo case has 4 samples, so 2 frames, and lasts
        // 2 / 44100 seconds.
        EXPECT_FLOAT_EQ(clip->Length(), float(c.samples.size()) / c.channels / c.rate);
    }
}

// Each failure must return no clip and put both the file's path and a recognisable reason into the
// error text. The 36-byte cut in the "no_data" case ends right after the 16-byte format block,
// just before the "data" tag.
TEST(AudioClipTest, BrokenFilesGiveAReasonNamingTheFile) {
    TempDir dir;
    std::string pcm16(8, '\0');
    std::string full = Wav(1, 1, 22050, 16, pcm16);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty.wav", "", "not a WAV file"},
        {"text.wav", "this is not a sound at all", "not a WAV file"},
        {"no_data.wav", full.substr(0, 36), "no readable sound data"},
        {"s24.wav", Wav(1, 1, 22050, 24, std::string(6, '\0')), "only 8/16-bit"},
        {"five_channels.wav", Wav(1, 5, 22050, 16, pcm16), "no readable sound data"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::string file = dir.Write(c.name, c.bytes);
        EXPECT_FALSE(AudioClip::LoadWav(file, &error));
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(AudioClip::LoadWav((dir.path / "missing.wav").string(), &error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos);

    // A data chunk that claims more than the file holds is read as far as it goes.
    auto clip = AudioClip::LoadWav(dir.Write("short.wav", full.substr(0, full.size() - 4)), &error);
    ASSERT_TRUE(clip);
    // The header still promises 8 bytes but 4 remain, which makes two 16-bit samples.
    EXPECT_EQ(clip->samples.size(), 2u);
}

// A mono clip whose sample i is `fn(i)`, at the mixer's rate so one sample is one output frame.
constexpr int kRate = 1000;
template <class Fn>
std::shared_ptr<AudioClip> Clip(int n, Fn fn) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = kRate;
    c->channels = 1;
    for (int i = 0; i < n; ++i) c->samples.push_back(fn(i));
    return c;
}
// Sample i is i / n, so an output value tells which clip position was read: 0.3 from a ramp of 100
// means sample 30. The last sample is (n - 1) / n, never 1.
std::shared_ptr<AudioClip> Ramp(int n) {
    return Clip(n, [n](int i) { return float(i) / n; });
}

class MixerTest : public ::testing::Test {
   protected:
    void SetUp() override {
        AudioListener::SetVolume(1);
        AudioListener::SetPaused(false);
    }
    // Resetting here as well keeps a changed volume or pause from leaking into tests outside this
    // fixture.
    void TearDown() override { SetUp(); }
    AudioSource* Source(std::shared_ptr<AudioClip> clip) {
        auto* s = world.CreateObject("Source")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // Left channel of `frames` mixed frames; the right channel must match it for mono clips.
    std::vector<float> Mix(int frames) {
        // Filled with a value no mix here can produce, so a mixer that adds to the buffer or
        // leaves frames untouched shows up, even where silence is expected.
        std::vector<float> out(frames * 2, 99.0f);
        system.Mix(world, out.data(), frames, kRate);
        std::vector<float> left;
        for (int f = 0; f < frames; ++f) {
            EXPECT_FLOAT_EQ(out[2 * f], out[2 * f + 1]);
            left.push_back(out[2 * f]);
        }
        return left;
    }
    World world;
    // Not added to the world, so in tests using Mix the sources move by the frames asked for. It
    // also carries the limiter's gain from one Mix to the next.
    AudioSystem system;
};

// The source volume scales both its clip and its one-shots, and the listener scales the sum. Fifth
// case: the clip gives 0.5 * 0.5 = 0.25 and the shot 0.5 * 0.5 * 0.5 = 0.125, together 0.375.
TEST_F(MixerTest, VolumesOfSourceOneShotAndListenerMultiply) {
    auto half = Clip(100, [](int) { return 0.5f; });
    struct Case {
        float sourceVolume, listenerVolume, shotScale;
        bool mute;
        float expected;
    } cases[] = {
        {1, 1, 0, false, 0.5f},     {0.5f, 1, 0, false, 0.25f},     {1, 0.5f, 0, false, 0.25f},
        {1, 1, 0.5f, false, 0.75f}, {0.5f, 1, 0.5f, false, 0.375f}, {1, 1, 1, true, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceVolume << " " << c.listenerVolume << " " << c.shotScale);
        auto* s = Source(half);
        s->volume = c.sourceVolume;
        s->mute = c.mute;
        s->Play();
        if (c.shotScale > 0) s->PlayOneShot(half, c.shotScale);
        AudioListener::SetVolume(c.listenerVolume);
        auto out = Mix(10);
        EXPECT_NEAR(out[5], c.expected, 1e-6);
        // Muted sources keep playing unheard.
        EXPECT_NEAR(s->time, 10.0 / kRate, 1e-9);
        world.Destroy(s->OwnerObject());
        // The old source has to be gone before the next case is mixed, or its output would add to
        // the expected value. A zero step lets no time pass.
        world.Step(0);
    }
}

TEST_F(MixerTest, ASumPastFullScaleIsTurnedDownWholeAndComesBackUp) {
    // Three crashes at once: each alone is within range, together up to 2.4 times full scale.
    auto crash = Clip(400, [](int i) { return i % 2 ? 0.8f : 0.4f; });
    std::vector<AudioSource*> loud;
    for (int k = 0; k < 3; ++k) {
        loud.push_back(Source(crash));
        loud.back()->Play();
    }
    auto out = Mix(200);
    for (int f = 0; f < 200; ++f) ASSERT_LE(std::fabs(out[f]), 1.0f) << f;
    // Turned down, not clipped: loud and louder samples keep their ratio, and the peaks are at full scale.
    for (int f = 0; f + 1 < 200; f += 2) ASSERT_NEAR(out[f + 1], 2 * out[f], 1e-5) << f;
    // The peak of 3 * 0.8 = 2.4 needs a gain of about 0.417, which turns the 1.2 of even frames
    // into 0.5. The gain must already apply at frame 0, or the first pair would break the 1:2
    // ratio.
    EXPECT_NEAR(out[1], 1.0f, 1e-5);
    EXPECT_LT(system.LimiterGain(), 0.5f);
    // Once they end a quiet sound comes back to its own level within the release time.
    for (auto* s : loud) world.Destroy(s->OwnerObject());
    world.Step(0);
    auto quiet = Source(Clip(2000, [](int) { return 0.3f; }));
    quiet->Play();
    out = Mix(1000);
    // An upper bound of 0.18 means the gain is still under 0.6 on the first frame. 1000 frames are
    // one second at kRate, by which time it must be back near 1.
    EXPECT_LT(out[0], 0.3f * 0.6f) << "the gain does not jump back at once";
    EXPECT_NEAR(out[999], 0.3f, 1e-3) << "the limiter let go";
    EXPECT_NEAR(system.LimiterGain(), 1.0f, 1e-3);
}

TEST_F(MixerTest, PitchReadsTheClipFasterOrSlower) {
    auto ramp = Ramp(100);
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(pitch);
        auto* s = Source(ramp);
        s->pitch = pitch;
        s->Play();
        auto out = Mix(20);
        // At pitch 0.5 odd frames fall between two samples: frame 5 reads position 2.5 and must
        // give 0.025, so the mixer has to interpolate.
        for (int f = 0; f < 20; ++f) EXPECT_NEAR(out[f], pitch * f / 100, 1e-5) << f;
        EXPECT_NEAR(s->time, pitch * 20 / kRate, 1e-9);
        world.Destroy(s->OwnerObject());
        world.Step(0);
    }
}

TEST_F(MixerTest, LoopWrapsAndAnEndedClipStopsItsSource) {
    auto ramp = Ramp(100);
    auto* looped = Source(ramp);
    looped->loop = true;
    looped->Play();
    auto out = Mix(250);
    EXPECT_NEAR(out[99], 0.99f, 1e-5);
    EXPECT_NEAR(out[100], 0.0f, 1e-4);
    // 250 frames over a 100-sample clip are two full rounds and 50 samples, so the last frame
    // reads sample 49 and the position ends at 0.05 seconds.
    EXPECT_NEAR(out[249], 0.49f, 1e-5);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_NEAR(looped->time, 0.05, 1e-9);

    looped->loop = false;
    // Play starts again from the beginning although the source was halfway through, which is why
    // frame 99 is sample 99 again. After the end the rest of the buffer is exact silence and the
    // position returns to 0.
    looped->Play();
    out = Mix(250);
    EXPECT_NEAR(out[99], 0.99f, 1e-5);
    for (int f = 100; f < 250; ++f) ASSERT_EQ(out[f], 0.0f) << f;
    EXPECT_FALSE(looped->IsPlaying());
    EXPECT_EQ(looped->time, 0);
}

TEST_F(MixerTest, OneShotsPlayOnceBesideTheClipAndAreDropped) {
    // One-shots need no clip on the source itself.
    auto* s = Source(nullptr);
    auto ramp = Ramp(50);
    s->PlayOneShot(ramp, 0.5f);
    s->PlayOneShot(ramp, 0.25f);
    auto out = Mix(40);
    // Both shots read sample 30 of 50, which is 0.6, and their scales add up to 0.75.
    EXPECT_NEAR(out[30], 0.75f * 0.6f, 1e-5);
    EXPECT_EQ(s->OneShots().size(), 2u);
    out = Mix(40);
    // The second mix continues at sample 40, so frame 5 is sample 45, or 0.9. The ramps run out at
    // frame 10, and finished shots are dropped during the mix.
    EXPECT_NEAR(out[5], 0.75f * 0.9f, 1e-5);
    EXPECT_EQ(out[10], 0.0f);
    EXPECT_TRUE(s->OneShots().empty());
}

TEST_F(MixerTest, PausesHoldPositionsAndSilence) {
    auto ramp = Ramp(100);
    auto* s = Source(ramp);
    s->loop = true;
    s->Play();
    Mix(10);
    AudioListener::SetPaused(true);
    auto out = Mix(10);
    for (float v : out) EXPECT_EQ(v, 0.0f);
    EXPECT_NEAR(s->time, 0.01, 1e-9);
    AudioListener::SetPaused(false);

    s->Pause();
    // A shot added to a paused source waits with it instead of playing over the pause.
    s->PlayOneShot(ramp, 1);
    out = Mix(10);
    for (float v : out) EXPECT_EQ(v, 0.0f);
    EXPECT_NEAR(s->time, 0.01, 1e-9);
    s->UnPause();
    out = Mix(1);
    // The clip resumes at sample 10, giving 0.1, and the shot starts at its sample 0, giving 0.
    // Had the shot moved on during the pause, it would add another 0.1.
    EXPECT_NEAR(out[0], 0.1f + 0.0f, 1e-5);
}

TEST_F(MixerTest, LoudMixesStayWithinFullScale) {
    auto full = Clip(10, [](int) { return 0.9f; });
    for (int i = 0; i < 3; ++i) Source(full)->Play();
    auto out = Mix(5);
    // Three times 0.9 is 2.7, which the limiter must bring down to exactly full scale.
    EXPECT_EQ(out[2], 1.0f);
}

TEST_F(MixerTest, SilentModeAdvancesPositionsWithRealTime) {
    // This system joins the world, unlike the fixture's own, so the world's steps drive it. The
    // shared pointer keeps sys valid throughout the test.
    auto owned = std::make_shared<AudioSystem>();
    AudioSystem* sys = owned.get();
    world.AddSystem(owned);
    ASSERT_TRUE(sys->silent);
    auto* s = Source(Ramp(1000));  // one second
    s->pitch = 2;
    s->Play();
    s->PlayOneShot(Ramp(100), 1);
    world.Step(0.1f);
    // A step of 0.1 seconds at pitch 2 covers 0.2 seconds of clip, and is long enough for the
    // 0.1-second shot to finish.
    EXPECT_NEAR(s->time, 0.2, 1e-4);
    EXPECT_TRUE(s->OneShots().empty());
    world.Clock().timeScale = 0;  // real time: a paused game's sounds still end
    // 30 frames of 0.02 seconds are 0.6 real seconds, or 1.2 seconds of clip at pitch 2. From 0.2
    // that passes the one-second end, though scaled game time stands still.
    world.RunFrames(30, 0.02f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(ShippedSoundsTest, LoadAsSmallMonoClipsAndLoopWithoutASeam) {
    World world;
    LogCapture capture;
    struct Case {
        const char* path;
        bool loop;
        float minSeconds, maxSeconds;
    } cases[] = {
        {"Audios/GeneralClick", false, 0.01f, 0.2f}, {"Audios/CoinPickup", false, 0.1f, 1},
        {"Audios/GearShift", false, 0.1f, 1},        {"Audios/CrashThud", false, 0.3f, 2},
        {"Audios/NitroWhoosh", false, 0.5f, 3},      {"Audios/TyreScreech", true, 0.5f, 3},
        {"Audios/Engine/EngineLow", true, 0.5f, 2},  {"Audios/Engine/EngineMid", true, 0.5f, 2},
        {"Audios/Engine/EngineHigh", true, 0.5f, 2}, {"Audios/Music/GarageLoop", true, 20, 30},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = LoadResource<AudioClip>(c.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleRate, 22050);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        float peak = 0, biggestStep = 0;
        const auto& v = clip->samples;
        for (size_t i = 0; i < v.size(); ++i) {
            peak = std::max(peak, std::abs(v[i]));
            // The first sample has no predecessor, so steps are measured from the second on. The
            // largest one inside the clip is the limit for the seam of a loop.
            if (i) biggestStep = std::max(biggestStep, std::abs(v[i] - v[i - 1]));
        }
        EXPECT_GT(peak, 0.5f);  // not silent, not buried
        EXPECT_LT(peak, 0.999f);
        // Played in a loop, the step from the last sample to the first is one like any other.
        // One-shots die away instead of stopping with a click.
        if (c.loop) {
            EXPECT_LE(std::abs(v.front() - v.back()), biggestStep);
        } else {
            EXPECT_LT(std::abs(v.back()), 0.02f);
        }
    }
    EXPECT_TRUE(capture.Errors().empty());
}

TEST(SdlAudioDeviceTest, KeepsTheQueueToppedUpAndMixesTheWorld) {
    // The dummy driver stands in for a sound card on machines without one.
    if (!std::getenv("SDL_AUDIODRIVER")) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture capture;
    SdlAudioDevice device;
    if (!device.Open(22050))
        GTEST_SKIP() << "no audio device: " << (capture.Lines().empty() ? "" : capture.Lines().back());
    World world;
    auto* s = world.CreateObject("Engine")->AddComponent<AudioSource>();
    s->clip = Ramp(10000);  // ten seconds: no wrap while the test runs
    s->loop = true;
    s->Play();

    // The first pump also provides the world's audio system and takes it out of silent mode.
    device.Pump(world);
    auto* sys = world.GetSystem<AudioSystem>();
    ASSERT_TRUE(sys);
    EXPECT_FALSE(sys->silent);
    // Asked of the device instead of assuming the requested 22050, because the queue target is
    // counted in its frames. At 22050 Hz, a targetMs of 100 would mean 2205 frames.
    int rate = device.SampleRate();
    int target = rate * device.targetMs / 1000;
    EXPECT_LE(device.QueuedFrames(), target);
    // The first pump fills the whole queue: that much of the clip has been mixed.
    EXPECT_NEAR(s->time, double(target) / rate, 1e-6);

    // The world no longer moves sounds on its own clock while the device plays them.
    double mixed = s->time;
    world.Step(0.5f);
    // Exact equality is intended: a step that moved the sound too would make it run ahead of what
    // the device was given.
    EXPECT_EQ(s->time, mixed);

    // As the device drains the queue, pumps refill it: over a while, what was mixed follows the clock.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        device.Pump(world);
        EXPECT_LE(device.QueuedFrames(), target);
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The sleeps add up to at least 0.2 seconds, so a queue that is never refilled fails despite
    // the tolerance of 0.1. The tolerance leaves room for uneven sleeps and for the device
    // draining in blocks.
    EXPECT_NEAR(s->time - mixed, elapsed, 0.1);

    // Close gets the world so that its audio system can go back to silent mode, where steps move
    // the sounds again.
    device.Close(&world);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(sys->silent);
    EXPECT_TRUE(capture.Errors().empty());
}

}  // namespace
