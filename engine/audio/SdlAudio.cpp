/*
 * Feeds mixed sound to an SDL output device through its queue. Open prepares the device, Pump asks
 * the world's AudioSystem for just enough frames to refill the queue, and Close undoes both. The
 * system's `silent` flag passes the job of advancing positions between Pump and the system itself.
 */
#include "engine/audio/SdlAudio.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

namespace {
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * sizeof(float);

AudioSystem& SystemOf(World& world) {
    if (auto* s = world.GetSystem<AudioSystem>()) return *s;
    auto s = std::make_shared<AudioSystem>();
    // Taken before the move, which empties the pointer; the world then keeps the system alive.
    AudioSystem& ref = *s;
    world.AddSystem(std::move(s));
    return ref;
}
}  // namespace

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(int sampleRate) {
    if (device) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("No sound: ") + SDL_GetError());
            return false;
        }
        // Remembered so that Close shuts down the audio subsystem only if Open started it.
        ownsSubsystem = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queued: SDL_QueueAudio from the main thread
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device) {
        Log::Warning(std::string("No sound: ") + SDL_GetError());
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem = false;
        return false;
    }
    // SDL may grant another frequency than requested, so mixing and queue sizes use the granted
    // one.
    rate = have.freq;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

int SdlAudioDevice::QueuedFrames() const {
    return device ? static_cast<int>(SDL_GetQueuedAudioSize(device) / kBytesPerFrame) : 0;
}

void SdlAudioDevice::Pump(World& world) {
    // Without a device the system stays silent and keeps advancing positions itself.
    if (!device) return;
    AudioSystem& system = SystemOf(world);
    system.silent = false;
    int target = rate * targetMs / 1000;
    // At 44100 Hz, 65 ms is 2866 frames; with 1000 still queued, 1866 are mixed.
    int frames = std::min(target - QueuedFrames(), rate * maxMs / 1000);
    if (frames <= 0) return;
    buffer.resize(static_cast<size_t>(frames) * kChannels);
    system.Mix(world, buffer.data(), frames, rate);
    if (SDL_QueueAudio(device, buffer.data(), static_cast<Uint32>(frames * kBytesPerFrame)) != 0)
        Log::Warning(std::string("Sound queue: ") + SDL_GetError());
}

// The destructor passes no world, so only an explicit call with one restores silent mode.
void SdlAudioDevice::Close(World* world) {
    if (world)
        if (auto* s = world->GetSystem<AudioSystem>()) s->silent = true;
    if (device) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem = false;
}

}  // namespace eng
