// Joins a render's PNG frames and its WAV sound into one video file with ffmpeg, run as an outside
// program (Debian's ffmpeg). Each frame is shown from the moment of the run it was drawn at until the
// next one, on the sound's clock, so picture and sound stay together whatever the game's time scale.
#pragma once
#include <string>
#include <vector>

namespace kosmara::app {

class VideoJoin {
public:
    struct Frame {
        std::string file;
        double at;  // seconds of the run's real time (frames × 1/fps): the sound's clock
    };
    // Writes `video` (its extension picks the container, e.g. .mp4) from `frames`, shown until `end`,
    // and the sound `wav`. False with the reason; a missing ffmpeg says so and how to get it.
    static bool Write(const std::vector<Frame>& frames, double end, const std::string& wav,
                      const std::string& video, std::string& error);
};

}  // namespace kosmara::app
