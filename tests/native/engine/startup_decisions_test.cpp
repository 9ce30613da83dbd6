/*
 * Checks small decisions made at start-up, each a function whose result depends only on its
 * arguments, so most tests are tables of inputs and expected results. They cover the initial
 * folder, the environment variables, the splash picture's name and waiting time, the command
 * before showing, the Windows family and the movie's quality. The functions do not call on one
 * another here, and the tests can run in any order.
 */
#include "engine/engine_environment.h"
#include "engine/initial_dir.h"
#include "engine/os_version.h"
#include "engine/splash_text.h"
#include "engine/start_commands.h"
#include "engine/start_quality.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Only mode 0 looks at the extra items. That is why InitialDirNeedsScan is true for 0 alone: in
// modes 1 and 2 the answer is known without searching. Unknown modes, such as -1, fall back to the
// current directory.
TEST(ChooseInitialDir, ByModeAndExtraItems) {
    const struct {
        std::int32_t mode;
        bool extra;
        InitialDirSource source;
    } cases[] = {
        {0, true, InitialDirSource::RuntimeFolder},    {0, false, InitialDirSource::CurrentDirectory},
        {1, false, InitialDirSource::RuntimeFolder},   {2, true, InitialDirSource::CurrentDirectory},
        {3, true, InitialDirSource::CurrentDirectory}, {-1, true, InitialDirSource::CurrentDirectory}};
    for (const auto& c : cases)
        EXPECT_EQ(ChooseInitialDir(c.mode, c.extra), c.source) << c.mode << " " << c.extra;
    EXPECT_TRUE(InitialDirNeedsScan(0));
    EXPECT_FALSE(InitialDirNeedsScan(1));
    EXPECT_FALSE(InitialDirNeedsScan(2));
}

TEST(EngineEnvironmentVariables, NamesAndValues) {
    EngineEnvironmentInputs in;
    in.enginePath = "C:\\Apps\\demo.exe";
    in.processId = 1234;
    // Window handles are written in decimal: 0x10080 is 65536 + 128 = 65664. The same number also
    // appears under the program's own file name.
    in.mainWindow = 0x10080;
    in.initialDir = "C:\\Temp\\Wdx_Rt\\";
    in.movieFileName = "Intro.swf";
    in.runtimeDir = "C:\\Temp\\Wdx_Rt\\";
    using Vars = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(EngineEnvironmentVariables(in),
              (Vars{{"WendrixLocalDir_Engine", "C:\\Apps\\demo.exe"},
                    {"WendrixEngine_ID", "1234"},
                    {"WendrixEngine_WH", "65664"},
                    {"demo.exe", "65664"},
                    {"WendrixLocalDir_Projector", "C:\\Temp\\Wdx_Rt\\Intro.swf"},
                    {"WendrixLocalDir_RootDir", "C:\\Temp\\Wdx_Rt"},
                    {"WendrixLocalDir_InitialDir", "C:\\Temp\\Wdx_Rt"}}));

    // A drive's root keeps its backslash; an initial folder without one gets one before the movie's name.
    in.initialDir = "D:\\";
    auto vars = EngineEnvironmentVariables(in);
    // Index 4 is the movie's path and index 6 the initial folder, so the order of the list matters
    // here.
    EXPECT_EQ(vars[4].second, "D:\\Intro.swf");
    EXPECT_EQ(vars[6].second, "D:\\");
    in.initialDir = "D:\\Movies";
    EXPECT_EQ(EngineEnvironmentVariables(in)[4].second, "D:\\Movies\\Intro.swf");
}

