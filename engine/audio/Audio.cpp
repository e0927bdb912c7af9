#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

using namespace eng;

CARSHOP_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

CARSHOP_COMPONENT(AudioListener) {}

namespace eng {

namespace {
// The constant exists so that its initializer runs during static initialization and registers the
// loader without an explicit call.
[[maybe_unused]] const bool registered = [] {
    Resources::RegisterType(
        "AudioClip", {".wav"},
        [](Resources&, const std::string& file, const std::string&, std::string* error) -> std::shared_ptr<Resource> {
            return AudioClip::LoadWav(file, error);
        });
    return true;
}();

float gVolume = 1;
bool gPaused = false;

// The top byte is widened before its shift, since 128 or more shifted by 24 would not fit an int.
// The bytes 44 AC 00 00 (hex) give 68 + 172 * 256 = 44100.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the size check below turns into an
    // error.
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        if (error) *error = file + ": " + why;
        return nullptr;
    };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
        return fail("not a WAV file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t pos = 12; pos + 8 <= d.size();) {
        uint32_t size = U32(&d[pos + 4]);
        const uint8_t* body = &d[pos + 8];
        // Bytes really left after the chunk header; in a file that was cut short this is less than
        // the size the chunk claims.
        size_t avail = d.size() - pos - 8;
        if (!std::memcmp(&d[pos], "fmt ", 4) && size >= 16 && avail >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            // Extensible headers (written by some tools even for plain PCM) carry the real format code.
            if (format == 0xFFFE && size >= 40 && avail >= 40) format = U16(body + 24);
        } else if (!std::memcmp(&d[pos], "data", 4)) {
            data = body;
            // A shortened data chunk still yields the sound that is there.
            dataSize = std::min<size_t>(size, avail);
        }
        pos += 8 + size + (size & 1);
    }
    // Decoding waits until the chunks have been walked, because the sample layout must be known
    // before the data can be read.
    if (!data || channels < 1 || channels > 2 || rate <= 0) return fail("no readable sound data");
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = channels;
    if (format == 1 && bits == 16) {
        // Signed 16-bit values map to -1 up to just under 1: -32768 gives -1 and 16384 gives 0.5.
        // An odd last byte is dropped.
        for (size_t i = 0; i + 1 < dataSize; i += 2) clip->samples.push_back(int16_t(U16(data + i)) / 32768.0f);
    } else if (format == 1 && bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128, so 0 gives -1 and 192 gives 0.5.
        for (size_t i = 0; i < dataSize; ++i) clip->samples.push_back((data[i] - 128) / 128.0f);
    } else if (format == 3 && bits == 32) {
        for (size_t i = 0; i + 3 < dataSize; i += 4) {
            float f;
            // Copied bytewise because the chunk may start at an address not aligned for a float.
            std::memcpy(&f, data + i, 4);
            clip->samples.push_back(f);
        }
    } else {
        return fail("only 8/16-bit PCM and 32-bit float WAV are read");
    }
    return clip;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}
// One-shots are dropped here, so they do not resume when the source is enabled again. The position
// is left alone because Play resets it.
void AudioSource::OnDisable() {
    playing = false;
    oneShots.clear();
}
// Restarts from the beginning even when already playing; without a clip the source ends up not
// playing.
void AudioSource::Play() {
    playing = clip != nullptr;
    paused = false;
    time = 0;
}
void AudioSource::Stop() {
    playing = false;
    paused = false;
    time = 0;
}
// Leaves `playing` and `time` untouched, so UnPause carries on from the same position.
void AudioSource::Pause() { paused = true; }
void AudioSource::UnPause() { paused = false; }
// Each call adds its own entry with its own position, so shots overlap one another and the main
// clip. The entry shares ownership of the clip, which keeps it alive until the shot is dropped.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float v) {
    if (c) oneShots.push_back({std::move(c), v, 0});
}

