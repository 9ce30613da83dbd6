#pragma once

#include <algorithm>
#include <vector>

namespace vt::bench {

// The middle of the samples (the mean of the two middle ones for an even count); 0 for none.
inline double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

inline constexpr double kMiB = 1024.0 * 1024.0;

} // namespace vt::bench
