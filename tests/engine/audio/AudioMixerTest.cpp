// What the offline mixer makes heard: pitch, placement, overlapping one-shots, pause, mute, the game's
// time scale and the volume factors, measured on the mixed samples.
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "support/Pcm.h"
#include "support/TestWorld.h"

using namespace engine;
using kosmara::testing::Pcm;
using kosmara::testing::ToneData;

namespace {

class AudioMixerTest : public kosmara::testing::TestWorld {
protected:
    void SetUp() override {
        std::string why;
        mixer = AudioMixer::OpenOffline(why);
        ASSERT_TRUE(mixer) << why;
    }
    AudioClip& Tone(double seconds, double hz, double amplitude = 0.5) {
        AudioClip& c = world->CreateAsset<AudioClip>("Tone");
        c.SetData(ToneData(seconds, hz, amplitude));
        return c;
    }
    AudioSource& Source(const std::string& name = "Speaker") { return MakeWith<AudioSource>(name); }
    // Frames of 1/60 s with the mixer after each, as a front end runs them.
    void Play(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
            Frame(1.0f / 60.0f);
            mixer->Update(*world);
        }
    }
    Pcm Heard() const { return Pcm{mixer->samples(), mixer->rate()}; }

    std::unique_ptr<AudioMixer> mixer;
};

TEST_F(AudioMixerTest, APlayingClipIsHeardAndEndsWithItsLength) {
    AudioSource& s = Source();
    s.SetClip(Tone(0.5, 440));
    Play(0.1);
    s.Play();
    Play(1.0);
    const Pcm pcm = Heard();
    EXPECT_LT(pcm.Rms(0.0, 0.1), 1e-4);   // nothing before Play
    EXPECT_GT(pcm.Rms(0.15, 0.55), 0.2);  // the tone, centred
    EXPECT_NEAR(pcm.Rms(0, 0.15, 0.55), pcm.Rms(1, 0.15, 0.55), 1e-3);
    EXPECT_LT(pcm.Rms(0.65, 1.1), 1e-4);  // ended after its 0.5 s
    EXPECT_EQ(mixer->framesMixed(), 48000 * 11 / 10);
}

