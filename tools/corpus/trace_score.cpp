/*
 * Splits traces into lines and measures by dynamic programming how much of an expected trace
 * survives, in order, in the actual one.
 */
#include "tools/corpus/trace_score.h"

#include <algorithm>

namespace vt::corpus {

std::vector<std::string> TraceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

double InOrderShare(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    if (expected.empty()) return actual.empty() ? 1.0 : 0.0;
    // One row of the longest-common-subsequence table at a time.
    std::vector<std::size_t> row(actual.size() + 1, 0), next(actual.size() + 1, 0);
    // After each pass row[k] holds the best match between the expected lines so far and the first
    // k actual lines. Element 0 stays 0 in both rows. Expected a, b, c against actual a, c ends at
    // 2, a share of 0.67.
    for (const auto& e : expected) {
        for (std::size_t j = 0; j < actual.size(); ++j)
            next[j + 1] = e == actual[j] ? row[j] + 1 : std::max(row[j + 1], next[j]);
        row.swap(next);
    }
    return static_cast<double>(row.back()) / static_cast<double>(expected.size());
}

} // namespace vt::corpus
