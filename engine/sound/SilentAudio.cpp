// The silent backend: no device, every play recorded; voices stay busy for the sound's length
// so that running out of voices behaves as on the device.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "engine/sound/Audio.h"
#include "engine/sound/SoundFile.h"

namespace eng {

namespace {

// Seconds. Also kept for a WAV whose header gives no usable frame size or rate.
constexpr double kUnknownLength = 1.0;

// Keeps no playback state but an end time per voice: -1 is idle, infinity is an endless loop, and
// a voice is busy while its end time lies after now(). Voices therefore free themselves as the
// clock moves, with no update call.
class SilentAudio final : public Audio {
public:
    SilentAudio(int effects, int music, std::function<double()> clock)
        : Audio(effects, music),
          clock_(std::move(clock)),
          busyUntil_(static_cast<std::size_t>(effectVoices() + musicVoices()), -1.0) {}

    bool silent() const override { return true; }

protected:
    bool loadSound(int id, const std::string& path) override {
        std::error_code ec;
        // The error_code overload reports a path that cannot be examined as false instead of
        // throwing.
        if (!std::filesystem::is_regular_file(path, ec)) return false;
        double length = kUnknownLength;
        std::string ext = std::filesystem::path(path).extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".wav") {
            SDL_AudioSpec spec;
            Uint8* buf = nullptr;
            Uint32 len = 0;
            // The file is closed here: SDL leaks it when the header is broken and it owns it.
            SDL_RWops* rw = openSoundFile(path);
            if (!rw) return false;
            const bool ok = SDL_LoadWAV_RW(rw, 0, &spec, &buf, &len) != nullptr;
            SDL_RWclose(rw);
            if (!ok) return false;  // broken file
            const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
            // Bytes to seconds: 176400 bytes of 16-bit stereo at 44100 Hz have 4-byte frames, so
            // 176400 / 4 / 44100 = 1 s.
            if (frameBytes > 0 && spec.freq > 0) length = static_cast<double>(len) / frameBytes / spec.freq;
            SDL_FreeWAV(buf);
        }
        // Failed loads return before this and may leave gaps, which are filled with 0.
        // Audio::play() never starts those ids, so the gaps are not read.
        if (static_cast<std::size_t>(id) >= lengths_.size()) lengths_.resize(static_cast<std::size_t>(id) + 1, 0);
        lengths_[static_cast<std::size_t>(id)] = length;
        return true;
    }

    // loops counts extra repeats: a 0.5 s sound with loops 2 holds its voice for 1.5 s.
    bool startVoice(int voice, int id, float, float, int loops) override {
        const double len = lengths_[static_cast<std::size_t>(id)];
        busyUntil_[static_cast<std::size_t>(voice)] =
            loops < 0 ? std::numeric_limits<double>::infinity() : now() + len * (loops + 1);
        return true;
    }

    void stopVoice(int voice) override { busyUntil_[static_cast<std::size_t>(voice)] = -1.0; }

    bool voiceBusy(int voice) const override { return busyUntil_[static_cast<std::size_t>(voice)] > now(); }

private:
    // Without a clock or a loop, time stands at 0, so a sound of positive length stays busy until
    // stopped.
    double now() const {
        if (clock_) return clock_();
        if (!Loop::exists()) return 0.0;
        const Loop* loop = &Loop::current();
        const double t = loop->seconds();
        // Time running backwards is checked too, because a new loop may sit at the old one's
        // address. Without the reset, an end time of 500 s from the old loop would block its voice
        // for the first 500 s of the new one.
        if (loop != loop_ || t < lastTime_) {  // a new loop starts again at 0: what the old one held is gone
            loop_ = loop;
            std::fill(busyUntil_.begin(), busyUntil_.end(), -1.0);
        }
        lastTime_ = t;
        return t;
    }

    std::function<double()> clock_;
    // Mutable because now(), reached from the const voiceBusy(), clears it on a change of loop.
    mutable std::vector<double> busyUntil_;
    mutable const Loop* loop_ = nullptr;
    mutable double lastTime_ = 0;
    std::vector<double> lengths_;
};

}  // namespace

std::shared_ptr<Audio> Audio::makeSilent(int effectVoices, int musicVoices, std::function<double()> clock) {
    auto a = std::make_shared<SilentAudio>(effectVoices, musicVoices, std::move(clock));
    a->setRecording(true);
    return a;
}

}  // namespace eng
