#include "base/bytes.h"
#include "base/stream.h"
#include "config/engine_settings.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace vt {
namespace {

struct Expected {
    const char* name;
    std::size_t offset;
    std::size_t size;
};

// The record layout as documented for the product's builders, typed in independently of the layout list.
const Expected kLayout[] = {
    {"UseCustomSize", 0, 1},
    {"TransparentWindow", 1, 1},
    {"PlayAtStart", 2, 1},
    {"LoopMovie", 3, 1},
    {"WindowWidth", 4, 4},
    {"WindowHeight", 8, 4},
    {"ClickToMove", 12, 1},
    {"StayOnTop", 13, 1},
    {"AlwaysFullScreen", 14, 1},
    {"OpaquePlayer", 15, 1},
    {"MovementMode", 16, 4},
    {"Title", 20, 1024},
    {"SetupCaption", 1044, 256},
    {"AboutText", 1300, 1024},
    {"SetupLabels[0]", 2324, 128},
    {"SetupLabels[8]", 3348, 128},
    {"CustomMenuLines", 3476, 1024},
    {"BackgroundColor", 4500, 4},
    {"Quality[0]", 4504, 4},
    {"Quality[1]", 4508, 4},
    {"OfferPlayerInstall", 4512, 1},
    {"OfferPlayerDownload", 4513, 1},
    {"DragWhileCaptured", 4514, 1},
    {"FollowMouseValue", 4516, 4},
    {"OnTopValue", 4520, 4},
    {"BounceValue", 4524, 4},
    {"DesktopIconForce", 4528, 4},
    {"TrayIconForce", 4532, 4},
    {"StartInTray", 4536, 4},
    {"SoundForce", 4540, 4},
    {"AudioForce", 4544, 4},
    {"LoopAudioFile", 4548, 4},
    {"AudioOption", 4552, 4},
    {"MouseInteractionForce", 4556, 4},
    {"AllowWindowsStartup", 4560, 4},
    {"KeyboardInteractionForce", 4564, 4},
    {"RightClickMenuForce", 4568, 4},
    {"BlockTaskSwitch", 4572, 4},
    {"BlockAltF4", 4576, 4},
    {"AlwaysAtBottom", 4580, 4},
    {"PrintScreenToMovie", 4584, 4},
    {"BlockSystemKeys", 4588, 4},
    {"MenuSwitches[0]", 4592, 4},
    {"MenuSwitches[1]", 4596, 4},
    {"MenuSwitches[2]", 4600, 4},
    {"InitialDirMode", 4604, 4},
    {"MenuSwitches[3]", 4608, 4},
    {"BlockScreenSaver", 4612, 4},
    {"EscapeCloses", 4616, 4},
    {"SingleInstance", 4620, 4},
    {"InstanceName", 4624, 1024},
    {"HideCursor", 5648, 4},
    {"HideTaskbarButton", 5652, 4},
    {"StartMaximized", 5656, 1},
    {"KeepAspect", 5660, 4},
    {"SizeableBorder", 5664, 4},
    {"AlwaysOnTopForce", 5668, 4},
    {"SizeInPercent", 5672, 4},
    {"NoWindowFrame", 5676, 4},
    {"UseSkin", 5680, 4},
    {"ShowMinButton", 5684, 1},
    {"ShowMaxButton", 5685, 1},
    {"ShowCloseButton", 5686, 1},
    {"ShowCaptionLabel", 5687, 1},
    {"MaxButtonAnchors", 5688, 1},
    {"MinButtonAnchors", 5692, 1},
    {"CloseButtonAnchors", 5696, 1},
    {"MaxButtonLeft", 5700, 4},
    {"MaxButtonTop", 5704, 4},
    {"MinButtonLeft", 5708, 4},
    {"MinButtonTop", 5712, 4},
    {"CloseButtonLeft", 5716, 4},
    {"CloseButtonTop", 5720, 4},
    {"IconSize", 5724, 4},
    {"IconLeft", 5728, 4},
    {"IconTop", 5732, 4},
    {"SizingWidth", 5736, 4},
    {"DesignWidth", 5740, 4},
    {"DesignHeight", 5744, 4},
    {"CaptionLeft", 5748, 4},
    {"CaptionTop", 5752, 4},
    {"CaptionAnchors", 5756, 1},
    {"CaptionFontColor", 5760, 4},
    {"CaptionFontHeight", 5764, 4},
    {"CaptionFontName", 5768, 1032},
    {"CaptionFontStyle", 6800, 1},
    {"CaptionFontCharset", 6804, 1},
    {"NoCaptionBar", 6808, 4},
    {"WindowLeft", 6812, 4},
    {"WindowTop", 6816, 4},
    {"MonitorMode", 6820, 4},
    {"FullScreenPending", 6824, 4},
    {"MonitorIndex", 6828, 4},
    {"VerticalPlacement", 6832, 4},
    {"HorizontalPlacement", 6836, 4},
    {"PasswordCheck", 6840, 4},
    {"DialogTitle", 6844, 1024},
    {"ShowProgress", 10440, 4},
    {"ProgressText", 10444, 1024},
    {"PasswordRequired", 11468, 4},
    {"PasswordPrompt", 11472, 1024},
    {"WrongPasswordText", 12496, 1024},
    {"SplashSeconds", 13520, 4},
    {"SplashImage", 13524, 1024},
    {"StartCommands", 14548, 2048},
    {"CommandPrefixTable", 16596, 16384},
    {"RemovedPlayerMenuCount", 32980, 4},
    {"RemovedPlayerMenuIds[0]", 32984, 4},
    {"RemovedPlayerMenuIds[100]", 33384, 4},
    {"FullScreenMode", 33388, 4},
    {"MenuItems.CloseCaption", 33392, 127},
    {"MenuItems.SetupCaption", 33392 + 128, 127},
    {"MenuItems.MinimizeCaption", 33392 + 256, 127},
    {"MenuItems.RestoreCaption", 33392 + 384, 127},
    {"MenuItems.MaximizeCaption", 33392 + 512, 127},
    {"MenuItems.TrayLeftButton", 33392 + 640, 1},
    {"MenuItems.AlwaysOnTopCaption", 33392 + 641, 127},
    {"MenuItems.SoundCaption", 33392 + 769, 127},
    {"MenuItems.AudioCaption", 33392 + 897, 127},
    {"MenuItems.AlwaysOnTopSwitch", 33392 + 1028, 4},
    {"MenuItems.SoundSwitch", 33392 + 1032, 4},
    {"MenuItems.AudioSwitch", 33392 + 1036, 4},
    {"MenuItems.StartupCaption", 33392 + 1040, 127},
    {"MenuItems.StartupSwitch", 33392 + 1168, 4},
    {"PrefDefaults[0]", 34564, 1},
    {"PrefDefaults[8]", 34572, 1},
    {"WritePrefDefaults", 34573, 1},
    {"RememberPosition", 34574, 1},
    {"JoystickMode", 34576, 4},
    {"DockTop", 34580, 4},
    {"DockLeft", 34584, 4},
    {"DockBottom", 34588, 4},
    {"DockRight", 34592, 4},
    {"DockSize", 34596, 4},
    {"AppBarWhenOnTop", 34600, 1},
    {"DragWhenMaximized", 34601, 1},
    {"CreditsSeconds", 34604, 4},
    {"CreditsImage", 34608, 1024},
    {"SetupFonts[0].Color", 35632, 4},
    {"SetupFonts[0].Height", 35636, 4},
    {"SetupFonts[0].Name", 35640, 1024},
    {"SetupFonts[0].Pitch", 36664, 1},
    {"SetupFonts[0].Size", 36668, 4},
    {"SetupFonts[0].Style", 36672, 1},
    {"SetupFonts[1].Color", 36676, 4},
    {"SetupFonts[9].Style", 35632 + 9 * 1044 + 1040, 1},
    {"SetupWindow[0]", 46072, 4},
    {"SetupWindow[3]", 46084, 4},
    {"InstallPlayerPrompt", 46088, 2048},
    {"DownloadPlayerPrompt", 48136, 2048},
    {"JoystickKeys[0]", 50184, 8},
    {"VersionText", 50192, 10},
    {"JoystickKeys[1]", 50202, 8},
    {"Joystick1DisabledAtStart", 50210, 1},
    {"Joystick2DisabledAtStart", 50211, 1},
    {"CloseOption", 50212, 1},
    {"MinButtonTransparent", 50213, 1},
    {"MaxButtonTransparent", 50214, 1},
    {"CloseButtonTransparent", 50215, 1},
    {"MinButtonTransparentColor", 50216, 4},
    {"MaxButtonTransparentColor", 50220, 4},
    {"CloseButtonTransparentColor", 50224, 4},
    {"MessageOption", 50228, 4},
    {"UseFirstMonitor", 50232, 4},
    {"JoystickKeys[2]", 50236, 28},
    {"MinimizeBox", 50264, 1},
    {"MaximizeBox", 50265, 1},
    {"JoystickKeys[3]", 50266, 4},
};

TEST(EngineSettingsFields, MatchTheDocumentedLayout) {
    for (const Expected& e : kLayout) {
        SCOPED_TRACE(e.name);
        const SettingsField* field = FindSettingsField(e.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->offset, e.offset);
        EXPECT_EQ(field->size, e.size);
    }
}

TEST(EngineSettingsFields, AreUniqueOrderedAndCoverEveryPart) {
    auto fields = EngineSettingsFields();
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_TRUE(names.insert(fields[i].name).second) << fields[i].name;
        if (i > 0) {
            EXPECT_GE(fields[i].offset, fields[i - 1].offset + fields[i - 1].size) << fields[i].name;
        }
    }
    // Single fields of the documented table, plus every element of the multi-part ones:
    // SetupLabels 9, Quality 2, MenuSwitches 4, RemovedPlayerMenuIds 101, MenuItems 14, PrefDefaults 9,
    // SetupFonts 10 x 6, SetupWindow 4, JoystickKeys 4.
    std::size_t singles = 0;
    for (const Expected& e : kLayout) {
        std::string_view name = e.name;
        if (name.find('[') == std::string_view::npos && name.find('.') == std::string_view::npos) ++singles;
    }
    EXPECT_EQ(fields.size(), singles + 9 + 2 + 4 + 101 + 14 + 9 + 60 + 4 + 4);
    EXPECT_EQ(FindSettingsField("Quality"), nullptr);
    EXPECT_EQ(FindSettingsField("title"), nullptr);
}

