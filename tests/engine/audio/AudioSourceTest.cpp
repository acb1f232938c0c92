// Audio playback state over game time: clip ends, loops, one-shots overlapping, pause, pitch.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;

namespace {

// Steps a source through game time in fixed frames and checks what it reports about its clip, its
// one-shots and its position. Each test makes a source and its clips in the test world, starts
// playback and advances frames. Frame lengths and most clip lengths are binary fractions such as
// 0.25, so positions add up without rounding and an end falls on a known frame. A clip counts as
// over on the frame that reaches its length, not the one after.
class AudioSourceTest : public kosmara::testing::TestWorld {
protected:
    AudioClip& Clip(float seconds) { return world->CreateAsset<AudioClip>("Clip", seconds); }
    // The name matters: the log tests below expect 'Speaker' in the messages.
    AudioSource& Source() { return MakeWith<AudioSource>("Speaker"); }
};

TEST_F(AudioSourceTest, AFiniteClipEndsAfterItsLength) {
    AudioSource& s = Source();
    s.SetClip(Clip(1.0f));
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    Frames(3, 0.25f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.75f);
    // The fourth frame brings the position to 4 x 0.25 = 1, the full length, so playback ends and
    // the position goes back to 0.
    Frame(0.25f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchScalesThePlaybackRate) {
    struct Case {
        float pitch;
        int framesPlaying;  // frames of 0.25 s after which it still plays
    };
    // On a 1 s clip, pitch 2 covers 0.5 a frame and ends on the second. Pitch 0.5 covers 0.125,
    // stands at 0.875 after seven frames and ends on the eighth. Pitch -1 takes as long as pitch
    // 1: it still plays after three frames and ends on the fourth.
    const Case cases[] = {{2.0f, 1}, {0.5f, 7}, {-1.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        // Each case starts in a new world, so the source and clip have to be made after this call.
        ResetWorld();
        AudioSource& s = Source();
        s.SetClip(Clip(1.0f));
        s.SetPitch(c.pitch);
        s.Play();
        Frames(c.framesPlaying, 0.25f);
        EXPECT_TRUE(s.isPlaying());
        Frame(0.25f);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST_F(AudioSourceTest, APitchChangeMidwayAppliesFromThen) {
    AudioSource& s = Source();
    s.SetClip(Clip(1.0f));
    s.Play();
    Frame(0.25f);
    s.SetPitch(3.0f);
    // Only the time after the change runs at the new rate: 0.25 + 3 x 0.125 = 0.625.
    Frame(0.125f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.625f);
    Frame(0.125f);  // 0.25 + 3 x 0.25 = 1: done
    EXPECT_FALSE(s.isPlaying());
    // Pitch is limited to 3 at the top, so 9 is stored as 3.
    s.SetPitch(9.0f);
    EXPECT_EQ(s.pitch(), 3.0f);
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndWraps) {
    AudioSource& s = Source();
    s.SetClip(Clip(1.0f));
    s.SetLoop(true);
    s.Play();
    // Ten frames cover 2.5 s: two full passes of the 1 s clip, then 0.5 into the third.
    Frames(10, 0.25f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    s.SetLoop(false);  // the current pass finishes, then it ends
    Frame(0.25f);
    EXPECT_TRUE(s.isPlaying());
    Frame(0.25f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
    AudioSource& s = Source();
    AudioClip& shot = Clip(0.5f);
    AudioClip& other = Clip(0.25f);
    // The first shot runs from 0 to 0.5 s, the second from 0.25 to 0.75 and the short one from
    // 0.25 to 0.5. That is why the count goes 3, 1, 0.
    s.PlayOneShot(shot);
    Frame(0.25f);
    s.PlayOneShot(shot, 0.5f);
    s.PlayOneShot(other);
    EXPECT_EQ(s.oneShotCount(), 3);
    EXPECT_EQ(s.oneShotCount(shot), 2);
    EXPECT_EQ(s.oneShotCount(other), 1);
    // No clip was ever set here, so one-shots alone are enough to make the source count as
    // playing.
    EXPECT_TRUE(s.isPlaying());
    Frame(0.25f);  // the first and the short one are done
    EXPECT_EQ(s.oneShotCount(), 1);
    EXPECT_EQ(s.oneShotCount(shot), 1);
    EXPECT_EQ(s.oneShotCount(other), 0);
    Frame(0.25f);
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsIgnoreLoopAndLeaveTheClipAlone) {
    AudioSource& s = Source();
    s.SetClip(Clip(2.0f));
    s.SetLoop(true);
    s.Play();
    Frame(0.25f);
    s.PlayOneShot(Clip(0.5f));
    // Two frames use up the 0.5 s one-shot, and the loop flag does not start it again. The clip
    // moves on undisturbed from 0.25 to 0.75.
    Frames(2, 0.25f);
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.75f);
}

TEST_F(AudioSourceTest, StopEndsEverythingAndPauseHolds) {
    AudioSource& s = Source();
    s.SetClip(Clip(1.0f));
    s.Play();
    s.PlayOneShot(Clip(1.0f));
    Frame(0.25f);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    // Five seconds pass, far more than either sound lasts, so anything still advancing during the
    // pause would have ended.
    Frames(20, 0.25f);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.25f);
    EXPECT_EQ(s.oneShotCount(), 1);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_EQ(s.time(), 0.0f);
    s.Play();  // from the start again
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStart) {
    AudioSource& s = Source();
    s.SetClip(Clip(1.0f));
    s.Play();
    Frame(0.5f);
    s.Play();
    EXPECT_EQ(s.time(), 0.0f);
    // Without the restart the position would be 0.5 + 0.75, past the end of the clip.
    Frames(3, 0.25f);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, GameTimeScaleSlowsPlayback) {
    AudioSource& s = Source();
    s.SetClip(Clip(1.0f));
    s.Play();
    world->time().timeScale = 0.5f;
    // At half scale a 0.25 frame advances the clip by 0.125: seven frames reach 0.875 and the
    // eighth ends it.
    Frames(7, 0.25f);
    EXPECT_TRUE(s.isPlaying());
    Frame(0.25f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeDoNotStopPlayback) {
    AudioSource& s = Source();
    s.SetClip(Clip(1.0f));
    s.SetLoop(true);
    s.SetMute(true);
    s.Play();
    // Volume is held between 0 and 1, so 1.2 becomes 1 and -1 becomes 0. Neither silence nor mute
    // ends playback.
    s.SetVolume(1.2f);
    EXPECT_EQ(s.volume(), 1.0f);
    s.SetVolume(-1.0f);
    EXPECT_EQ(s.volume(), 0.0f);
    Frame(0.25f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(s.mute());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOne) {
    AudioSource& s = Source();
    s.SetClip(Clip(1.0f));
    s.Play();
    s.SetClip(Clip(3.0f));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisablingStops) {
    auto t = SceneObject::CreateTemplate("Engine");
    auto& ts = t->AddComponent<AudioSource>();
    ts.SetClip(Clip(1.0f));
    ts.SetLoop(true);
    SceneObject* o = world->Instantiate(t.get());
    auto* s = o->GetComponent<AudioSource>();
    // Nothing called Play and playOnAwake was not touched, so starting on creation is the default.
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());  // plays on each enable
    // Changed on the template, so the instance made next stays silent.
    ts.playOnAwake = false;
    EXPECT_FALSE(world->Instantiate(t.get())->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceOrAMissingClipPlaysNothingAndSaysSo) {
    AudioSource& s = Source();
    s.SetClip(Clip(1.0f));
    s.SetEnabled(false);
    s.Play();
    s.PlayOneShot(Clip(1.0f));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(LogHas(LogLevel::Warning, "AudioSource.Play on 'Speaker': the source is disabled"));
    EXPECT_TRUE(LogHas(LogLevel::Warning, "AudioSource.PlayOneShot on 'Speaker'"));
    // Enabled again so that the unset clip is the only reason left to refuse; this is logged as an
    // error, while a disabled source only gives a warning.
    s.SetEnabled(true);
    s.PlayOneShot(Ref<AudioClip>());
    EXPECT_TRUE(LogHas(LogLevel::Error, "AudioSource.PlayOneShot on 'Speaker': the clip is unset"));
    EXPECT_EQ(s.oneShotCount(), 0);
}

TEST_F(AudioSourceTest, ADestroyedClipEndsPlayback) {
    AudioSource& s = Source();
    AudioClip& c = Clip(10.0f);
    s.SetClip(c);
    s.Play();
    s.PlayOneShot(c);
    // The clip lasts 10 s, so after one short frame only its destruction can explain why both the
    // main playback and the one-shot are over.
    world->DestroyImmediate(&c);
    Frame(0.25f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0);
}

}  // namespace
