/*
 * Synthesises sound effects and looping tunes as mono float samples and writes such samples as
 * 16-bit WAV. The recipes in makeEffect() and makeTune() describe notes as Voice values, built by
 * note(), sweep() and bell(), and play() and noise() add them into a shared buffer that grows when
 * a note runs past its end. Levels are relative until normalise() sets the final peak, so it has
 * to come after the last layer. Random parts use fixed seeds given in the recipes.
 */
#include "tools/assetgen/Sound.h"

#include "engine/runtime/Log.h"
#include "tools/assetgen/Art.h"  // Rng

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kSr = static_cast<float>(kSampleRate);

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

// Equal temperament from A at note 69 = 440 Hz; twelve steps double the pitch, so 81 gives 880.
float midiHz(float m) { return 440.f * std::pow(2.f, (m - 69.f) / 12.f); }

// Band-limited oscillator by additive partials (few enough to stay fast, all below Nyquist).
float osc(Wave w, float phase, float hz) {
    // The phase counts cycles, not radians: 0.25 is a quarter of a period.
    float p = phase * 2 * kPi;
    if (w == Wave::Sine) return std::sin(p);
    // Uses as many harmonics as fit below 45% of the sample rate, at least the fundamental and at
    // most ten. At a rate of 44100, for example, a 3000 Hz note gets 6 and a 440 Hz note gets 10.
    int maxH = std::max(1, std::min(10, static_cast<int>(kSr * 0.45f / std::max(hz, 1.f))));
    float s = 0;
    switch (w) {
        case Wave::Triangle:
            // Odd harmonics falling with the square of k and alternating in sign: k / 2 is 0, 1, 2
            // for k = 1, 3, 5, giving plus, minus, plus. The factor after the sum brings the peak
            // to about 1.
            for (int k = 1; k <= maxH; k += 2) s += ((k / 2) % 2 ? -1.f : 1.f) * std::sin(k * p) / (k * k);
            return s * 8.f / (kPi * kPi);
        case Wave::Square:
            for (int k = 1; k <= maxH; k += 2) s += std::sin(k * p) / k;
            return s * 4.f / kPi;
        case Wave::Saw:
            for (int k = 1; k <= maxH; ++k) s += std::sin(k * p) / k;
            return s * 2.f / kPi;
        case Wave::Pulse25:
            // The factor sin(k * pi / 4) gives the spectrum of a pulse that is high for a quarter
            // of the period. The sum has no constant term, so the wave stays centred on zero.
            for (int k = 1; k <= maxH; ++k) s += std::sin(k * kPi * 0.25f) * std::cos(k * p) / k;
            return s * 1.6f;
        case Wave::Sine: break;
    }
    return 0;
}

// Times are in seconds, sustain is a level from 0 to 1. With sustain 0 a note dies away by itself,
// as the struck sounds here do.
struct Env {
    float attack = 0.005f, decay = 0.1f, sustain = 0.f, release = 0.05f;
};

// A linear rise, then an exponential approach to the sustain level. The decay is a time constant,
// not the full length of the fall: with attack 0.001, decay 0.03 and sustain 0 the level is down
// to 37% at 0.031 s. An attack of 0 never reaches the division, and the small floors keep the
// other two from dividing by zero.
float envAt(const Env& e, float t, float dur) {
    float v;
    if (t < e.attack) v = t / e.attack;
    else v = e.sustain + (1 - e.sustain) * std::exp(-(t - e.attack) / std::max(e.decay, 1e-4f));
    // The release scales whatever level is left after dur: with dur 0.07 and release 0.01 it is
    // halved at 0.075 s and gone at 0.08 s.
    if (t > dur) v *= std::max(0.f, 1 - (t - dur) / std::max(e.release, 1e-4f));
    return v;
}