TEST(EngineSettings, AccessorsReadTheDocumentedOffsets) {
    std::vector<std::uint8_t> bytes(EngineSettings::kSize);
    StoreU32(bytes, 6840, 0xDEADBEEF);
    StoreU32(bytes, 4508, 3);
    StoreU32(bytes, 4608, 7);
    StoreU32(bytes, 33384, 20042);
    StoreU32(bytes, 33392 + 1168, 1);
    bytes[33392 + 640] = 1;
    bytes[35632 + 9 * 1044 + 1040] = 5;
    StoreU32(bytes, 35632 + 2 * 1044 + 1036, 12);
    bytes[34572] = 2;
    bytes[50269] = 'K';
    bytes[50184] = 'A';
    bytes[50202] = 'B';
    StoreU32(bytes, 4, static_cast<std::uint32_t>(-640));
    auto s = EngineSettings::FromBytes(bytes);
    EXPECT_EQ(s.PasswordCheck(), 0xDEADBEEFu);
    EXPECT_EQ(s.Quality(1), 3);
    EXPECT_EQ(s.Quality(2), 0);
    EXPECT_EQ(s.MenuSwitches(3), 7);
    EXPECT_EQ(s.InitialDirMode(), 0);
    EXPECT_EQ(s.RemovedPlayerMenuIds(100), 20042);
    EXPECT_EQ(s.MenuItems().StartupSwitch(), 1);
    EXPECT_EQ(s.MenuItems().TrayLeftButton(), 1);
    EXPECT_EQ(s.SetupFonts(9).Style(), 5);
    EXPECT_EQ(s.SetupFonts(2).Size(), 12);
    EXPECT_EQ(s.SetupFonts(10).Size(), 0);
    EXPECT_EQ(s.PrefDefaults(8), 2);
    EXPECT_EQ(s.JoystickKey(0), 'A');
    EXPECT_EQ(s.JoystickKey(8), 'B');
    EXPECT_EQ(s.JoystickKey(47), 'K');
    EXPECT_EQ(s.JoystickKey(48), 0);
    EXPECT_EQ(s.JoystickKeys(3).size(), 4u);
    EXPECT_EQ(s.JoystickKeys(3)[3], 'K');
    EXPECT_EQ(s.WindowWidth(), -640);
}

