#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Resources.h"

namespace eng {

// Decoded sound: interleaved float samples.
class AudioClip : public Resource {
   public:
    static const char* ResourceTypeName() { return "AudioClip"; }
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    float Length() const { return channels > 0 && sampleRate > 0 ? float(samples.size()) / channels / sampleRate : 0; }
    // 8/16-bit PCM or 32-bit float WAV; null with `error` set otherwise.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& file, std::string* error);
};

// A playing sound on an object. State only; the audio backend mixes every playing source.
class AudioSource : public Component {
   public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0;  // 0: flat, 1: by distance to the listener
    float maxDistance = 60;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    bool IsPlaying() const { return playing && !paused; }
    double time = 0;  // playback position in seconds, advanced by the backend (or the silent one)

    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volume;
        double time;
    };
    std::vector<OneShot>& OneShots() { return oneShots; }
    // Plays on being enabled, so a source switched back on starts again.
    void OnEnable() override;
    void OnDisable() override;

    bool playing = false;
    bool paused = false;

   private:
    std::vector<OneShot> oneShots;
};

// The ears; its volume and pause are process-wide, as the game's settings use them.
class AudioListener : public Component {
   public:
    static float Volume();
    static void SetVolume(float v);
    static bool Paused();
    static void SetPaused(bool p);
};

// Mixing service: the SDL backend plays sound, the silent one only advances playback positions.
class AudioSystem : public System {
   public:
    // Mixes `frames` stereo frames at `sampleRate` from every playing source into `out` (interleaved),
    // through a limiter: a sum past full scale is turned down whole, not clipped.
    void Mix(World& world, float* out, int frames, int sampleRate);
    void AfterRoutines(float dt, float unscaledDt) override;
    bool silent = true;  // headless: positions advance with time, nothing is heard

    // The limiter's gain now (1: untouched) and how long it takes to come back up after a peak.
    float LimiterGain() const { return limiterGain; }
    static constexpr float kLimiterRelease = 0.15f;  // seconds

   private:
    void Limit(float* out, int frames, int sampleRate);
    float limiterGain = 1;
};

}  // namespace eng
