// Histogram percentiles of frame times.
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace kosmara::app {

int FrameStats::BucketOf(double ms) {
    if (!(ms > kLowestMs)) return 0;  // NaN and tiny times alike
    const double i = std::floor(std::log(ms / kLowestMs) / std::log(kRatio));
    return static_cast<int>(std::min(i, static_cast<double>(kBuckets - 1)));
}

void FrameStats::Add(double ms) {
    if (!(ms >= 0)) ms = 0;
    ++counts_[static_cast<size_t>(BucketOf(ms))];
    min_ = count_ == 0 ? ms : std::min(min_, ms);
    max_ = count_ == 0 ? ms : std::max(max_, ms);
    ++count_;
}

double FrameStats::Percentile(double p) const {
    if (count_ == 0) return 0;
    // The rank of the sorted sample that is reported, as in ceil(p * n) - 1 over a sorted list.
    const auto rank = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(p * static_cast<double>(count_))));
    int64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += counts_[static_cast<size_t>(b)];
        if (seen < rank) continue;
        const double middle = kLowestMs * std::pow(kRatio, b + 0.5);
        return std::clamp(middle, min_, max_);
    }
    return max_;
}

}  // namespace kosmara::app