TEST(EngineSettings, LoadingPadsShortItemsAndIgnoresExcess) {
    {
        MemoryStream missing;
        auto s = EngineSettings::FromStream(missing);
        for (std::uint8_t b : s.Bytes()) ASSERT_EQ(b, 0);
        EXPECT_EQ(s.Bytes().size(), EngineSettings::kSize);
    }
    {
        std::vector<std::uint8_t> longer(EngineSettings::kSize + 100, 0x11);
        longer[EngineSettings::kSize - 1] = 0x22;
        MemoryStream item(longer);
        item.Seek(0, SeekOrigin::End); // read from the item's start wherever the stream stands
        auto s = EngineSettings::FromStream(item);
        EXPECT_EQ(s.Bytes()[0], 0x11);
        EXPECT_EQ(s.Bytes()[EngineSettings::kSize - 1], 0x22);
        EXPECT_EQ(s.WindowWidth(), 0x11111111);
    }
    {
        std::vector<std::uint8_t> shorter(10, 0xFF); // WindowHeight (8..11) half present
        MemoryStream item(shorter);
        auto s = EngineSettings::FromStream(item);
        EXPECT_EQ(s.WindowWidth(), -1);
        EXPECT_EQ(s.WindowHeight(), 0xFFFF);
        EXPECT_EQ(s.ClickToMove(), 0);
        EXPECT_EQ(s.Bytes()[10], 0);
    }
}