struct Voice {
    Wave wave = Wave::Sine;
    // Both must be above zero, since play() raises their ratio to a power.
    float hz0 = 440, hz1 = 440;  // exponential sweep from hz0 to hz1 over the note
    float dur = 0.1f;
    Env env;
    float gain = 0.5f;
    float vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
    float lowpass = 0;                      // one-pole cutoff in Hz, 0 = off
    // A ratio above zero replaces the chosen wave with a frequency-modulated sine.
    float fmRatio = 0, fmIndex = 0;         // bell-like FM when set
};

// Adds one note into buf at sample `at`.
void play(std::vector<float>& buf, size_t at, const Voice& v) {
    // The length includes the release so the fade can finish. Growing the buffer appends silence
    // and samples are added, not overwritten, so notes may overlap and be played in any order.
    size_t n = static_cast<size_t>((v.dur + v.env.release) * kSr);
    if (buf.size() < at + n) buf.resize(at + n, 0.f);
    float phase = 0, fmPhase = 0, lp = 0;
    // Filter coefficient for the cutoff; 1 makes the filter below pass the signal unchanged.
    float a = v.lowpass > 0 ? 1 - std::exp(-2 * kPi * v.lowpass / kSr) : 1.f;
    for (size_t i = 0; i < n; ++i) {
        float t = i / kSr;
        // The sweep ends at dur and the release holds hz1. Equal times give equal ratios: a sweep
        // from 900 to 420 Hz passes about 615 Hz halfway.
        float k = std::min(1.f, t / std::max(v.dur, 1e-4f));
        float hz = v.hz0 * std::pow(v.hz1 / v.hz0, k);
        // The vibrato grows in over the first quarter of a second, so notes start on pitch.
        if (v.vibratoDepth > 0)
            hz *= std::pow(2.f, v.vibratoDepth / 12.f * std::sin(2 * kPi * v.vibratoHz * t) * std::min(1.f, t * 4));
        float s;
        if (v.fmRatio > 0) {
            // The modulation fades faster than most notes, so the sound starts bright and ends
            // close to a pure sine.
            float idx = v.fmIndex * std::exp(-t * 6);
            s = std::sin(2 * kPi * phase + idx * std::sin(2 * kPi * fmPhase));
            fmPhase += hz * v.fmRatio / kSr;
            fmPhase -= std::floor(fmPhase);
        } else {
            s = osc(v.wave, phase, hz);
        }
        // The phase is accumulated step by step, which keeps the wave continuous while the pitch
        // moves. Wrapping it to one cycle keeps float precision over long notes.
        phase += hz / kSr;
        phase -= std::floor(phase);
        lp += a * (s - lp);
        buf[at + i] += lp * envAt(v.env, t, v.dur) * v.gain;
    }
}

// Noise burst through a sweeping one-pole low-pass (and optional high-pass).
void noise(std::vector<float>& buf, size_t at, float dur, float cut0, float cut1, float gain, uint32_t seed,
           float hp = 0, Env env = {0.002f, 0.05f, 0, 0.02f}) {
    size_t n = static_cast<size_t>((dur + env.release) * kSr);
    if (buf.size() < at + n) buf.resize(at + n, 0.f);
    // A fresh generator for each call: the burst depends on its seed, not on what was played
    // before.
    Rng rng(seed);
    float lp = 0, hpState = 0, prev = 0;
    float ah = hp > 0 ? std::exp(-2 * kPi * hp / kSr) : 0;
    for (size_t i = 0; i < n; ++i) {
        float t = i / kSr;
        float k = std::min(1.f, t / dur);
        // The cutoff moves by equal ratios like the pitch in play(), so both ends must be above
        // zero; the coefficient is recomputed for each sample because of it.
        float cut = cut0 * std::pow(cut1 / cut0, k);
        float a = 1 - std::exp(-2 * kPi * cut / kSr);
        float w = rng.uniform() * 2 - 1;
        lp += a * (w - lp);
        float s = lp;
        if (hp > 0) {
            // Passes on changes of the signal and lets its slow part leak away, which thins out
            // the rumble.
            hpState = ah * (hpState + s - prev);
            prev = s;
            s = hpState;
        }
        buf[at + i] += s * envAt(env, t, dur) * gain;
    }
}

