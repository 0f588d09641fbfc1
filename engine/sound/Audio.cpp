/*
 * Plays sounds through a backend chosen at run time. The handles hold only weak references and
 * forward to their Audio, which checks the request, picks an idle voice from the effect or music
 * range and asks the backend's virtual methods to load, start and stop. Each started play stamps
 * its voice with a fresh serial, and a handle acts on the voice only while the two serials match.
 * One process-wide Audio is shared by all callers of current().
 */
#include "engine/sound/Audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/runtime/Log.h"

namespace eng {

namespace {
std::shared_ptr<Audio> g_audio;
bool g_byDefault = false;
}  // namespace

// ---- handles ----

void SoundChannel::stop() {
    if (auto a = audio_.lock()) a->stop(voice_, serial_);
}

bool SoundChannel::playing() const {
    auto a = audio_.lock();
    return a && a->playing(voice_, serial_);
}

// Returns an owning pointer, so the Audio cannot go away in the middle of the caller's request.
// When the old one is gone, the id is renewed together with the pointer, because ids index the
// sound list of one Audio only.
std::shared_ptr<Audio> Sound::audio() const {
    if (auto a = audio_.lock()) return a;
    if (path_.empty()) return nullptr;  // a default Sound
    Sound again = Audio::current().load(name_, path_);
    audio_ = again.audio_;
    id_ = again.id_;
    return audio_.lock();
}

bool Sound::loaded() const {
    auto a = audio();
    return a && a->soundLoaded(id_);
}

SoundChannel Sound::play(float volume, float pan, int loops) const {
    auto a = audio();
    if (!a) return {};
    return a->play(id_, volume, pan, loops, false);
}

SoundChannel Sound::playMusic(float volume, int loops) const {
    auto a = audio();
    if (!a) return {};
    return a->play(id_, volume, 0, loops, true);
}

// ---- Audio ----

Audio::Audio(int effectVoices, int musicVoices)
    : effectVoices_(std::max(1, effectVoices)), musicVoices_(std::max(0, musicVoices)) {
    // Serial 0 marks a voice that holds no play; real serials start at 1. With no music voices, a
    // loaded sound sent to playMusic() is dropped.
    serials_.assign(static_cast<std::size_t>(effectVoices_ + musicVoices_), 0);
}

Audio::~Audio() = default;

void Audio::install(std::shared_ptr<Audio> audio) {
    g_audio = std::move(audio);
    // Installing null is allowed: the next current() then makes a silent Audio and sets the flag
    // again.
    g_byDefault = false;
}

std::shared_ptr<Audio> Audio::installed() { return g_audio; }

bool Audio::installedByDefault() { return g_audio && g_byDefault; }

Audio& Audio::current() {
    if (!g_audio) {
        g_audio = makeSilent();
        g_byDefault = true;
    }
    return *g_audio;
}

Sound Audio::load(const std::string& path) { return load(std::filesystem::path(path).stem().string(), path); }

Sound Audio::load(const std::string& name, const std::string& path) {
    // The first load of a path decides its name and its outcome. Loading "a.wav" as "x" and later
    // as "y" gives "x" both times, and a file that failed is not tried again by this Audio.
    if (auto it = byPath_.find(path); it != byPath_.end())
        return Sound(weak_from_this(), it->second, sounds_[static_cast<std::size_t>(it->second)].name, path);
    const int id = static_cast<int>(sounds_.size());
    sounds_.push_back({name, path, false});
    byPath_.emplace(path, id);
    const bool ok = loadSound(id, path);
    sounds_.back().ok = ok;
    if (!ok) log::warn("sound '{}' could not be loaded from '{}'; it plays silence", name, path);
    return Sound(weak_from_this(), id, name, path);
}

bool Audio::soundLoaded(int id) const {
    return id >= 0 && id < static_cast<int>(sounds_.size()) && sounds_[static_cast<std::size_t>(id)].ok;
}

void Audio::record(PlayRecord r) {
    if (!recording_) return;
    // A very long run keeps the newest plays only.
    if (played_.size() >= 100000) played_.erase(played_.begin(), played_.begin() + 50000);
    played_.push_back(std::move(r));
}

SoundChannel Audio::play(int id, float volume, float pan, int loops, bool music) {
    if (id < 0 || id >= static_cast<int>(sounds_.size())) return {};
    // std::clamp would let NaN through, so values that are not finite are replaced first: volume
    // becomes 0 and pan the centre.
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    if (loops < -1) loops = 0;

    const Entry& e = sounds_[static_cast<std::size_t>(id)];
    PlayRecord rec{e.name, volume, pan, loops, music, false, !e.ok};
    if (!e.ok) {
        record(std::move(rec));
        return {};
    }
    // With 4 music and 32 effect voices, music searches 0..3 and effects 4..35.
    const int first = music ? 0 : musicVoices_;
    const int last = music ? musicVoices_ : musicVoices_ + effectVoices_;
    for (int v = first; v < last; ++v) {
        if (voiceBusy(v)) continue;
        // A refusal by the backend ends the search; the play is then counted as dropped.
        if (!startVoice(v, id, volume, pan, loops)) break;
        const std::uint64_t serial = nextSerial_++;
        serials_[static_cast<std::size_t>(v)] = serial;
        record(std::move(rec));
        return SoundChannel(weak_from_this(), v, serial);
    }
    ++dropped_;
    rec.dropped = true;
    record(std::move(rec));
    return {};
}

void Audio::stop(int voice, std::uint64_t serial) {
    if (voice < 0 || voice >= static_cast<int>(serials_.size())) return;
    auto& s = serials_[static_cast<std::size_t>(voice)];
    // A voice is reused, a serial is not. If play 7 on voice 4 has ended and play 8 now holds that
    // voice, the handle of play 7 finds 8 here and leaves it alone.
    if (s != serial || serial == 0) return;
    if (voiceBusy(voice)) stopVoice(voice);
    s = 0;
}

bool Audio::playing(int voice, std::uint64_t serial) const {
    if (voice < 0 || voice >= static_cast<int>(serials_.size())) return false;
    // A play that ends by itself leaves its serial in place, so the backend must be asked as well.
    return serial != 0 && serials_[static_cast<std::size_t>(voice)] == serial && voiceBusy(voice);
}

void Audio::stopAll() {
    for (int v = 0; v < static_cast<int>(serials_.size()); ++v) {
        if (voiceBusy(v)) stopVoice(v);
        serials_[static_cast<std::size_t>(v)] = 0;
    }
}

int Audio::activeVoices() const {
    int n = 0;
    for (int v = 0; v < static_cast<int>(serials_.size()); ++v)
        if (voiceBusy(v)) ++n;
    return n;
}

}  // namespace eng
