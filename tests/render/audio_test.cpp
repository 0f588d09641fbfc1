// Sound: the silent backend records and runs out of voices like the device; the device itself
// (SDL's dummy driver here) plays, stops and drops the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/Loop.h"
#include "engine/sound/Audio.h"
#include "tests/render/Wav.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SoundFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        dir_ = fs::temp_directory_path() / ("orv_sound_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // The timing tests rely on these lengths: 0.5 s for the hit, 3 s for the tune.
        rendertest::writeWav(dir_ / "hits.wav", 0.5);
        rendertest::writeWav(dir_ / "world1s.wav", 3.0);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test loads it.
        std::ofstream(dir_ / "broken.wav") << "not a sound";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// ---- silent backend ----

TEST_F(SoundFiles, SilentRecordsWhatWasPlayed) {
    auto audio = eng::Audio::makeSilent();
    EXPECT_TRUE(audio->silent());
    eng::Sound hit = audio->load(file("hits.wav"));
    EXPECT_EQ(hit.name(), "hits");
    EXPECT_TRUE(hit.loaded());
    hit.play(0.1f, -1.0f);
    hit.play(2.0f, 5.0f, 3);  // out of range: clamped
    // Not a number cannot be clamped to an end of the range; it must come out as volume 0 and pan
    // 0.
    hit.play(NAN, NAN);

    const auto& p = audio->played();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].name, "hits");
    EXPECT_FLOAT_EQ(p[0].volume, 0.1f);
    EXPECT_FLOAT_EQ(p[0].pan, -1.0f);
    EXPECT_FALSE(p[0].dropped);
    EXPECT_FLOAT_EQ(p[1].volume, 1.0f);
    EXPECT_FLOAT_EQ(p[1].pan, 1.0f);
    EXPECT_EQ(p[1].loops, 3);
    EXPECT_FLOAT_EQ(p[2].volume, 0.0f);
    EXPECT_FLOAT_EQ(p[2].pan, 0.0f);
}

// Two handles to one path must both work: each play is recorded on its own, under the same name.
TEST_F(SoundFiles, SamePathLoadsOnce) {
    auto audio = eng::Audio::makeSilent();
    eng::Sound a = audio->load(file("hits.wav"));
    eng::Sound b = audio->load(file("hits.wav"));
    a.play();
    b.play();
    EXPECT_EQ(audio->played().size(), 2u);
    EXPECT_EQ(audio->played()[1].name, "hits");
}

TEST_F(SoundFiles, PlaysPastTheVoiceLimitAreDroppedQuietly) {
    // Four voices for effects and one for music, counted apart.
    auto audio = eng::Audio::makeSilent(4, 1);
    eng::Sound hit = audio->load(file("hits.wav"));
    eng::Sound tune = audio->load(file("world1s.wav"));
    std::vector<eng::SoundChannel> channels;
    // Plays 0 to 3 take the four voices; 4 and 5 find none and return idle handles.
    for (int i = 0; i < 6; ++i) channels.push_back(hit.play(0.1f, -1));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(channels[i].playing()) << i;
    EXPECT_FALSE(channels[4].playing());
    EXPECT_FALSE(channels[5].playing());
    channels[5].stop();  // an idle handle: nothing happens
    EXPECT_EQ(audio->droppedPlays(), 2);
    EXPECT_EQ(audio->activeVoices(), 4);
    // Dropped plays are recorded too, so six plays give six entries, of which two are marked
    // dropped.
    ASSERT_EQ(audio->played().size(), 6u);
    EXPECT_TRUE(audio->played()[5].dropped);

    // Effects filling every voice never keep the music out.
    eng::SoundChannel music = tune.playMusic();
    EXPECT_TRUE(music.playing());
    // A freed voice takes the next play.
    channels[0].stop();
    EXPECT_FALSE(channels[0].playing());
    // Voice 0 has just been freed, so this play succeeds where the fifth and sixth failed.
    EXPECT_TRUE(hit.play().playing());
}

