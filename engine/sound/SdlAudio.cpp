// The device backend: SDL_mixer, one mixer channel per voice.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"
#include "engine/sound/Audio.h"
#include "engine/sound/SoundFile.h"

namespace eng {

namespace {

// Set and cleared by SdlAudio's constructor and destructor, so openDevice() can refuse a second
// device while SDL_mixer's global state is in use.
bool g_deviceOpen = false;

class SdlAudio final : public Audio {
public:
    SdlAudio(int effects, int music, bool ownsSubsystem) : Audio(effects, music), ownsSubsystem_(ownsSubsystem) {
        g_deviceOpen = true;
        Mix_AllocateChannels(effects + music);
        // Reserves the first channels, the same ones Audio treats as music voices, from
        // SDL_mixer's own choice of a free channel.
        Mix_ReserveChannels(music);
        for (int v = 0; v < effects + music; ++v) Mix_Volume(v, MIX_MAX_VOLUME);
    }

    // The order matters: channels are halted before the chunks they read are freed, and the chunks
    // are freed before the mixer closes. The audio subsystem is shut down only if openDevice()
    // started it.
    ~SdlAudio() override {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceOpen = false;
    }

    bool silent() const override { return false; }

protected:
    bool loadSound(int id, const std::string& path) override {
        SDL_RWops* rw = openSoundFile(path);
        Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
        // The 0 passed to Mix_LoadWAV_RW leaves the stream open, so it is closed here whether or
        // not decoding worked.
        if (rw) SDL_RWclose(rw);
        if (static_cast<std::size_t>(id) >= chunks_.size()) chunks_.resize(static_cast<std::size_t>(id) + 1, nullptr);
        // A failed load stores null, which keeps ids and slots in step.
        chunks_[static_cast<std::size_t>(id)] = c;
        if (!c) log::debug("sound '{}': {}", path, Mix_GetError());
        return c != nullptr;
    }

    bool startVoice(int voice, int id, float volume, float pan, int loops) override {
        Mix_Chunk* c = chunks_[static_cast<std::size_t>(id)];
        if (!c) return false;
        // Volume and panning are set before the channel starts, so the first samples already have
        // them. Volume 0.5 becomes 64 of 128.
        Mix_Volume(voice, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
        // Pan as a sound transform does it: the far side fades, the near side stays full.
        const auto left = static_cast<Uint8>(std::lround(pan > 0 ? 255.0 * (1.0 - pan) : 255.0));
        // Pan 0.5 gives left 128 and right 255; pan -1 gives left 255 and right 0.
        const auto right = static_cast<Uint8>(std::lround(pan < 0 ? 255.0 * (1.0 + pan) : 255.0));
        Mix_SetPanning(voice, left, right);
        if (Mix_PlayChannel(voice, c, loops) < 0) {
            log::debug("voice {}: {}", voice, Mix_GetError());
            return false;
        }
        return true;
    }

    void stopVoice(int voice) override { Mix_HaltChannel(voice); }

    bool voiceBusy(int voice) const override { return Mix_Playing(voice) != 0; }

private:
    bool ownsSubsystem_;
    std::vector<Mix_Chunk*> chunks_;
};

}  // namespace

std::shared_ptr<Audio> Audio::openDevice(int effectVoices, int musicVoices) {
    auto silentOne = [&](const std::string& why) {
        log::warn("sound is off: {}", why);
        auto a = makeSilent(effectVoices, musicVoices);
        a->setRecording(false);
        return a;
    };
    if (g_deviceOpen) return silentOne("the sound device is open already");
    bool ownsSubsystem = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silentOne(SDL_GetError());
        ownsSubsystem = true;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the shutdown calls below, which may overwrite SDL's error text.
        const std::string why = Mix_GetError();
        Mix_Quit();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silentOne(why);
    }
    // The same lower limits as in Audio's constructor, repeated because SdlAudio allocates its
    // channels from the counts it is given.
    effectVoices = std::max(1, effectVoices);
    musicVoices = std::max(0, musicVoices);
    log::info("sound device open ({} effect voices, {} music voices)", effectVoices, musicVoices);
    return std::make_shared<SdlAudio>(effectVoices, musicVoices, ownsSubsystem);
}

}  // namespace eng