TEST(EngineSettings, MissingItemMeansBlackBackgroundAndNoFeatures) {
    EngineSettings s;
    EXPECT_EQ(s.BackgroundColor(), 0u);
    EXPECT_EQ(s.PasswordRequired(), 0);
    EXPECT_EQ(s.SingleInstance(), 0);
    EXPECT_EQ(s.Title(), "");
    s.SetByName("BackgroundColor", 0x1FFFFFFF);
    EXPECT_EQ(s.BackgroundColor(), 0x1FFFFFFFu);
    EXPECT_EQ(LoadU32(s.Bytes(), 4500), 0x1FFFFFFFu);
}

TEST(EngineSettings, TextsStopAtTheFirstNulAndNeverPassTheirWidth) {
    EngineSettings s;
    s.SetByName("Title", std::string(1024, 'T'));
    s.SetByName("SetupCaption", "next");
    EXPECT_EQ(s.Title(), std::string(1024, 'T'));

    std::vector<std::uint8_t> bytes(EngineSettings::kSize);
    const char caption[] = "Close\0hidden";
    std::copy(caption, caption + sizeof caption, bytes.begin() + 33392);
    std::fill_n(bytes.begin() + 33392 + 128, 127, 'S'); // setup caption with no NUL in its 127 bytes
    bytes[33392 + 128 + 127] = 'X';                     // the end byte after it is not part of it
    auto loaded = EngineSettings::FromBytes(bytes);
    EXPECT_EQ(loaded.MenuItems().CloseCaption(), "Close");
    EXPECT_EQ(loaded.MenuItems().SetupCaption(), std::string(127, 'S'));
}