size_t at(float seconds) { return static_cast<size_t>(seconds * kSr); }

// Scales the loudest sample to the peak, so only the balance between gains in a recipe matters,
// not their sum. A silent buffer is left alone to avoid dividing by zero.
void normalise(std::vector<float>& b, float peak) {
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    if (m > 1e-6f)
        for (float& s : b) s *= peak / m;
}

// Ramps 4 ms at both ends down to zero so playback starts and stops without a click. The limit of
// a quarter of the buffer keeps the ramps apart in very short sounds, and an empty buffer is left
// untouched.
void fadeEdges(std::vector<float>& b) {
    size_t f = std::min(b.size() / 4, at(0.004f));
    for (size_t i = 0; i < f; ++i) {
        b[i] *= static_cast<float>(i) / f;
        b[b.size() - 1 - i] *= static_cast<float>(i) / f;
    }
}

Voice note(Wave w, float midi, float dur, Env e, float gain) {
    Voice v;
    v.wave = w;
    v.hz0 = v.hz1 = midiHz(midi);
    v.dur = dur;
    v.env = e;
    v.gain = gain;
    return v;
}

Voice sweep(Wave w, float hz0, float hz1, float dur, Env e, float gain) {
    Voice v;
    v.wave = w;
    v.hz0 = hz0;
    v.hz1 = hz1;
    v.dur = dur;
    v.env = e;
    v.gain = gain;
    return v;
}

// Decaying over half its length, the note is down to about 14% at dur and the release takes the
// rest. The ratio of 3.5 is not a whole number, which puts overtones off the harmonic series and
// gives the metallic ring.
Voice bell(float midi, float dur, float gain) {
    Voice v = note(Wave::Sine, midi, dur, {0.002f, dur * 0.5f, 0, 0.1f}, gain);
    v.fmRatio = 3.5f;
    v.fmIndex = 2.2f;
    return v;
}

}  // namespace

