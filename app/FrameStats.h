// FrameStats: the median, 99th percentile and maximum of a run's frame times in fixed memory.
//
// Times go into a histogram of logarithmic buckets 2% wide (0.1 microseconds to 1000 seconds), so a
// run of any length keeps the same few kilobytes; a percentile reads as its bucket's middle (within
// 1% of the true value) and never outside the smallest and largest time seen. The maximum is exact.
#pragma once
#include <array>
#include <cstdint>

namespace kosmara::app {

class FrameStats {
public:
    void Add(double ms);
    // The value below which a fraction `p` (0 to 1) of the frames lie; 0 when there are none.
    double Percentile(double p) const;
    double max() const { return count_ ? max_ : 0; }
    int64_t count() const { return count_; }

private:
    static constexpr double kLowestMs = 1e-4;
    static constexpr double kRatio = 1.02;
    static constexpr int kBuckets = 1164;  // kLowestMs * kRatio^kBuckets is past 1e6 ms
    static int BucketOf(double ms);

    std::array<int64_t, kBuckets> counts_{};
    int64_t count_ = 0;
    double min_ = 0, max_ = 0;
};

}  // namespace kosmara::app
