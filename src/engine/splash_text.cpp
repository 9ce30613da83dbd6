/*
 * Extracts the picture file name from a command line and supplies the error texts and wait count
 * of picture screens.
 */
#include "engine/splash_text.h"

#include <climits>

namespace vt {

std::string SplashImageFileName(std::string_view commandText) {
    std::string text(commandText);
    if (auto blank = text.find(' '); blank != std::string::npos) text.erase(0, blank + 1);

    // Only a blank after the last quote starts the parameters: `x "a b.bmp" 5` gives `a b.bmp`.
    const auto quote = text.rfind('"');
    const auto from = quote == std::string::npos ? 0 : quote + 1;
    if (auto blank = text.rfind(' '); blank != std::string::npos && blank >= from) text.erase(blank);

    if (text.size() > 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

std::string SplashImageMissingMessage(std::string_view path) {
    return "Splash Screen Image " + std::string(path) + " not found!";
}

std::string CreditsImageMissingMessage(std::string_view path) {
    return "Credits Screen Image " + std::string(path) + " not found!";
}

int ScreenWaitSteps(int seconds) {
    if (seconds <= 0) return 0;
    // Above INT_MAX / 10 the product would overflow, so the count is capped.
    return seconds > INT_MAX / 10 ? INT_MAX : seconds * 10;
}

} // namespace vt