TEST_F(SoundFiles, OldHandleDoesNotStopTheNextPlayOnItsVoice) {
    // A single effect voice forces both plays onto the same one, which the assertion on voice()
    // confirms.
    auto audio = eng::Audio::makeSilent(1, 1);
    eng::Sound hit = audio->load(file("hits.wav"));
    eng::SoundChannel first = hit.play();
    first.stop();
    eng::SoundChannel second = hit.play();
    ASSERT_EQ(first.voice(), second.voice());
    // The voice number alone does not identify a play: a handle whose sound has ended must leave
    // the newer sound on that voice running.
    first.stop();
    EXPECT_TRUE(second.playing());
    EXPECT_FALSE(first.playing());
}

TEST_F(SoundFiles, VoicesFreeAfterTheSoundsLengthOnTheClock) {
    double now = 0;
    // The clock reads now by reference, so the test moves time by assigning to it and never has to
    // wait.
    auto audio = eng::Audio::makeSilent(2, 1, [&] { return now; });
    eng::Sound hit = audio->load(file("hits.wav"));  // 0.5 s
    eng::Sound tune = audio->load(file("world1s.wav"));
    eng::SoundChannel a = hit.play();
    // The loop count is the number of repeats after the first play: 1 gives 2 x 0.5 = 1 s, so it
    // still sounds at 0.6 and has ended at 1.1.
    eng::SoundChannel twice = hit.play(1, 0, 1);  // plays two times: 1 s
    eng::SoundChannel endless = tune.playMusic();
    now = 0.6;
    EXPECT_FALSE(a.playing());
    EXPECT_TRUE(twice.playing());
    now = 1.1;
    EXPECT_FALSE(twice.playing());
    // Far past the tune's 3 s: music repeats until it is stopped.
    now = 1000;
    EXPECT_TRUE(endless.playing());
    endless.stop();
    EXPECT_FALSE(endless.playing());
}

TEST_F(SoundFiles, VoicesFollowTheLoopClockByDefault) {
    eng::Loop loop;
    // No clock is passed here, so time comes from the loop's steps. At 30 steps a second, 10 steps
    // are 0.33 s, short of the hit's 0.5 s, and 20 steps are 0.67 s, past it.
    auto audio = eng::Audio::makeSilent(1, 0);
    eng::Sound hit = audio->load(file("hits.wav"));
    eng::SoundChannel c = hit.play();
    loop.run(10);  // 1/3 s
    EXPECT_TRUE(c.playing());
    loop.run(10);
    EXPECT_FALSE(c.playing());
}

TEST_F(SoundFiles, MissingOrBrokenFilePlaysSilence) {
    // Both backends must treat a bad file alike. Where no device can be opened, openDevice() gives
    // a silent one, and the trace shows which kind failed.
    for (auto audio : {eng::Audio::makeSilent(), eng::Audio::openDevice()}) {
        SCOPED_TRACE(audio->silent() ? "silent" : "device");
        // Recording is switched on explicitly because the checks below read played() on either
        // backend.
        audio->setRecording(true);
        for (const char* name : {"nothere.wav", "broken.wav"}) {
            eng::Sound s = audio->load(file(name));
            EXPECT_FALSE(s.loaded()) << name;
            eng::SoundChannel c = s.play(0.5f, 0.5f);
            EXPECT_FALSE(c.playing()) << name;
            c.stop();
        }
        // A play without a usable sound still leaves an entry, marked missing, so a test can find
        // the file that was not there.
        ASSERT_EQ(audio->played().size(), 2u);
        EXPECT_TRUE(audio->played()[0].missing);
        EXPECT_EQ(audio->played()[0].name, "nothere");
    }
}