TEST(EngineSettings, SetByNameWritesNumbersAtTheirWidthAndClearsOldText) {
    EngineSettings s;
    s.SetByName("ClickToMove", 255);
    s.SetByName("WindowWidth", INT32_MIN);
    s.SetByName("PasswordCheck", 0xFFFFFFFFLL);
    s.SetByName("MenuItems.CloseCaption", std::string(127, 'c'));
    s.SetByName("JoystickKeys[3]", "WASD");
    s.SetByName("SetupFonts[4].Name", "Tahoma but longer");
    s.SetByName("SetupFonts[4].Name", "Arial");
    EXPECT_EQ(s.ClickToMove(), 255);
    EXPECT_EQ(s.StayOnTop(), 0);
    EXPECT_EQ(s.WindowWidth(), INT32_MIN);
    EXPECT_EQ(s.PasswordCheck(), 0xFFFFFFFFu);
    EXPECT_EQ(s.MenuItems().CloseCaption(), std::string(127, 'c'));
    EXPECT_EQ(s.Bytes()[33392 + 127], 0);
    EXPECT_EQ(s.JoystickKey(44), 'W');
    EXPECT_EQ(s.SetupFonts(4).Name(), "Arial");
    EXPECT_EQ(s.Bytes()[35632 + 4 * 1044 + 8 + 6], 0);
}

TEST(EngineSettings, SetByNameRejectsWhatTheFieldCannotHold) {
    struct Case {
        const char* name;
        std::int64_t number;
        const char* text; // nullptr: write the number
        std::size_t textLength;
    };
    const Case cases[] = {
        {"NoSuchField", 1, nullptr, 0},
        {"Quality[2]", 1, nullptr, 0},
        {"SetupFonts[10].Name", 0, "x", 1},
        {"MenuItems.Bogus", 1, nullptr, 0},
        {"ClickToMove", 256, nullptr, 0},
        {"ClickToMove", -1, nullptr, 0},
        {"WindowWidth", 2147483648LL, nullptr, 0},
        {"WindowWidth", -2147483649LL, nullptr, 0},
        {"PasswordCheck", -1, nullptr, 0},
        {"BackgroundColor", 4294967296LL, nullptr, 0},
        {"Title", 5, nullptr, 0},
        {"Quality[0]", 0, "3", 1},
        {"Title", 0, nullptr, 1025},
        {"MenuItems.CloseCaption", 0, nullptr, 128},
        {"VersionText", 0, "1.2.3.4.5.6", 11},
        {"JoystickKeys[0]", 0, "123456789", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSettings s;
        try {
            if (c.text)
                s.SetByName(c.name, std::string_view(c.text, c.textLength));
            else if (c.textLength)
                s.SetByName(c.name, std::string(c.textLength, 'x'));
            else
                s.SetByName(c.name, c.number);
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.Field(), c.name);
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
        for (std::uint8_t b : s.Bytes()) ASSERT_EQ(b, 0) << "a rejected write changed the record";
    }
}

TEST(EngineSettings, RunTimeChangesTouchOnlyTheirField) {
    EngineSettings s;
    s.SetClickToMove(1);
    s.SetMovementMode(3);
    s.SetOnTopValue(-4);
    s.SetBounceValue(5);
    s.SetFollowMouseValue(6);
    s.SetAlwaysAtBottom(1);
    s.SetFullScreenMode(-1);
    s.SetFullScreenPending(1);
    EXPECT_EQ(s.ClickToMove(), 1);
    EXPECT_EQ(s.MovementMode(), 3);
    EXPECT_EQ(s.OnTopValue(), -4);
    EXPECT_EQ(s.BounceValue(), 5);
    EXPECT_EQ(s.FollowMouseValue(), 6);
    EXPECT_EQ(s.AlwaysAtBottom(), 1);
    EXPECT_EQ(s.FullScreenMode(), -1);
    EXPECT_EQ(s.FullScreenPending(), 1);
    std::size_t nonzero = 0;
    for (std::uint8_t b : s.Bytes()) nonzero += b != 0;
    EXPECT_EQ(nonzero, 1u + 1 + 4 + 1 + 1 + 1 + 4 + 1); // -4 and -1 fill all four bytes
}

} // namespace
} // namespace vt