// The program goes first, up to the first blank, and then the last word if another unquoted blank
// remains. So "logo.bmp 5 fade" loses only "fade". Quotes are removed when there is something
// between them.
TEST(SplashImageFileName, DropsTheProgramAndTheTrailingParameters) {
    const struct {
        const char* text;
        const char* file;
    } cases[] = {
        {"splash.dll logo.bmp", "logo.bmp"},
        {"splash.dll logo.bmp 5 fade", "logo.bmp 5"}, // only the last word after the picture goes
        {"splash.dll \"my logo.bmp\" 5", "my logo.bmp"},
        {"splash.dll \"my logo.bmp\"", "my logo.bmp"},
        {"logo.bmp", "logo.bmp"},    // no blank: nothing to drop
        {"splash.dll \"\"", "\"\""}, // too short to lose its quotes
        {"splash.dll \"a\"", "a"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SplashImageFileName(c.text), c.file) << c.text;
}

TEST(SplashText, MessagesAndWaits) {
    EXPECT_EQ(SplashImageMissingMessage("C:\\Temp\\Wdx_Rt\\logo.bmp"),
              "Splash Screen Image C:\\Temp\\Wdx_Rt\\logo.bmp not found!");
    EXPECT_EQ(CreditsImageMissingMessage("x.bmp"), "Credits Screen Image x.bmp not found!");
    EXPECT_EQ(ScreenWaitSteps(3), 30);
    EXPECT_EQ(ScreenWaitSteps(0), 0);
    EXPECT_EQ(ScreenWaitSteps(-2), 0);
    // Each unit makes ten steps. For the largest number a 32-bit product would wrap round to -10
    // and end the wait at once, so the result has to stay positive.
    EXPECT_GT(ScreenWaitSteps(0x7FFFFFFF), 0);
}

// The prefix must start the text and include the equals sign, though its case is free. A missing
// prefix and an empty command give the same empty result.
TEST(BeforeShowCommand, RestOfTheFirstLineAfterThePrefix) {
    const struct {
        const char* text;
        const char* command;
    } cases[] = {{"beforeshow=tool.exe /x\r\nother", "tool.exe /x"},
                 {"BeforeShow=plugin.dll\nmore", "plugin.dll"},
                 {"beforeshow=", ""},
                 {"beforeshow", ""},
                 {" beforeshow=x", ""},
                 {"aftershow=x", ""},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(BeforeShowCommand(c.text), c.command) << c.text;
}

// The first argument separates the two Windows lines, since version 4.0 exists in both: false
// gives Windows 95 and true gives NT 4.
TEST(DetectOsFlags, FamiliesByVersion) {
    EXPECT_TRUE(DetectOsFlags(false, 4, 0).Windows95);
    EXPECT_TRUE(DetectOsFlags(false, 4, 10).Windows98);
    EXPECT_TRUE(DetectOsFlags(false, 4, 90).WindowsME);
    EXPECT_TRUE(DetectOsFlags(true, 4, 0).WindowsNT4);
    EXPECT_TRUE(DetectOsFlags(true, 5, 1).Windows2000XP);
    EXPECT_TRUE(UsesWholeScreen(DetectOsFlags(false, 4, 0)));
    EXPECT_TRUE(UsesWholeScreen(DetectOsFlags(true, 4, 0)));
    EXPECT_FALSE(UsesWholeScreen(DetectOsFlags(false, 4, 10)));
    EXPECT_FALSE(UsesWholeScreen(DetectOsFlags(true, 6, 1)));
    // Both conditions are needed: a major version of at least 5 and enough colour depth, with 16
    // bits accepted and 8 refused.
    EXPECT_TRUE(LayeredAvailable(5, 16));
    EXPECT_TRUE(LayeredAvailable(10, 32));
    EXPECT_FALSE(LayeredAvailable(5, 8));
    EXPECT_FALSE(LayeredAvailable(4, 32));
}

TEST(StartQuality, ChoiceByWindowKind) {
    EXPECT_EQ(StartQuality(1, 3, false).Quality, 0);
    EXPECT_EQ(StartQuality(1, 3, true).Quality, 1);
    EXPECT_EQ(StartQuality(2, 0, false).Quality2, "Medium");
    // Quality is optional, so this checks that it is absent, which is not the same as the 0
    // expected in the first case.
    EXPECT_FALSE(StartQuality(2, 0, false).Quality);
    for (std::int32_t leave : {0, 4, -1}) {
        auto setting = StartQuality(leave, leave, false);
        EXPECT_FALSE(setting.Quality);
        EXPECT_FALSE(setting.Quality2);
    }
}

} // namespace
} // namespace vt
