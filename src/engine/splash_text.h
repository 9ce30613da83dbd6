#pragma once

#include <string>
#include <string_view>

namespace vt {

// The picture file named by a splash or credits command line ("program picture parameters"): the first
// word and the trailing parameters are dropped, and double quotes around the rest are removed.
std::string SplashImageFileName(std::string_view commandText);

inline constexpr std::string_view kSplashErrorTitle = "Splash Screen Error";
inline constexpr std::string_view kCreditsErrorTitle = "Credits Screen Error";
// "Splash Screen Image " + path + " not found!"
std::string SplashImageMissingMessage(std::string_view path);
// "Credits Screen Image " + path + " not found!"
std::string CreditsImageMissingMessage(std::string_view path);

// How many 100 ms waits a screen shown for that many seconds takes; none for a negative time.
int ScreenWaitSteps(int seconds);

} // namespace vt
