#pragma once
#include <cstdint>
#include <vector>

namespace eng {

class World;

// The sound card. Mixing happens on the main thread, once a frame, so no audio thread ever
// touches game state: Pump tops up SDL's queue to a little more than a frame's worth of sound.
//
//   eng::SdlAudioDevice audio;
//   audio.Open();            // false on a machine without sound: the game stays silent
//   each frame: audio.Pump(world);
//   at exit:    audio.Close(&world);
class SdlAudioDevice {
   public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output, stereo float. False (with the reason in the log) when there is none.
    bool Open(int sampleRate = 44100);
    // Mixes the world's playing sources until about `targetMs` of sound waits in the queue.
    // Adds an AudioSystem to the world if it has none, and takes it out of silent mode.
    void Pump(World& world);
    // Stops the device; `world`'s AudioSystem, if given, goes back to advancing silently.
    void Close(World* world = nullptr);

    bool IsOpen() const { return device != 0; }
    int SampleRate() const { return rate; }
    int QueuedFrames() const;

    // Queue depth kept by Pump: enough to ride over a slow frame, little enough not to lag.
    int targetMs = 65;
    // Never mix more than this in one Pump (after a stall the queue refills over a few frames).
    int maxMs = 120;

   private:
    uint32_t device = 0;
    int rate = 0;
    bool ownsSubsystem = false;
    std::vector<float> buffer;
};

}  // namespace eng