// Each branch layers its voices into b, then all share the same levelling and edge fades. An
// unknown name still yields a playable sound, with a warning in the log.
std::vector<float> makeEffect(const std::string& name) {
    std::vector<float> b;
    if (name == "hits") {
        play(b, 0, sweep(Wave::Sine, 900, 420, 0.07f, {0.001f, 0.03f, 0, 0.01f}, 0.8f));
        noise(b, 0, 0.02f, 6000, 1500, 0.35f, 1);
    } else if (name == "colourswitchs") {
        // A rising C major arpeggio. Notes start 50 ms apart but last 120 ms, so they overlap,
        // each doubled by a quiet bell an octave up.
        float m[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            play(b, at(i * 0.05f), note(Wave::Triangle, m[i], 0.12f, {0.002f, 0.08f, 0, 0.05f}, 0.45f));
            play(b, at(i * 0.05f), bell(m[i] + 12, 0.15f, 0.15f));
        }
    } else if (name == "deathhits") {
        // Three layers: a muffled falling saw for the body, a noise burst for the impact and a low
        // sine for weight.
        Voice v = sweep(Wave::Saw, 220, 45, 0.55f, {0.003f, 0.3f, 0.2f, 0.15f}, 0.55f);
        v.lowpass = 900;
        play(b, 0, v);
        noise(b, 0, 0.25f, 3000, 200, 0.6f, 2, 0, {0.001f, 0.12f, 0, 0.05f});
        play(b, 0, sweep(Wave::Sine, 120, 40, 0.3f, {0.001f, 0.2f, 0, 0.05f}, 0.7f));
    } else if (name == "destroys") {
        noise(b, 0, 0.18f, 9000, 600, 0.7f, 3, 200, {0.001f, 0.07f, 0, 0.04f});
        play(b, 0, sweep(Wave::Sine, 180, 60, 0.12f, {0.001f, 0.06f, 0, 0.02f}, 0.6f));
        play(b, at(0.01f), bell(88, 0.1f, 0.12f));
    } else if (name == "lockblocks") {
        Voice clank = note(Wave::Square, 70, 0.06f, {0.001f, 0.03f, 0, 0.02f}, 0.3f);
        clank.lowpass = 3000;
        play(b, 0, clank);
        noise(b, 0, 0.03f, 7000, 3000, 0.3f, 4, 1500);
        play(b, at(0.09f), bell(81, 0.25f, 0.35f));
        play(b, at(0.16f), bell(88, 0.3f, 0.3f));
    } else if (name == "keysounds") {
        float m[] = {88, 91, 96};
        for (int i = 0; i < 3; ++i) play(b, at(i * 0.07f), bell(m[i], 0.3f, 0.35f));
    } else if (name == "star1s") {
        play(b, 0, bell(84, 0.7f, 0.4f));
        play(b, at(0.04f), bell(91, 0.6f, 0.3f));
        play(b, 0, note(Wave::Triangle, 72, 0.4f, {0.005f, 0.3f, 0, 0.1f}, 0.3f));
        // Six quiet blips 45 ms apart, running through notes 96, 99 and 102 twice.
        for (int i = 0; i < 6; ++i)
            play(b, at(0.08f + i * 0.045f),
                 note(Wave::Sine, 96 + (i % 3) * 3.f, 0.05f, {0.001f, 0.03f, 0, 0.02f}, 0.1f));
    } else if (name == "menuins") {
        // With sustain at 1 the level stays full after the attack, so the sound swells while it
        // brightens; the branch for menuouts sweeps the other way and dies away.
        noise(b, 0, 0.28f, 400, 5000, 0.45f, 5, 150, {0.12f, 1.f, 1.f, 0.08f});
        play(b, 0, sweep(Wave::Sine, 300, 900, 0.25f, {0.05f, 1.f, 1.f, 0.06f}, 0.3f));
    } else if (name == "menuouts") {
        noise(b, 0, 0.28f, 5000, 400, 0.45f, 6, 150, {0.02f, 0.15f, 0.2f, 0.08f});
        play(b, 0, sweep(Wave::Sine, 900, 300, 0.25f, {0.01f, 0.15f, 0.2f, 0.06f}, 0.3f));
    } else if (name == "boostboughts") {
        play(b, 0, note(Wave::Square, 83, 0.08f, {0.001f, 0.06f, 0.3f, 0.02f}, 0.25f));
        play(b, at(0.08f), note(Wave::Square, 88, 0.3f, {0.001f, 0.15f, 0.2f, 0.1f}, 0.25f));
        play(b, at(0.08f), bell(100, 0.35f, 0.15f));
    } else if (name == "boostactivates") {
        Voice v = sweep(Wave::Saw, 180, 1400, 0.45f, {0.01f, 1.f, 1.f, 0.1f}, 0.3f);
        v.vibratoHz = 14;
        v.vibratoDepth = 0.6f;
        v.lowpass = 4000;
        play(b, 0, v);
        // The bell enters at 0.4 s, just before the sweep reaches its top at 0.45 s.
        play(b, at(0.4f), bell(96, 0.3f, 0.25f));
    } else if (name == "heartgaineds") {
        play(b, 0, note(Wave::Triangle, 76, 0.18f, {0.005f, 0.15f, 0.3f, 0.08f}, 0.4f));
        play(b, at(0.14f), note(Wave::Triangle, 80, 0.18f, {0.005f, 0.15f, 0.3f, 0.08f}, 0.4f));
        play(b, at(0.28f), note(Wave::Triangle, 83, 0.35f, {0.005f, 0.3f, 0.2f, 0.15f}, 0.4f));
        play(b, at(0.28f), bell(95, 0.4f, 0.15f));
    } else if (name == "menubuttons") {
        play(b, 0, sweep(Wave::Sine, 700, 620, 0.06f, {0.001f, 0.035f, 0, 0.015f}, 0.7f));
        noise(b, 0, 0.01f, 5000, 3000, 0.15f, 7);
    } else if (name == "plusbuttons") {
        play(b, 0, note(Wave::Triangle, 79, 0.05f, {0.001f, 0.04f, 0, 0.01f}, 0.5f));
        play(b, at(0.05f), note(Wave::Triangle, 86, 0.08f, {0.001f, 0.06f, 0, 0.02f}, 0.5f));
    } else if (name == "currencybuttons") {
        play(b, 0, bell(93, 0.12f, 0.4f));
        play(b, at(0.06f), bell(100, 0.18f, 0.35f));
    } else if (name == "closebuttons") {
        play(b, 0, sweep(Wave::Triangle, 900, 500, 0.08f, {0.001f, 0.05f, 0, 0.02f}, 0.6f));
    } else if (name == "failsounds") {
        float m[] = {67, 66, 65, 64};
        // Four falling semitones. Each starts 0.32 s after the last while the earlier one is still
        // releasing, and the final one is held longer with vibrato.
        for (int i = 0; i < 4; ++i) {
            float d = i == 3 ? 0.8f : 0.28f;
            Voice v = note(Wave::Saw, m[i], d, {0.02f, 0.4f, 0.6f, 0.12f}, 0.35f);
            v.lowpass = 1400;
            if (i == 3) {
                v.vibratoHz = 5;
                v.vibratoDepth = 0.4f;
            }
            play(b, at(i * 0.32f), v);
        }
    } else {
        eng::log::warn("assetgen: no recipe for sound {}; writing a short blip", name);
        play(b, 0, sweep(Wave::Sine, 600, 600, 0.05f, {0.001f, 0.03f, 0, 0.01f}, 0.5f));
    }
    normalise(b, 0.9f);
    fadeEdges(b);
    return b;
}