float AudioListener::Volume() { return gVolume; }
void AudioListener::SetVolume(float v) { gVolume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::Paused() { return gPaused; }
void AudioListener::SetPaused(bool p) { gPaused = p; }

namespace {
// Positions add up a step per frame, so they drift by far less than this; a clip ends within it.
constexpr double kEndSlack = 1e-9;

// Seconds of clip a source moves through per second of output: pitch, never backwards.
double Rate(const AudioSource& s) { return std::max(0.0, double(s.pitch)); }

// Clip sample at `t` seconds, linearly interpolated; a looping clip's last sample blends into its first.
float SampleAt(const AudioClip& c, double t, int ch, bool wrap) {
    size_t n = c.samples.size() / c.channels;
    if (n == 0 || t < 0) return 0.0f;
    double pos = t * c.sampleRate;
    // With 4 frames and pos 3.25, i is 3 and j is 0 when wrapping or 3 when not, and the blend is
    // 0.25. The modulo keeps i in range if rounding carries pos to the end.
    size_t i = static_cast<size_t>(pos) % n, j = i + 1;
    if (j >= n) j = wrap ? 0 : n - 1;
    float f = static_cast<float>(pos - std::floor(pos));
    // A mono clip answers for both output channels with its only one.
    int k = std::min(ch, c.channels - 1);
    return c.samples[i * c.channels + k] * (1 - f) + c.samples[j * c.channels + k] * f;
}

// In double: the float Length() is off by more than the slack for most clip sizes.
double Seconds(const AudioClip& c) {
    // A clip with no usable layout counts as 0 seconds long, which callers treat as already
    // finished.
    return c.channels > 0 && c.sampleRate > 0 ? double(c.samples.size() / c.channels) / c.sampleRate : 0.0;
}

// Needs len > 0. The overshoot is kept, so 2.3 in a 1 second clip becomes 0.3; a remainder within
// the slack of the end becomes 0, or the next check would see the clip as ended again.
double Wrap(double t, double len) {
    t = std::fmod(t, len);
    return t >= len - kEndSlack ? 0.0 : t;
}

void DropFinishedShots(AudioSource& s) {
    auto& shots = s.OneShots();
    auto done = [](auto& o) { return !o.clip || o.time >= Seconds(*o.clip) - kEndSlack; };
    shots.erase(std::remove_if(shots.begin(), shots.end(), done), shots.end());
}
}  // namespace

void AudioSystem::AfterRoutines(float, float unscaledDt) {
    // Once a device is pumped, Mix advances the positions; moving them here too would play
    // everything at double speed.
    if (!silent || gPaused) return;
    // Without a device, playback positions still move so sounds end and loops wrap.
    World* w = World::CurrentPtr();
    if (!w) return;
    for (AudioSource* s : w->FindComponents<AudioSource>()) {
        if (s->paused) continue;
        double step = unscaledDt * Rate(*s);
        if (s->playing && s->clip) {
            s->time += step;
            double len = Seconds(*s->clip);
            if (s->time >= len - kEndSlack) {
                // The length test keeps fmod away from zero: its NaN result would never compare as
                // ended.
                if (s->loop && len > 0)
                    s->time = Wrap(s->time, len);
                else
                    s->Stop();
            }
        }
        // Shots advance even when the main clip is stopped, at the source's pitch.
        for (auto& o : s->OneShots()) o.time += step;
        DropFinishedShots(*s);
    }
}

void AudioSystem::Mix(World& world, float* out, int frames, int rate) {
    std::fill(out, out + frames * 2, 0.0f);
    if (gPaused || rate <= 0) return;
    Object* listener = nullptr;
    if (auto l = world.FindComponent<AudioListener>()) listener = l->OwnerObject();
    for (AudioSource* s : world.FindComponents<AudioSource>()) {
        if (s->paused) continue;  // a paused source holds its one-shots too
        // A muted or silent source keeps playing unheard, so its clip still ends on time.
        float gain = s->mute ? 0.0f : s->volume * gVolume;
        if (listener && s->spatialBlend > 0) {
            float d = Distance(listener->Position(), s->GetObject().Position());
            float fall = std::clamp(1 - d / std::max(1.0f, s->maxDistance), 0.0f, 1.0f);
            gain *= Lerp(1.0f, fall, s->spatialBlend);
        }
        double step = Rate(*s) / rate;
        if (s->playing && s->clip) {
            const AudioClip& c = *s->clip;
            double len = Seconds(c);
            for (int f = 0; f < frames; ++f) {
                if (s->time >= len - kEndSlack) {
                    if (!s->loop || len <= 0) {
                        s->Stop();
                        break;
                    }
                    s->time = Wrap(s->time, len);
                }
                if (gain > 0) {
                    out[2 * f] += SampleAt(c, s->time, 0, s->loop) * gain;
                    out[2 * f + 1] += SampleAt(c, s->time, 1, s->loop) * gain;
                }
                s->time += step;
            }
        }
        // One-shots take the source's volume, pitch and distance, scaled by their own volume.
        for (auto& o : s->OneShots()) {
            if (!o.clip) continue;
            const AudioClip& c = *o.clip;
            double len = Seconds(c);
            float g = gain * o.volume;
            for (int f = 0; f < frames && o.time < len - kEndSlack; ++f) {
                if (g > 0) {
                    out[2 * f] += SampleAt(c, o.time, 0, false) * g;
                    out[2 * f + 1] += SampleAt(c, o.time, 1, false) * g;
                }
                o.time += step;
            }
        }
        DropFinishedShots(*s);
    }
    Limit(out, frames, rate);
}

// Several crashes at once sum far past full scale. The block's own peak sets a ceiling on its gain
// before any of it is written (so no sample goes over and the waveform keeps its shape), and the
// gain comes back up smoothly over the release time once the peaks are gone.
void AudioSystem::Limit(float* out, int frames, int rate) {
    float peak = 0;
    for (int i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(out[i]));
    const float cap = peak > 1 ? 1 / peak : 1;
    const float rise = 1 - std::exp(-1 / (kLimiterRelease * static_cast<float>(rate)));
    float g = std::min(limiterGain, cap);
    for (int f = 0; f < frames; ++f) {
        g = std::min(cap, g + (1 - g) * rise);
        if (g < 1) {
            out[2 * f] *= g;
            out[2 * f + 1] *= g;
        }
    }
    limiterGain = g;
    // A broken clip (NaN, infinities) must still not reach the device.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::isfinite(out[i]) ? std::clamp(out[i], -1.0f, 1.0f) : 0.0f;
}

}  // namespace eng