TEST_F(AudioMixerTest, PitchScalesTheHeardFrequency) {
    struct Case {
        float pitch;
        float timeScale;
    };
    const Case cases[] = {{1.5f, 1.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {-1.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        ResetWorld();
        SetUp();
        AudioSource& s = Source();
        s.SetClip(Tone(4.0, 300));
        s.SetLoop(true);
        s.SetPitch(c.pitch);
        world->time().timeScale = c.timeScale;
        s.Play();
        Play(1.0);
        // A 300 Hz sine crosses zero 600 times a second at pitch 1.
        EXPECT_NEAR(Heard().CrossingsPerSecond(0.2, 1.0), 600.0 * std::fabs(c.pitch) * c.timeScale, 6.0);
    }
}

TEST_F(AudioMixerTest, APlacedSourceOnTheLeftIsLouderInTheLeftChannel) {
    Camera& cam = MakeWith<Camera>("Main Camera");
    cam.object().SetTag("MainCamera");
    cam.object().AddComponent<AudioListener>();
    AudioSource& left = Source("Left");
    left.spatialBlend = 1.0f;
    left.transform().SetPosition(Vector3(-10, 0, 0));
    left.SetClip(Tone(2.0, 440));
    left.Play();
    Play(0.5);
    const Pcm pcm = Heard();
    EXPECT_GT(pcm.Rms(0, 0.1, 0.5), 4 * pcm.Rms(1, 0.1, 0.5));
    // The listener turned round: the same source is now on its right.
    cam.transform().SetRotation(Quaternion::Euler(0, 180, 0));
    std::vector<int16_t> drop;
    mixer->TakeSamples(drop);
    Play(0.5);
    EXPECT_GT(Heard().Rms(1, 0.1, 0.5), 4 * Heard().Rms(0, 0.1, 0.5));
}

TEST_F(AudioMixerTest, DistanceFadesAPlacedSoundButNotAFlatOne) {
    Camera& cam = MakeWith<Camera>("Main Camera");
    cam.object().SetTag("MainCamera");
    AudioSource& near = Source("Near");
    near.spatialBlend = 1.0f;
    near.minDistance = 2.0f;
    near.transform().SetPosition(Vector3(0, 0, 1));
    near.SetClip(Tone(3.0, 440));
    near.SetLoop(true);
    near.Play();
    Play(0.5);
    const double close = Heard().Rms(0.1, 0.5);
    near.transform().SetPosition(Vector3(0, 0, 20));  // ten times minDistance: a tenth
    std::vector<int16_t> drop;
    mixer->TakeSamples(drop);
    Play(0.5);
    EXPECT_NEAR(Heard().Rms(0.1, 0.5) / close, 0.1, 0.02);
    near.spatialBlend = 0.0f;  // flat: heard the same wherever it is
    mixer->TakeSamples(drop);
    Play(0.5);
    EXPECT_GT(Heard().Rms(0.1, 0.5), 0.5 * close);
}

TEST_F(AudioMixerTest, TwoVolleysOverlap) {
    AudioSource& s = Source();
    AudioClip& volley = Tone(0.5, 0, 0.2);  // a constant level, so overlapping ones add exactly
    s.PlayOneShot(volley);
    Play(0.25);
    s.PlayOneShot(volley);
    Play(1.0);
    const Pcm pcm = Heard();
    const double one = pcm.Mean(0, 0.05, 0.2);
    EXPECT_GT(one, 0.05);
    EXPECT_NEAR(pcm.Mean(0, 0.3, 0.45), 2 * one, 0.02 * one);  // both sound
    EXPECT_NEAR(pcm.Mean(0, 0.55, 0.7), one, 0.02 * one);      // the first has ended
    EXPECT_NEAR(pcm.Mean(0, 0.8, 1.2), 0.0, 1e-4);
}

TEST_F(AudioMixerTest, PauseMuteAndAPausedGameHoldTheSound) {
    AudioSource& s = Source();
    s.SetClip(Tone(1.0, 440));
    s.Play();
    Play(0.2);
    s.Pause();
    Play(0.3);
    s.UnPause();
    Play(0.2);
    s.SetMute(true);
    Play(0.2);
    s.SetMute(false);
    world->time().timeScale = 0;  // the pause menu
    Play(0.3);
    world->time().timeScale = 1;
    Play(0.7);
    const Pcm pcm = Heard();
    EXPECT_GT(pcm.Rms(0.02, 0.18), 0.2);
    EXPECT_LT(pcm.Rms(0.22, 0.48), 1e-3);  // paused
    EXPECT_GT(pcm.Rms(0.52, 0.68), 0.2);   // on from where it was held
    EXPECT_LT(pcm.Rms(0.76, 0.88), 1e-3);  // muted, after OpenAL's short fade (the clip goes on)
    EXPECT_LT(pcm.Rms(0.92, 1.18), 1e-3);  // time stands still
    EXPECT_GT(pcm.Rms(1.22, 1.58), 0.2);   // its last 0.4 s
    EXPECT_LT(pcm.Rms(1.62, 1.9), 1e-3);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioMixerTest, APausedMixerHoldsEverySoundAndGoesOnFromThere) {
    AudioSource& loop = Source("Hum");
    loop.SetClip(Tone(0.25, 220));
    loop.SetLoop(true);
    loop.Play();
    AudioSource& shot = Source("Gun");
    Play(0.2);
    shot.PlayOneShot(Tone(1.0, 660));
    Play(0.2);
    mixer->SetPaused(true);
    EXPECT_TRUE(mixer->paused());
    Play(0.3);
    mixer->SetPaused(false);
    Play(0.3);
    const Pcm pcm = Heard();
    EXPECT_GT(pcm.Rms(0.25, 0.38), 0.2);   // the hum and the shot
    EXPECT_LT(pcm.Rms(0.42, 0.68), 1e-3);  // both held by the pause
    EXPECT_GT(pcm.Rms(0.72, 0.98), 0.2);   // and on again
    EXPECT_EQ(mixer->voices(), 2);         // the hum and the shot both still sound
}

TEST_F(AudioMixerTest, VolumesMultiply) {
    AudioSource& s = Source();
    s.SetClip(Tone(2.0, 440));
    s.Play();
    Play(0.4);
    const double full = Heard().Rms(0.1, 0.4);
    s.SetVolume(0.5f);
    mixer->SetMasterVolume(0.5f);
    mixer->SetEffectsVolume(0.8f);
    std::vector<int16_t> drop;
    mixer->TakeSamples(drop);
    Play(0.4);
    EXPECT_NEAR(Heard().Rms(0.1, 0.4) / full, 0.5 * 0.5 * 0.8, 0.01);
}

TEST_F(AudioMixerTest, ADestroyedOrDisabledSourceFallsSilent) {
    AudioSource& a = Source("A");
    a.SetClip(Tone(3.0, 440));
    a.Play();
    AudioSource& b = Source("B");
    b.SetClip(Tone(3.0, 660));
    b.Play();
    Play(0.2);
    EXPECT_EQ(mixer->voices(), 2);
    world->DestroyImmediate(&a.object());
    b.SetEnabled(false);
    Play(0.3);
    EXPECT_EQ(mixer->voices(), 0);
    EXPECT_LT(Heard().Rms(0.3, 0.5), 1e-4);
}

TEST_F(AudioMixerTest, EqualRunsGiveEqualSamples) {
    auto run = [&] {
        ResetWorld();
        SetUp();
        AudioSource& s = Source();
        s.SetClip(Tone(1.0, 523));
        s.SetLoop(true);
        s.Play();
        Play(0.3);
        s.SetPitch(1.3f);
        s.PlayOneShot(Tone(0.2, 200));
        Play(0.3);
        return mixer->samples();
    };
    const std::vector<int16_t> first = run();
    EXPECT_EQ(run(), first);
}

}  // namespace