namespace {

struct TuneSpec {
    int root;                  // MIDI note of the key's tonic (melody octave)
    std::array<int, 7> scale;  // semitone steps of the mode
    float bpm;
    int bars;
    // The bar counts in specOf() are multiples of the progression's length, so the chords complete
    // their cycle where the tune loops.
    std::vector<int> progression;  // scale degree (0-6) of each bar's chord, repeated
    Wave lead, bass, pad;
    // When set, the melody uses bell() and the lead wave is not consulted.
    bool bellLead;
    float leadGain, padGain, bassGain;
    float density;  // chance of a melody note on an off step
    bool drums;
    // Drives both the melody and the drum noise, so another seed gives another tune.
    uint32_t seed;
};

// The values are positional and must follow the field order of TuneSpec. Worlds other than 1 to 3
// share the default tune.
TuneSpec specOf(int world) {
    const std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11}, dorian{0, 2, 3, 5, 7, 9, 10}, minor{0, 2, 3, 5, 7, 8, 10},
        mixo{0, 2, 4, 5, 7, 9, 10};
    switch (world) {
        case 1:
            return {72,    major, 112,   16,    {0, 4, 5, 3}, Wave::Triangle, Wave::Sine, Wave::Saw,
                    false, 0.32f, 0.09f, 0.45f, 0.35f,        true,           101};
        case 2:
            return {67,
                    mixo,
                    100,
                    12,
                    {0, 3, 0, 4, 6, 3},
                    Wave::Pulse25,
                    Wave::Triangle,
                    Wave::Triangle,
                    false,
                    0.2f,
                    0.12f,
                    0.5f,
                    0.45f,
                    true,
                    202};
        case 3:
            return {74,   dorian, 126,   16,   {0, 3, 0, 6}, Wave::Sine, Wave::Square, Wave::Saw,
                    true, 0.4f,   0.07f, 0.3f, 0.3f,         true,       303};
        default:
            return {69,    minor, 92,    12,   {0, 5, 2, 6}, Wave::Sine, Wave::Sine, Wave::Triangle,
                    false, 0.3f,  0.13f, 0.5f, 0.25f,        false,      404};
    }
}

// Maps a scale step to a note, with steps outside 0 to 6 moving into other octaves. The division
// must round down for negative steps, or the index would go negative: with root 72 in major, -1
// becomes octave -1, step 6, note 71, and 9 becomes octave 1, step 2, note 88.
int degreeToMidi(const TuneSpec& s, int degree) {
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - oct * 7;
    return s.root + oct * 12 + s.scale[static_cast<size_t>(d)];
}

}  // namespace

