// The thruster's engine sound as heard through the offline mixer: it fades in and out at 5 volume
// units a second, so from a tenth to nine tenths of its level takes 0.8 / 5 = 0.16 s either way.
#include <gtest/gtest.h>

#include "SceneryTestSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "scenery/Thruster.h"
#include "support/Pcm.h"

using Vantrel::Kosmara::Thruster;

namespace {

class ThrusterSoundTest : public kosmara::testing::SceneryTest {
protected:
    // Frames of 1/60 s with the mixer after each; returns the left channel's loudness per 10 ms.
    std::vector<double> Listen(engine::AudioMixer& mixer, double seconds) {
        std::vector<int16_t> drop;
        mixer.TakeSamples(drop);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frame(1.0f / 60.0f);
            mixer.Update(*world);
        }
        const kosmara::testing::Pcm pcm{mixer.samples(), mixer.rate()};
        std::vector<double> rms;
        for (double t = 0; t + 0.01 <= seconds; t += 0.01)
            rms.push_back(pcm.Rms(0, t, t + 0.01));
        return rms;
    }
    // Seconds from the first window at or past `from` × full to the first at or past `to` × full
    // (for a fall, from the last window above to the first below).
    static double Span(const std::vector<double>& rms, double full, double from, double to) {
        auto first = [&](double level, bool rising) {
            for (size_t i = 0; i < rms.size(); ++i)
                if (rising ? rms[i] >= level * full : rms[i] <= level * full)
                    return static_cast<double>(i) * 0.01;
            return -1.0;
        };
        return from < to ? first(to, true) - first(from, true) : first(to, false) - first(from, false);
    }
};

TEST_F(ThrusterSoundTest, TheEngineSoundRampsAtFiveUnitsASecond) {
    std::string why;
    auto mixer = engine::AudioMixer::OpenOffline(why);
    ASSERT_TRUE(mixer) << why;
    engine::SceneObject& ship = Make("Ship");
    ship.AddComponent<engine::RigidBody>().useGravity = false;
    engine::SceneObject& nozzle = Make("Thruster", &ship);
    nozzle.AddComponent<engine::Light>();
    nozzle.AddComponent<engine::ParticleSystem>();
    auto& audio = nozzle.AddComponent<engine::AudioSource>();
    auto& clip = world->CreateAsset<engine::AudioClip>("Engine");
    clip.SetData(kosmara::testing::ToneData(1.0, 200, 0.5));  // a steady tone that loops cleanly
    audio.SetClip(clip);
    Thruster& thruster = nozzle.AddComponent<Thruster>();

    EXPECT_LT(Listen(*mixer, 0.5).back(), 1e-4);  // set up muted, fading out unheard
    thruster.StartThruster();
    const std::vector<double> rise = Listen(*mixer, 0.6);
    const double full = rise.back();
    EXPECT_GT(full, 0.1);
    EXPECT_NEAR(Span(rise, full, 0.1, 0.9), 0.16, 0.03);
    thruster.StopThruster();
    const std::vector<double> fall = Listen(*mixer, 0.6);
    EXPECT_NEAR(Span(fall, full, 0.9, 0.1), 0.16, 0.03);
    EXPECT_LT(fall.back(), 1e-4);  // muted at 0.01
}

}  // namespace
