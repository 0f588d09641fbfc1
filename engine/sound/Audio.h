#pragma once
// Sound effects and music. One Audio per process: the SDL_mixer device, or a silent one for
// headless runs that only records what was asked of it. A Sound is loaded once by path; every
// play takes a voice of its own and hands back a SoundChannel that can stop it. When the voices
// are all busy the play is dropped quietly; a missing file is logged once and plays silence.
//
// Effects and music use separate voices (music: a few reserved ones), so a burst of effects
// never cuts a tune and a tune never takes an effect's voice.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Audio;

// What was asked to play (kept while recording is on).
struct PlayRecord {
    std::string name;
    float volume = 1;
    float pan = 0;
    int loops = 0;
    bool music = false;
    bool dropped = false;  // no voice was free
    bool missing = false;  // the sound's file could not be loaded
};

// The handle of one play. A default one is idle: stopping it does nothing. A handle whose play
// has ended (or whose voice now plays something else) stops nothing.
class SoundChannel {
public:
    SoundChannel() = default;
    void stop();
    bool playing() const;
    int voice() const { return voice_; }

private:
    friend class Audio;
    SoundChannel(std::weak_ptr<Audio> audio, int voice, std::uint64_t serial)
        : audio_(std::move(audio)), voice_(voice), serial_(serial) {}
    std::weak_ptr<Audio> audio_;
    int voice_ = -1;
    std::uint64_t serial_ = 0;
};

// A sound whose Audio is gone loads itself again from its file into the current Audio on its
// next play, so sounds kept in a cache survive a change of Audio.
class Sound {
public:
    Sound() = default;
    const std::string& name() const { return name_; }
    // False for a sound whose file is missing or broken (it plays silence).
    bool loaded() const;

    // volume 0..1, pan -1 (left) .. 1 (right), loops: extra repeats, -1 endless.
    SoundChannel play(float volume = 1, float pan = 0, int loops = 0) const;
    // The same on a music voice; loops endlessly by default.
    SoundChannel playMusic(float volume = 1, int loops = -1) const;

private:
    friend class Audio;
    Sound(std::weak_ptr<Audio> audio, int id, std::string name, std::string path)
        : audio_(std::move(audio)), id_(id), name_(std::move(name)), path_(std::move(path)) {}
    std::shared_ptr<Audio> audio() const;
    mutable std::weak_ptr<Audio> audio_;
    mutable int id_ = -1;
    std::string name_;
    std::string path_;
};

class Audio : public std::enable_shared_from_this<Audio> {
public:
    static constexpr int kEffectVoices = 32;
    static constexpr int kMusicVoices = 4;

    // Opens the sound device through SDL_mixer; when that fails, a silent Audio (one log line).
    static std::shared_ptr<Audio> openDevice(int effectVoices = kEffectVoices, int musicVoices = kMusicVoices);
    // Plays nothing and records every play. A voice is busy for the sound's length (WAV files;
    // 1 s for others) on the given clock in seconds, or on the loop's clock when none is
    // given; with neither it stays busy until stopped.
    static std::shared_ptr<Audio> makeSilent(int effectVoices = kEffectVoices, int musicVoices = kMusicVoices,
                                             std::function<double()> clock = {});

    // The Audio of this process; a silent one is made when none was installed.
    static void install(std::shared_ptr<Audio> audio);
    static Audio& current();
    static std::shared_ptr<Audio> installed();
    // True while the current Audio is the silent one current() made by itself.
    static bool installedByDefault();

    virtual ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Loads a WAV or OGG file once; later calls with the same path give the same sound.
    // The name is the file name without folder and extension unless given.
    Sound load(const std::string& path);
    Sound load(const std::string& name, const std::string& path);

    void stopAll();
    // Voices playing now (effects and music).
    int activeVoices() const;
    int effectVoices() const { return effectVoices_; }
    int musicVoices() const { return musicVoices_; }
    virtual bool silent() const = 0;

    void setRecording(bool on) { recording_ = on; }
    const std::vector<PlayRecord>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }
    // Plays dropped because every voice was busy.
    std::int64_t droppedPlays() const { return dropped_; }

protected:
    Audio(int effectVoices, int musicVoices);
    // The backend's side. Voices 0 .. musicVoices-1 are music, the rest effects.
    virtual bool loadSound(int id, const std::string& path) = 0;
    virtual bool startVoice(int voice, int id, float volume, float pan, int loops) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual bool voiceBusy(int voice) const = 0;

private:
    friend class Sound;
    friend class SoundChannel;
    struct Entry {
        std::string name;
        std::string path;
        bool ok = false;
    };
    SoundChannel play(int id, float volume, float pan, int loops, bool music);
    void stop(int voice, std::uint64_t serial);
    bool playing(int voice, std::uint64_t serial) const;
    bool soundLoaded(int id) const;
    void record(PlayRecord r);

    int effectVoices_, musicVoices_;
    std::vector<Entry> sounds_;
    std::unordered_map<std::string, int> byPath_;
    std::vector<std::uint64_t> serials_;  // per voice: the play it holds now
    std::uint64_t nextSerial_ = 1;
    bool recording_ = false;
    std::vector<PlayRecord> played_;
    std::int64_t dropped_ = 0;
};

}  // namespace eng
