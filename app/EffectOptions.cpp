/*
 * Declares the two look options on a command and hands their values to the viewer. AddTo must run
 * before the command line is parsed, ApplyTo after it.
 */
#include "app/EffectOptions.h"

#include <CLI/CLI.hpp>

#include "viewer/Viewer.h"

namespace kosmara::app {

void EffectOptions::AddTo(CLI::App& cmd) {
    cmd.add_option("--bloom", bloom, "Glow of engines, shots and lights: on or off")
        ->check(CLI::IsMember({"on", "off"}))
        ->default_str("on");
    cmd.add_option("--msaa", msaa,
                   "Samples per pixel of the 3D passes: auto (4 on a GPU, none on a software rasteriser), 0 "
                   "(none), 2, 4 or 8, as the GL allows")
        ->check(CLI::IsMember({"auto", "0", "2", "4", "8"}))
        ->capture_default_str();
}

void EffectOptions::ApplyTo(kosmara::viewer::Viewer& viewer) const {
    // stoi gets only "0", "2", "4" or "8" from the command line.
    viewer.SetEffects(bloom, msaa == "auto" ? kosmara::viewer::Viewer::kAutoSamples : std::stoi(msaa));
}

}  // namespace kosmara::app
