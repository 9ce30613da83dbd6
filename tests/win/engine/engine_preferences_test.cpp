// The user's preferences as a packed projector keeps them: the first run's defaults, the stored
// choices and the settings that force them, seen through the sound of the movie.

#include "swf/movie_writer.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/registry_access.h"
#include "win32/text.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vt::e2e {
namespace {

std::vector<std::uint8_t> SoundProbingMovie() {
    swf::ActionWriter actions;
    Probe(actions, "sound");
    return MovieRunning(actions);
}

TEST(EnginePreferences, TheFirstRunWritesTheMarkerAndTheDefaultsAndLaterRunsKeepTheUsersChoice) {
    PackRequest request = FreeRequest("First run", SoundProbingMovie());
    const std::string marker = "vt-first-run-" + std::to_string(GetCurrentProcessId());
    request.settings.SetByName("WritePrefDefaults", 1);
    request.settings.SetByName("InstanceName", marker);
    const std::uint8_t defaults[9] = {1, 1, 0, 0, 1, 0, 0, 1, 0};
    for (int i = 0; i < 9; ++i)
        request.settings.SetByName("PrefDefaults[" + std::to_string(i) + "]", defaults[i]);
    Projector projector(request);
    const std::wstring key = projector.PreferencesKey();

    const EngineRun first = RunUntilDone(projector);
    ASSERT_TRUE(first.movieDone);
    EXPECT_EQ(first.exitCode, 0u);
    EXPECT_EQ(first.ProbeResult("sound"), "audible");
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, win32::Utf8ToWide(marker)), 1u);
    const wchar_t* names[9] = {
        L"MouseInteraction", L"KeyboardInteraction", L"DisplayRight", L"Mute",          L"AudioMute",
        L"Desktop_Icon",     L"SystemTray_Icon",     L"AlwaysOnTop",  L"WindowsStartup"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, names[i]), defaults[i])
            << win32::WideToUtf8(names[i]);

    // The user turns the sound off; the next start reads that instead of writing the defaults again.
    WriteRegistryDword(HKEY_CURRENT_USER, key, L"Mute", 1);
    WriteRegistryDword(HKEY_CURRENT_USER, key, L"MouseInteraction", 0);
    const EngineRun second = RunUntilDone(projector);
    ASSERT_TRUE(second.movieDone);
    EXPECT_EQ(second.ProbeResult("sound"), "silent");
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Mute"), 1u);
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"MouseInteraction"), 0u);
}

TEST(EnginePreferences, WithoutWritePrefDefaultsNothingIsWrittenAtStart) {
    PackRequest request = FreeRequest("No defaults", SoundProbingMovie());
    request.settings.SetByName("InstanceName", "vt-no-defaults-" + std::to_string(GetCurrentProcessId()));
    request.settings.SetByName("PrefDefaults[3]", 1);
    Projector projector(request);
    const EngineRun run = RunUntilDone(projector);
    ASSERT_TRUE(run.movieDone);
    // The default alone mutes the movie.
    EXPECT_EQ(run.ProbeResult("sound"), "silent");
    const std::vector<std::wstring> names = RegistryValueNames(HKEY_CURRENT_USER, projector.PreferencesKey());
    EXPECT_EQ(std::find(names.begin(), names.end(), L"Mute"), names.end());
}

// A movie that plays on and probes the sound on every other frame.
std::vector<std::uint8_t> SoundProbingLoop() {
    swf::ActionWriter actions;
    Probe(actions, "sound");
    return swf::MovieWriter(6, 320 * 20, 200 * 20, 12).DoAction(actions).ShowFrame().ShowFrame().Finish();
}

// The sound and audio items of the player's menu reach the main window as its internal commands 136
// and 138: each flips its preference, saves it, and the movie's sound follows at once.
TEST(EnginePreferences, TheMenusSoundAndAudioItemsToggleTheirPreferences) {
    PackRequest request = FreeRequest("Toggles", SoundProbingLoop());
    request.settings.SetByName("LoopMovie", 1);
    request.settings.SetByName("PlayAtStart", 1);
    Projector projector(request);
    const std::wstring key = projector.PreferencesKey();
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Toggles");
    ASSERT_TRUE(window);
    // The sound probes traced after `from` lines include one with this result.
    const auto probedAfter = [&](std::size_t from, const std::string& heard) {
        return WaitUntil(
            [&] {
                const std::vector<std::string> lines = ReadLines(projector.TracePath());
                return lines.size() > from && std::find(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                                        lines.end(), "probe\tsound\t" + heard) != lines.end();
            },
            kEngineTimeout);
    };
    const auto toggle = [&](WPARAM command) {
        const std::size_t from = ReadLines(projector.TracePath()).size();
        ::PostMessageW(window->handle, WM_COMMAND, command, 0);
        return from;
    };
    ASSERT_TRUE(probedAfter(0, "audible"));

    EXPECT_TRUE(probedAfter(toggle(136), "silent"));
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Mute"), 1u);
    EXPECT_TRUE(probedAfter(toggle(136), "audible"));
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Mute"), 0u);

    toggle(138);
    EXPECT_TRUE(WaitUntil([&] { return ReadRegistryDword(HKEY_CURRENT_USER, key, L"AudioMute") == 1u; },
                          kEngineTimeout));
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
}

struct SoundCase {
    const char* name;
    int soundForce; // 2 leaves the choice to the user; below 2 the sound is on when 1
    std::optional<DWORD> storedMute;
    const char* heard;
};

class EngineSound : public ::testing::TestWithParam<SoundCase> {};

// A forced choice wins in memory and leaves the stored one alone.
TEST_P(EngineSound, TheMovieIsSilentWhenTheMutePreferenceIsOn) {
    const SoundCase& c = GetParam();
    PackRequest request = FreeRequest("Sound", SoundProbingMovie());
    request.settings.SetByName("SoundForce", c.soundForce);
    Projector projector(request);
    if (c.storedMute)
        WriteRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"Mute", *c.storedMute);
    const EngineRun run = RunUntilDone(projector);
    ASSERT_TRUE(run.movieDone);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.ProbeResult("sound"), c.heard);
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"Mute"), c.storedMute);
}

INSTANTIATE_TEST_SUITE_P(Mute, EngineSound,
                         ::testing::Values(SoundCase{"StoredOn", 2, 1, "silent"},
                                           SoundCase{"NothingStored", 2, std::nullopt, "audible"},
                                           SoundCase{"ForcedSilentOverStoredOff", 0, 0, "silent"},
                                           SoundCase{"ForcedAudibleOverStoredOn", 1, 1, "audible"}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vt::e2e