TEST_F(SoundFiles, SoundsOutliveTheirAudioAndMoveToTheCurrentOne) {
    // The installed Audio is shared by the whole process, so the test clears it first and again at
    // the end.
    eng::Audio::install(nullptr);
    eng::Sound hit, none;
    eng::SoundChannel c;
    {
        auto audio = eng::Audio::makeSilent();
        hit = audio->load(file("hits.wav"));
        c = hit.play();
    }
    // The handle has outlived its Audio; asking it or stopping it must still work and do nothing.
    EXPECT_FALSE(c.playing());
    c.stop();
    // A cached sound plays on whatever Audio is current now.
    auto now = eng::Audio::makeSilent();
    eng::Audio::install(now);
    EXPECT_TRUE(hit.loaded());
    // The sound was loaded by an Audio that is gone, so this play has to go to the installed one,
    // whose record then holds a single entry.
    EXPECT_TRUE(hit.play(0.1f, -1).playing());
    ASSERT_EQ(now->played().size(), 1u);
    EXPECT_EQ(now->played()[0].name, "hits");
    // A Sound that was never loaded gives an idle channel.
    EXPECT_FALSE(none.play().playing());
    EXPECT_FALSE(none.loaded());
    eng::Audio::install(nullptr);
}

TEST(AudioCurrent, SilentUntilOneIsInstalled) {
    eng::Audio::install(nullptr);
    EXPECT_EQ(eng::Audio::installed(), nullptr);
    EXPECT_TRUE(eng::Audio::current().silent());
    // True while nothing is installed; installing an Audio by hand turns it false.
    EXPECT_TRUE(eng::Audio::installedByDefault());
    auto mine = eng::Audio::makeSilent(3, 1);
    eng::Audio::install(mine);
    EXPECT_EQ(&eng::Audio::current(), mine.get());
    EXPECT_FALSE(eng::Audio::installedByDefault());
    eng::Audio::install(nullptr);
}

// ---- the device (SDL_mixer on the dummy driver) ----

class DeviceTest : public SoundFiles {
protected:
    void SetUp() override {
        // The base class writes the sound files, so it runs before the device is opened.
        SoundFiles::SetUp();
        audio_ = eng::Audio::openDevice(4, 1);
        // openDevice() reports failure by returning a silent Audio, not null, so this is the check
        // for a missing device.
        if (audio_->silent()) GTEST_SKIP() << "no sound device here";
    }
    void TearDown() override {
        // Let go of the device before the files are removed; while it is held, another
        // openDevice() would come back silent.
        audio_.reset();
        SoundFiles::TearDown();
    }
    std::shared_ptr<eng::Audio> audio_;
};

TEST_F(DeviceTest, PlaysStopsAndDropsPastTheVoices) {
    // The 3 s tune is used instead of the 0.5 s hit, so that no voice frees itself while the
    // checks run in real time.
    eng::Sound tune = audio_->load(file("world1s.wav"));
    ASSERT_TRUE(tune.loaded());
    std::vector<eng::SoundChannel> cs;
    for (int i = 0; i < 5; ++i) cs.push_back(tune.play(0.1f, -1));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(cs[i].playing()) << i;
    EXPECT_FALSE(cs[4].playing());
    EXPECT_EQ(audio_->droppedPlays(), 1);

    eng::SoundChannel music = tune.playMusic(1, -1);
    EXPECT_TRUE(music.playing());
    cs[1].stop();
    EXPECT_FALSE(cs[1].playing());
    EXPECT_TRUE(cs[2].playing());
    // Reaches the music voice as well as the effects, so the count falls to 0.
    audio_->stopAll();
    EXPECT_FALSE(music.playing());
    EXPECT_EQ(audio_->activeVoices(), 0);
}

TEST_F(DeviceTest, SecondDeviceIsSilent) {
    // The fixture already holds the device, so a second request falls back to silence and leaves
    // the first one working.
    auto second = eng::Audio::openDevice();
    EXPECT_TRUE(second->silent());
    EXPECT_FALSE(audio_->silent());
}

}  // namespace
