// Offline mixing at scale: 8, 64 and 256 sources, each looping a placed engine hum and firing a shot
// every half second, around a listener, mixed through the loopback device frame by frame. The counter
// gives the time per playing source per frame (one frame is 800 samples at 48 kHz and 60 frames a
// second): the mixer's own work of reading the sources and OpenAL's mixing together.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/AllTypes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

std::shared_ptr<const AudioClipData> Tone(double seconds, double hz) {
    auto d = std::make_shared<AudioClipData>();
    d->frequency = 24000;
    d->channels = 1;
    d->samples.resize(static_cast<size_t>(seconds * d->frequency));
    for (size_t i = 0; i < d->samples.size(); ++i)
        d->samples[i] =
            static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * static_cast<double>(i) / d->frequency));
    return d;
}

void BM_MixSources(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    kosmara::app::RegisterAllTypes();
    WorldOptions o;
    o.settingsInMemory = true;
    World world(o);
    world.log().AddSink([](const LogEntry&) {});
    std::string why;
    auto mixer = AudioMixer::OpenOffline(why);
    if (!mixer) {
        state.SkipWithError(why.c_str());
        return;
    }
    SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    AudioClip& hum = world.CreateAsset<AudioClip>("Hum");
    hum.SetData(Tone(2.0, 110));
    AudioClip& shot = world.CreateAsset<AudioClip>("Shot");
    shot.SetData(Tone(0.3, 900));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.CreateObject("Craft");
        const float a = static_cast<float>(i) * 2.399963f;  // golden angle: spread all round
        o.transform().SetPosition(Vector3(std::cos(a), 0.1f * static_cast<float>(i % 7), std::sin(a)) *
                                  50.0f);
        AudioSource& s = o.AddComponent<AudioSource>();
        s.spatialBlend = 1;
        s.minDistance = 10;
        s.SetClip(hum);
        s.SetLoop(true);
        s.SetPitch(0.8f + 0.4f * static_cast<float>(i % 5) / 5.0f);
        s.Play();
        sources.push_back(&s);
    }
    int64_t frame = 0;
    for (auto _ : state) {
        world.RunFrame(kDt);
        // Each source fires once every 30 frames, staggered.
        for (int i = 0; i < n; ++i)
            if ((frame + i) % 30 == 0) sources[static_cast<size_t>(i)]->PlayOneShot(shot, 0.5f);
        mixer->Update(world);
        mixer->ClearSamples();
        ++frame;
    }
    state.counters["us/source/frame"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["voices"] = mixer->voices();
}

BENCHMARK(BM_MixSources)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