// Composes a four-bar phrase, mixes pad, bass, melody and drums bar by bar, then closes the result
// into a ring. At 112 bpm, 16 bars make a loop of about 34.3 s.
std::vector<float> makeTune(int world) {
    TuneSpec s = specOf(world);
    float beat = 60.f / s.bpm;
    float barLen = beat * 4;
    float total = barLen * s.bars;
    // The loop length stays fixed at n, although the last notes make buf longer.
    size_t n = at(total);
    std::vector<float> buf(n, 0.f);
    Rng rng(s.seed);

    // A four-bar melody phrase, played with small variations through the tune.
    int stepsPerBar = 8;
    // -100 marks a step without a new note; the clamp to -2 to 9 below keeps it apart from real
    // notes.
    std::vector<int> phrase(static_cast<size_t>(4 * stepsPerBar), -100);
    int pos = 2;
    for (int i = 0; i < 4 * stepsPerBar; ++i) {
        int bar = i / stepsPerBar, step = i % stepsPerBar;
        int chord = s.progression[static_cast<size_t>(bar) % s.progression.size()];
        // Steps are eighth notes, so the strong ones fall on beats 1 and 3 and always carry a
        // note.
        bool strong = step % 4 == 0;
        if (strong || rng.uniform() < s.density) {
            if (strong) {
                // Strong steps move to the chord tone nearest the last note, looking an octave
                // either way, so the line avoids big leaps. From 2, a chord on 4 offers 4, 6, 8
                // and -3, -1, 1 among others, and 1 wins.
                int tones[] = {chord, chord + 2, chord + 4};
                int best = tones[0];
                for (int t : tones)
                    for (int o : {-7, 0, 7})
                        if (std::abs(t + o - pos) < std::abs(best - pos)) best = t + o;
                pos = best;
            } else {
                // The cast drops the fraction towards zero, so the step is -2 to 2 and staying on
                // the same note is about twice as likely as any single move.
                pos += static_cast<int>(rng.range(-2.99f, 3.f));
            }
            pos = std::clamp(pos, -2, 9);
            phrase[static_cast<size_t>(i)] = pos;
        }
    }

    for (int bar = 0; bar < s.bars; ++bar) {
        float t0 = bar * barLen;
        int chord = s.progression[static_cast<size_t>(bar) % s.progression.size()];
        // Pad: the triad held for the bar.
        for (int k = 0; k < 3; ++k) {
            // Every second scale step from the chord's root, an octave down: root 72 in major
            // gives 60, 64 and 67. Hold and release last longer than a bar together, so
            // neighbouring chords melt into each other.
            Voice v = note(s.pad, static_cast<float>(degreeToMidi(s, chord + 2 * k) - 12), barLen * 0.92f,
                           {barLen * 0.2f, barLen, 1.f, barLen * 0.35f}, s.padGain);
            v.lowpass = 1200;
            play(buf, at(t0), v);
        }
        // Bass: root on the beats, fifth on the last.
        for (int q = 0; q < 4; ++q) {
            int deg = q == 3 ? chord + 4 : chord;
            Voice v = note(s.bass, static_cast<float>(degreeToMidi(s, deg) - 24), beat * 0.8f,
                           {0.005f, beat * 0.6f, 0.3f, 0.06f}, s.bassGain);
            v.lowpass = 700;
            play(buf, at(t0 + q * beat), v);
        }
        // Melody: the phrase, an octave lower in the middle section for variety.
        int phraseBar = bar % 4;
        // True in bars 4 to 7 and 12 to 15, counted from 0. There the second half of the bar
        // shifts by scale steps, up two in odd bars and down one in even ones.
        bool answer = (bar / 4) % 2 == 1;
        for (int st = 0; st < stepsPerBar; ++st) {
            int deg = phrase[static_cast<size_t>(phraseBar * stepsPerBar + st)];
            if (deg == -100) continue;
            if (answer && st >= 4) deg += (bar % 2 ? 2 : -1);
            float start = t0 + st * beat / 2;
            // A note is held over the empty steps after it, up to four steps and never past the
            // bar; playing 90% of that leaves a small gap before the next.
            int len = 1;
            while (st + len < stepsPerBar && phrase[static_cast<size_t>(phraseBar * stepsPerBar + st + len)] == -100 &&
                   len < 4)
                ++len;
            float dur = len * beat / 2 * 0.9f;
            float midi = static_cast<float>(degreeToMidi(s, deg));
            if (s.bellLead) {
                play(buf, at(start), bell(midi, dur + 0.2f, s.leadGain));
            } else {
                Voice v = note(s.lead, midi, dur, {0.01f, dur, 0.6f, 0.12f}, s.leadGain);
                v.vibratoHz = 5.5f;
                v.vibratoDepth = 0.12f;
                v.lowpass = s.lead == Wave::Sine ? 0 : 3500;
                play(buf, at(start), v);
            }
        }
        // Drums: kick on 1 and 3, a soft hat on the off-beats.
        if (s.drums) {
            for (int q = 0; q < 4; ++q) {
                if (q % 2 == 0)
                    play(buf, at(t0 + q * beat), sweep(Wave::Sine, 130, 45, 0.14f, {0.001f, 0.09f, 0, 0.03f}, 0.55f));
                else
                    noise(buf, at(t0 + q * beat), 0.05f, 8000, 6000, 0.12f, s.seed + static_cast<uint32_t>(bar * 4 + q),
                          4000, {0.001f, 0.025f, 0, 0.01f});
                noise(buf, at(t0 + q * beat + beat / 2), 0.03f, 9000, 7000, 0.07f,
                      s.seed * 3 + static_cast<uint32_t>(bar * 4 + q), 5000, {0.001f, 0.015f, 0, 0.01f});
            }
        }
    }
    // Wrap the tails past the end round to the start: the loop has no seam.
    std::vector<float> loop(buf.begin(), buf.begin() + static_cast<long>(n));
    // The modulo folds in a tail of any length, even one longer than the loop.
    for (size_t i = n; i < buf.size(); ++i) loop[(i - n) % n] += buf[i];
    // A soft echo, computed round the ring until it settles.
    size_t d = at(beat * 0.75f);
    std::vector<float> wet(n, 0.f);
    // Each sample hears the dry and echoed sound d samples earlier, at 28%. The first pass finds
    // no echo yet at the end of the ring; later passes carry it over to the start.
    for (int pass = 0; pass < 6; ++pass)
        for (size_t i = 0; i < n; ++i) wet[i] = 0.28f * (loop[(i + n - d) % n] + wet[(i + n - d) % n]);
    for (size_t i = 0; i < n; ++i) loop[i] += wet[i];
    // No edge fades here: they would put a dip at the loop point.
    normalise(loop, 0.8f);
    return loop;
}

bool writeWav(const std::string& path, const std::vector<float>& mono, int sampleRate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        eng::log::error("assetgen: cannot write {}", path);
        return false;
    }
    // Writes the low byte first whatever the machine's own order, as WAV requires.
    auto u32 = [&](uint32_t v) {
        f.put(static_cast<char>(v & 0xFF))
            .put(static_cast<char>((v >> 8) & 0xFF))
            .put(static_cast<char>((v >> 16) & 0xFF))
            .put(static_cast<char>(v >> 24));
    };
    auto u16 = [&](uint16_t v) { f.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); };
    uint32_t dataBytes = static_cast<uint32_t>(mono.size() * 2);
    f.write("RIFF", 4);
    // The size counts what follows this field: 36 more header bytes and the samples.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (float s : mono) {
        // Clamping first keeps a loud sample from wrapping round to the opposite sign: 1.2 becomes
        // 32767.
        int v = static_cast<int>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    if (!f) {
        eng::log::error("assetgen: write failed for {}", path);
        return false;
    }
    return true;
}

}  // namespace assetgen
