/*
 * Checks the player control from creation to hosting, drawing, input, menus and file access, using
 * small movies built in memory. The usual path is to write a movie that stops and sends an
 * FSCommand, host a player in the fixture's window, load the movie and pump messages until the
 * command arrives; only then are pixels, variables or properties looked at. What happened inside
 * the player is read from trace lines, whose fields are separated by tabs. Both windowless and
 * windowed activation are covered, and the switch between them.
 */
#include "player/player_control.h"
#include "player/player_dispids.h"
#include "swf/movie_writer.h"
#include "tests/win/player/player_test_support.h"
#include "win32/unique_bstr.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt::test {
namespace {

using swf::ActionWriter;
using swf::MovieWriter;

constexpr int kStagePixels = 100;
// Movies measure in twips, 20 to a pixel, so the stage is 2000 twips wide and high.
constexpr int kTwips = kStagePixels * 20;

class PlayerControlTest : public StandinTest {
protected:
    // The window outlives the player hosted in it.
    HostWindow host_;
    TraceFile trace_;
};

// Red stage; a blue square from (25,25) to (75,75) pixels; "ready" once the frame is up.
std::vector<std::uint8_t> SquareMovie() {
    swf::ShapeWriter square;
    const int fill = square.AddSolidFill({0, 0, 255, 255});
    // Position and then size, in twips: 500 / 20 is pixel 25, and (500 + 1000) / 20 is pixel 75.
    square.Rectangle(500, 500, 1000, 1000, fill);
    MovieWriter movie(6, kTwips, kTwips, 12);
    movie.SetBackgroundColor(255, 0, 0).DefineShape(1, square).Place(1, 1);
    movie.DoAction(ActionWriter().Stop().FsCommand("ready", "")).ShowFrame();
    return movie.Finish();
}

// A class that is not there, a server that cannot load, or an object that is no player: no player.
TEST_F(PlayerControlTest, AnythingButAPlayerGivesNoPlayer) {
    const CLSID missing = {0x5A1F0C33, 0x1234, 0x4321, {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87}};
    EXPECT_EQ(PlayerControl::Create(missing), nullptr);

    // Unlike the class above, this one gets a registry entry, so the lookup succeeds and the
    // failure comes when the DLL is loaded.
    const CLSID broken = {0x5A1F0C34, 0x1234, 0x4321, {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87}};
    // The key must spell the same identifier as the CLSID above: the first two of its eight bytes
    // form the fourth group and the other six the last. Under HKEY_CURRENT_USER it needs no
    // administrator rights.
    const wchar_t key[] = L"Software\\Classes\\CLSID\\{5A1F0C34-1234-4321-8081-828384858687}\\InprocServer32";
    const wchar_t server[] = L"C:\\nowhere\\missing.dll";
    // The size is in bytes and includes the terminating null, as a REG_SZ value should.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, nullptr, REG_SZ, server, sizeof server), ERROR_SUCCESS);
    EXPECT_EQ(PlayerControl::Create(broken), nullptr);
    // Removes the whole class key with InprocServer32 below it, so no broken class stays
    // registered for the user.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\CLSID\\{5A1F0C34-1234-4321-8081-828384858687}");

    CLSID dictionary = {};
    // The dictionary can be created but is no player. Where the system does not have it, this part
    // is left out.
    if (SUCCEEDED(CLSIDFromProgID(L"Scripting.Dictionary", &dictionary))) {
        EXPECT_EQ(PlayerControl::Create(dictionary), nullptr);
    }
    EXPECT_EQ(PlayerControl::FromObject(nullptr), nullptr);
}

TEST_F(PlayerControlTest, FlashVersionComesFromTheSetting) {
    // The high 16 bits hold the major version, so 0x00080000 is version 8 and 0x0009002A is 9 with
    // a minor part of 42. With no setting, with a word that is no number, or with a value that
    // needs more than 32 bits, the answer is 0x000A0000, version 10.
    const struct {
        const wchar_t* setting;
        std::uint32_t expected;
    } cases[] = {
        {nullptr, 0x000A0000}, {L"0x00080000", 0x00080000}, {L"0X0009002A", 0x0009002A},
        {L"655360", 655360},   {L"nine", 0x000A0000},       {L"0x1FFFFFFFF", 0x000A0000},
    };
    for (const auto& c : cases) {
        // Lives for one pass and is set before Create, so no case sees the setting of another.
        ScopedEnvironment version(L"STANDIN_FLASH_VERSION", c.setting);
        auto control = PlayerControl::Create();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->FlashVersion(), c.expected) << (c.setting ? "setting" : "no setting");
    }
}

// A test's installer "installs" the player by writing the version file.
TEST_F(PlayerControlTest, VersionFileDecidesWhetherThePlayerIsInstalled) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps test runs that go on side by side from sharing a file.
    const std::wstring file =
        std::wstring(temp) + L"vt_player_version_" + std::to_wstring(GetCurrentProcessId());
    // A file left over from an earlier process with the same id would make the player look
    // installed.
    DeleteFileW(file.c_str());
    ScopedEnvironment named(L"STANDIN_FLASH_VERSION_FILE", file.c_str());
    // With this set as well, the null result below shows that a named but missing file outweighs
    // the version setting.
    ScopedEnvironment version(L"STANDIN_FLASH_VERSION", L"0x00080000");
    EXPECT_EQ(PlayerControl::Create(), nullptr);
    {
        HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        // Ten characters and a line end make the 12 bytes. The reader has to cope with the line
        // end, as the version must come out as 0x00090001.
        WriteFile(out, "0x00090001\r\n", 12, &written, nullptr);
        // The file was opened without sharing, so nobody else can read it until this handle is
        // closed.
        CloseHandle(out);
    }
    auto control = PlayerControl::Create();
    ASSERT_NE(control, nullptr);
    // The file's 9.1 wins over the 8.0 in the environment.
    EXPECT_EQ(control->FlashVersion(), 0x00090001u);
    control.reset();
    DeleteFileW(file.c_str());
}

// What a container reads to find the event interface and the members.
TEST_F(PlayerControlTest, ClassInformationNamesTheEventInterface) {
    auto control = PlayerControl::Create();
    ASSERT_NE(control, nullptr);
    auto classInfo = ComPtr<IUnknown>(control->Unknown()).As<IProvideClassInfo2>(IID_IProvideClassInfo2);
    ASSERT_TRUE(classInfo);
    GUID source = {};
    ASSERT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
    EXPECT_EQ(source, kShockwaveFlashEventsIid);

    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(classInfo->GetClassInfo(coclass.Put()), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
    EXPECT_EQ(attributes->guid, kShockwaveFlashClsid);
    // Copied out because the attributes belong to the type information and may not be read after
    // ReleaseTypeAttr.
    const WORD implemented = attributes->cImplTypes;
    coclass->ReleaseTypeAttr(attributes);
    ASSERT_EQ(implemented, 2);
    bool foundSource = false;
    for (UINT i = 0; i < implemented; ++i) {
        INT flags = 0;
        HREFTYPE reference = 0;
        ComPtr<ITypeInfo> implementation;
        ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
        ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &reference), S_OK);
        ASSERT_EQ(coclass->GetRefTypeInfo(reference, implementation.Put()), S_OK);
        // The source flag marks the interface the control calls out on. The other one holds the
        // members a host calls, so the event name is not looked for there.
        if (!(flags & IMPLTYPEFLAG_FSOURCE)) continue;
        foundSource = true;
        UniqueBstr name;
        UINT count = 0;
        // The first name returned for a member is its own and parameter names would follow, so one
        // slot is enough.
        ASSERT_EQ(implementation->GetNames(kDispFsCommand, name.Put(), 1, &count), S_OK);
        EXPECT_EQ(name.Text(), L"FSCommand");
    }
    EXPECT_TRUE(foundSource);

    // The dispatch type information knows the members by the names GetIDsOfNames takes.
    ComPtr<ITypeInfo> dispatch;
    ASSERT_EQ(control->Dispatch()->GetTypeInfo(0, LOCALE_USER_DEFAULT, dispatch.Put()), S_OK);
    // GetIDsOfNames takes pointers to non-const text although it only reads them, hence the cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"WMode")};
    MEMBERID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(names, 1, &id), S_OK);
    EXPECT_EQ(id, kDispWMode);
}

TEST_F(PlayerControlTest, TheFirstFrameSendsItsFsCommand) {
    MovieWriter movie(6, kTwips, kTwips, 24);
    movie.DoAction(ActionWriter().Stop().FsCommand("fullscreen", "true")).ShowFrame();
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    const auto swf = movie.Finish();
    ASSERT_TRUE(player.LoadAndWaitFor(swf, L"fullscreen"));
    // Exactly one, so the frame did not run a second time and send its command again.
    ASSERT_EQ(player.commands.size(), 1u);
    EXPECT_EQ(player.commands[0].second, L"true");
    EXPECT_TRUE(trace_.Has("load\t" + std::to_string(swf.size())));
    EXPECT_TRUE(trace_.Has("fscommand\tfullscreen\ttrue"));
}

TEST_F(PlayerControlTest, VariablesPassBothWays) {
    // echo := fromHost; fromMovie := "xyz"
    ActionWriter actions;
    // SetVariable takes the value from the top of the stack and the name from below it. After the
    // pushes the stack holds "echo", "fromHost"; GetVariable replaces the top with "abc";
    // SetVariable then stores "abc" in echo.
    actions.PushString("echo").PushString("fromHost").GetVariable().SetVariable();
    actions.SetVariable("fromMovie", "xyz").Stop().FsCommand("done", "");
    MovieWriter movie(6, kTwips, kTwips, 24);
    movie.DoAction(actions).ShowFrame();

    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    // Set before the movie exists, as a host does before loading.
    ASSERT_TRUE(player.control->SetVariable(L"fromHost", L"abc"));
    // Loading must not clear what the host set before, because the first frame's actions read
    // fromHost straight away.
    ASSERT_TRUE(player.LoadAndWaitFor(movie.Finish(), L"done"));
    EXPECT_EQ(player.control->GetVariable(L"echo"), L"abc");
    EXPECT_EQ(player.control->GetVariable(L"fromMovie"), L"xyz");
    // A variable that nobody set reads as empty text, not as an error.
    EXPECT_EQ(player.control->GetVariable(L"neverSet"), L"");
    EXPECT_TRUE(trace_.Has("setvar\tfromHost\tabc"));
    EXPECT_TRUE(trace_.Has("getvar\tfromMovie\txyz"));
}

// The engine answers queries by setting variables from inside its FSCommand handler; the movie reads
// the answer with the next action.
TEST_F(PlayerControlTest, AHandlerCanAnswerDuringTheCommand) {
    ActionWriter actions;
    actions.FsCommand("ask", "answer");
    actions.PushString("echo").PushString("answer").GetVariable().SetVariable();
    actions.Stop().FsCommand("done", "");
    MovieWriter movie(6, kTwips, kTwips, 24);
    movie.DoAction(actions).ShowFrame();
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    PlayerControl& control = *player.control;
    // The handler also records each command, so player.commands still lists what the movie sent.
    // The argument of "ask" is the name of the variable to fill: answer becomes 42, and the
    // movie's next actions copy it to echo.
    control.ConnectFsCommand([&](const std::wstring& command, const std::wstring& args) {
        player.commands.emplace_back(command, args);
        if (command == L"ask") control.SetVariable(args, L"42");
    });
    ASSERT_TRUE(player.LoadAndWaitFor(movie.Finish(), L"done"));
    EXPECT_EQ(control.GetVariable(L"echo"), L"42");
}

TEST_F(PlayerControlTest, DrawsIntoThirtyTwoBitBitmapsWithAlpha) {
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    ASSERT_TRUE(player.LoadAndWaitFor(SquareMovie(), L"ready"));
    // Neither zero nor one of the colours below, so a pixel left alone can be told from one that
    // was cleared or painted.
    constexpr std::uint32_t kUntouched = 0x12345678;
    // Pixels read as alpha, red, green, blue from the high byte down. Whatever the player paints
    // must come out with full alpha, FF.
    constexpr std::uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
    // The last column is the colour expected beside the square. Transparent leaves the bitmap as
    // it was, Opaque fills with the movie's red, and a background set by the host replaces that
    // red.
    const struct {
        const wchar_t* wmode;
        std::int32_t background; // -1: the movie's own
        bool topDown;
        std::uint32_t outside;
    } cases[] = {
        {L"Transparent", -1, true, kUntouched},
        {L"Transparent", -1, false, kUntouched},
        {L"Opaque", -1, true, kRed},
        {L"Opaque", -1, false, kRed},
        {L"Opaque", 0x00FF00, true, kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.topDown ? "top-down " : "bottom-up ") << c.background);
        ASSERT_TRUE(player.control->SetWMode(c.wmode));
        // One control serves all cases, so both properties are set on each pass and nothing
        // carries over from the one before.
        ASSERT_TRUE(player.control->SetBackgroundColor(c.background));
        Dib dib(kStagePixels, kStagePixels, c.topDown, kUntouched);
        ASSERT_EQ(player.control->Draw(dib.Dc(), RECT{0, 0, kStagePixels, kStagePixels}), S_OK);
        EXPECT_EQ(dib.Pixel(50, 50), kBlue);
        EXPECT_EQ(dib.Pixel(30, 70), kBlue);
        // Both points lie off the square, which ends at pixel 75: one near the top left corner,
        // one near the right edge.
        EXPECT_EQ(dib.Pixel(5, 5), c.outside);
        EXPECT_EQ(dib.Pixel(95, 60), c.outside);
    }
    // OLE's own drawing call reaches the same view object.
    Dib dib(kStagePixels, kStagePixels, true, kUntouched);
    const RECT bounds = {0, 0, kStagePixels, kStagePixels};
    ASSERT_EQ(OleDraw(player.control->Unknown(), DVASPECT_CONTENT, dib.Dc(), &bounds), S_OK);
    EXPECT_EQ(dib.Pixel(50, 50), kBlue);
}

// Text bound to a variable, in a system font: the text shows in the field, in the field's colour,
// and goes when the variable is emptied.
TEST_F(PlayerControlTest, FieldsInSystemFontsShowTheirVariable) {
    MovieWriter movie(6, kTwips, kTwips, 12);
    MovieWriter::EditText field;
    // In pixels the field runs from 10 to 90 across and from 10 to 50 down. The counting below
    // uses the same box, so the two must be changed together.
    field.xmin = 200;
    field.xmax = 1800;
    field.ymin = 200;
    field.ymax = 1000;
    field.font = 1;
    field.height = 480; // 24 px
    field.colour = swf::Rgba{0, 0, 255, 255};
    field.variable = "msg";
    movie.SetBackgroundColor(255, 255, 255).DefineDeviceFont(1, "_sans").DefineEditText(2, field).Place(1, 2);
    movie.DoAction(ActionWriter().SetVariable("msg", "HHHH").Stop().FsCommand("ready", "")).ShowFrame();
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    ASSERT_TRUE(player.LoadAndWaitFor(movie.Finish(), L"ready"));
    ASSERT_TRUE(player.control->SetWMode(L"Opaque"));
    // Draws the movie afresh and counts the blue pixels: those within the field are returned, the
    // others go to the parameter.
    auto blueInside = [&](int& outside) {
        Dib dib(kStagePixels, kStagePixels, false, 0);
        EXPECT_EQ(player.control->Draw(dib.Dc(), RECT{0, 0, kStagePixels, kStagePixels}), S_OK);
        int inside = 0;
        outside = 0;
        for (int y = 0; y < kStagePixels; ++y)
            for (int x = 0; x < kStagePixels; ++x) {
                const std::uint32_t p = dib.Pixel(x, y);
                // Smoothed letter edges mix blue with the white ground. A pixel counts when its
                // blue is at least 128 and its red at most 128; plain white has full blue too, but
                // its red of 255 rules it out.
                if ((p & 0xFF) < 128 || ((p >> 16) & 0xFF) > 128) continue; // not mostly blue
                (x >= 10 && x < 90 && y >= 10 && y < 50 ? inside : outside) += 1;
            }
        return inside;
    };
    int outside = 0;
    // The bar is low because the letter shapes depend on the font the system picks for _sans.
    EXPECT_GT(blueInside(outside), 20);
    EXPECT_EQ(outside, 0);
    player.control->SetVariable(L"msg", L"");
    EXPECT_EQ(blueInside(outside), 0);
}

TEST_F(PlayerControlTest, DrawsIntoOtherDcsThroughATemporaryBitmap) {
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    ASSERT_TRUE(player.LoadAndWaitFor(SquareMovie(), L"ready"));
    ASSERT_TRUE(player.control->SetWMode(L"Opaque"));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kStagePixels, kStagePixels);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    EXPECT_EQ(player.control->Draw(dc, RECT{0, 0, kStagePixels, kStagePixels}), S_OK);
    // GetPixel returns a COLORREF with red in the low byte, so the RGB macro is used here and not
    // the pixel constants of the bitmap test.
    EXPECT_EQ(GetPixel(dc, 50, 50), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(PlayerControlTest, WindowlessFramesInvalidateThroughTheSite) {
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    EXPECT_TRUE(player.site->activeWindowless);
    ASSERT_TRUE(player.LoadAndWaitFor(SquareMovie(), L"ready"));
    EXPECT_GT(player.site->invalidations, 0);
    HWND own = nullptr;
    // A windowless control may either refuse the question or answer with no window.
    EXPECT_TRUE(FAILED(player.control->Windowless()->GetWindow(&own)) || own == nullptr);

    // The left button takes the mouse through the site; other input is left to the host.
    EXPECT_EQ(player.control->OnWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10), nullptr),
              S_FALSE);
    EXPECT_EQ(player.site->captureOn, 1);
    player.control->OnWindowMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10), nullptr);
    EXPECT_EQ(player.site->captureOff, 1);
    // S_FALSE tells the host that the message is still its own to handle. The player has seen the
    // key all the same, as the trace shows; 65 is the code of A.
    EXPECT_EQ(player.control->OnWindowMessage(WM_KEYDOWN, 'A', 0, nullptr), S_FALSE);
    EXPECT_EQ(player.control->OnWindowMessage(WM_KEYUP, 'A', 0xC0000000, nullptr), S_FALSE);
    EXPECT_TRUE(trace_.Has("key\tdown\t65"));
    EXPECT_TRUE(trace_.Has("key\tup\t65"));
}

TEST_F(PlayerControlTest, WithoutWindowlessPermissionItMakesItsOwnWindow) {
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), false));
    EXPECT_TRUE(player.site->active);
    EXPECT_FALSE(player.site->activeWindowless);
    HWND own = nullptr;
    ASSERT_EQ(player.control->Windowless()->GetWindow(&own), S_OK);
    EXPECT_EQ(GetParent(own), host_.Get());
    ASSERT_TRUE(player.LoadAndWaitFor(SquareMovie(), L"ready"));
    // With a window of its own the control repaints there and never has to ask the site.
    EXPECT_EQ(player.site->invalidations, 0);
}

// A host may start the control windowed and switch it to windowless later by deactivating it and
// activating it again.
TEST_F(PlayerControlTest, ReactivationSwitchesFromWindowedToWindowless) {
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), false));
    HWND own = nullptr;
    ASSERT_EQ(player.control->Windowless()->GetWindow(&own), S_OK);
    ASSERT_EQ(player.control->Windowless()->InPlaceDeactivate(), S_OK);
    // Deactivating has to destroy the window, not just hide it.
    EXPECT_FALSE(IsWindow(own));
    EXPECT_FALSE(player.site->active);

    // Permission comes while the control is inactive, so that the next activation can take the
    // windowless way.
    player.site->AllowWindowless(true);
    const RECT bounds = {10, 20, 110, 120};
    ASSERT_EQ(player.control->OleObject()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, player.site.Get(), 0,
                                                  host_.Get(), &bounds),
              S_OK);
    EXPECT_TRUE(player.site->activeWindowless);
    // Still holds the destroyed window's handle, which would fail the check below if GetWindow
    // succeeded without writing to it.
    own = nullptr;
    EXPECT_TRUE(FAILED(player.control->Windowless()->GetWindow(&own)) || own == nullptr);
    // Activating again with other bounds moves the control.
    const RECT moved = {0, 0, 50, 50};
    EXPECT_EQ(player.control->OleObject()->DoVerb(OLEIVERB_UIACTIVATE, nullptr, player.site.Get(), 0,
                                                  host_.Get(), &moved),
              S_OK);
    // Activating the user interface, unlike plain in-place activation, also asks for the keyboard
    // focus.
    EXPECT_GT(player.site->focusRequests, 0);
}

// Called for each top-level window of the thread. A class name starting with "ATL:" marks the
// timer window, whose handle goes to the HWND that the parameter points to. Returning TRUE keeps
// the search going, so the last match wins.
BOOL CALLBACK FindFrameTimer(HWND window, LPARAM found) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (wcsncmp(name, L"ATL:", 4) == 0) *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}

TEST_F(PlayerControlTest, FramesRunOnATimerWindowOfTheThread) {
    // Two frames, looping; the first traces each time it is shown.
    MovieWriter movie(6, kTwips, kTwips, 50);
    movie.DoAction(ActionWriter().TraceString("tick")).ShowFrame().ShowFrame();
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    ASSERT_TRUE(player.control->LoadMovie(movie.Finish()));
    HWND timer = nullptr;
    // Only this thread's windows are searched, because the timer must run on the thread that hosts
    // the control.
    EnumThreadWindows(GetCurrentThreadId(), FindFrameTimer, reinterpret_cast<LPARAM>(&timer));
    EXPECT_NE(timer, nullptr);
    auto ticks = [&] {
        int n = 0;
        // The comparison adds 1 for each line that matches in full.
        for (const auto& line : trace_.Lines()) n += line == "trace\ttick";
        return n;
    };
    // The action sits on the first of two frames, so the third tick means the movie has gone round
    // twice.
    EXPECT_TRUE(PumpUntil([&] { return ticks() >= 3; }));
    // Comparing with a filled optional makes a failed query differ from both true and false.
    EXPECT_EQ(player.control->Playing(), std::optional<bool>(true));
    ASSERT_TRUE(player.control->Stop());
    EXPECT_EQ(player.control->Playing(), std::optional<bool>(false));
    EXPECT_TRUE(trace_.Has("call\tStop"));
}

TEST_F(PlayerControlTest, PropertiesAreTracedAndReadBack) {
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    ASSERT_TRUE(player.LoadAndWaitFor(SquareMovie(), L"ready"));
    EXPECT_TRUE(player.control->SetQuality2(L"Medium"));
    EXPECT_EQ(player.control->Quality2(), L"Medium");
    EXPECT_TRUE(player.control->SetScale(L"noScale"));
    // Scale takes a word and ScaleMode reads the same setting as a number: noScale is 3.
    EXPECT_EQ(player.control->ScaleMode(), std::optional<std::int32_t>(3));
    EXPECT_TRUE(player.control->SetMenu(true));
    EXPECT_TRUE(player.control->SetLoop(false));
    EXPECT_TRUE(player.control->Zoom(50));
    EXPECT_TRUE(player.control->SetZoomRect(0, 0, 1000, 1000));
    // The movie has no such label, and the call must still succeed.
    EXPECT_TRUE(player.control->TCallLabel(L"/", L"nowhere"));
    // Property changes are traced as "put" and method calls as "call", with the arguments as text
    // and booleans spelled out.
    for (const char* line :
         {"put\tQuality2\tMedium", "put\tScale\tnoScale", "put\tMenu\ttrue", "put\tLoop\tfalse",
          "call\tZoom\t50", "call\tSetZoomRect\t0\t0\t1000\t1000", "call\tTCallLabel\t/\tnowhere"})
        EXPECT_TRUE(trace_.Has(line)) << line;
}

// A timer procedure has no parameter for data of its own, so ChooseLoop finds the window here. It
// must be set before that timer starts.
HWND g_menuOwner = nullptr;

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) {
    EndMenu();
}

// Stands in for a user choosing Loop, plus an item a host added to the menu.
void CALLBACK ChooseLoop(HWND, UINT, UINT_PTR, DWORD) {
    // Both commands are posted before the menu ends, so they are waiting in the queue when the
    // player comes back from it. 20043 is among the player's items traced below; 41000 is not.
    PostMessageW(g_menuOwner, WM_COMMAND, 20043, 0);
    PostMessageW(g_menuOwner, WM_COMMAND, 41000, 0);
    EndMenu();
}

TEST_F(PlayerControlTest, ARightClickShowsThePlayerMenu) {
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    ASSERT_TRUE(player.LoadAndWaitFor(SquareMovie(), L"ready"));
    // The menu's loop runs until it is closed; a timer closes it.
    UINT_PTR timer = SetTimer(nullptr, 0, 300, CloseMenu);
    // This call returns only after the timer has fired: the menu's own loop dispatches WM_TIMER
    // and so reaches CloseMenu.
    EXPECT_EQ(player.control->OnWindowMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20), nullptr), S_OK);
    // A timer set this way repeats, and a live one could close the second menu before ChooseLoop
    // gets its turn.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(trace_.Has("menu\t20042,20030,20046,0,-1,0,20039,20043,0,20025,20040,20041,0,20027,20048"));

    // The player acts on its own command and leaves the host's in the queue.
    g_menuOwner = host_.Get();
    timer = SetTimer(nullptr, 0, 300, ChooseLoop);
    EXPECT_EQ(player.control->OnWindowMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20), nullptr), S_OK);
    KillTimer(nullptr, timer);
    UniqueVariant loop;
    ASSERT_EQ(player.control->GetProperty(kDispLoop, loop.Put()), S_OK);
    ASSERT_TRUE(loop.ChangeType(VT_BOOL));
    // Choosing the item must have switched looping off.
    EXPECT_EQ((*loop).boolVal, VARIANT_FALSE);
    MSG message;
    // The player's command was posted first, so if it had been left in the queue this call would
    // return it instead of 41000.
    ASSERT_TRUE(PeekMessageW(&message, host_.Get(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(message.wParam), 41000);
}

TEST_F(PlayerControlTest, VariablesFilesAreReadThroughTheFileFunctions) {
    wchar_t directory[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    const std::filesystem::path file = std::filesystem::path(directory) / L"vt_player_vars.txt";
    {
        // Binary mode writes the text byte for byte, which the traced size relies on.
        std::ofstream out(file, std::ios::binary);
        out << "colour=blue&size=3";
    }
    const std::string path = file.string();
    ActionWriter actions;
    // The address goes on the stack first and the target second; the target stays empty.
    actions.PushString(path).PushString("").GetUrl2(swf::kGetUrl2LoadVariables);
    actions.PushString("missing.txt").PushString("").GetUrl2(swf::kGetUrl2LoadVariables);
    actions.Stop().FsCommand("loaded", "");
    MovieWriter movie(6, kTwips, kTwips, 24);
    movie.DoAction(actions).ShowFrame();
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    ASSERT_TRUE(player.LoadAndWaitFor(movie.Finish(), L"loaded"));
    // The "loaded" command only shows that the actions have run. The variables may arrive later,
    // so the test pumps until they do.
    EXPECT_TRUE(PumpUntil([&] { return player.control->GetVariable(L"colour") == L"blue"; }));
    EXPECT_EQ(player.control->GetVariable(L"size"), L"3");
    // 18 is the length of the text written above: 11 for colour=blue, 1 for the ampersand, 6 for
    // size=3.
    EXPECT_TRUE(trace_.Has("file\t" + path + "\tok 18"));
    // The number after "fail" is the Windows error code; 2 is ERROR_FILE_NOT_FOUND.
    EXPECT_TRUE(trace_.Has("file\tmissing.txt\tfail 2"));
    DeleteFileW(file.c_str());
}

TEST_F(PlayerControlTest, ProbesCallTheSystemAndTraceTheResult) {
    ActionWriter actions;
    // Addresses that begin with "standin:" make the player carry out a system call and trace the
    // outcome under the rest of the address.
    actions.GetUrl("standin:modulefilename", "")
        .GetUrl("standin:sound", "")
        .GetUrl("standin:keystate:65", "");
    actions.GetUrl("standin:attributes:C:\\no\\such\\file", "").Stop().FsCommand("probed", "");
    MovieWriter movie(6, kTwips, kTwips, 24);
    movie.DoAction(actions).ShowFrame();
    HostedPlayer player;
    ASSERT_TRUE(player.Host(host_.Get(), true));
    ASSERT_TRUE(player.LoadAndWaitFor(movie.Finish(), L"probed"));
    char self[MAX_PATH] = {};
    // A null module means the program itself, so the player, running in the same process, must
    // report the same path.
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    EXPECT_TRUE(trace_.Has(std::string("probe\tmodulefilename\t") + self));
    EXPECT_TRUE(trace_.Has("probe\tsound\taudible"));
    EXPECT_TRUE(trace_.Has("probe\tkeystate:65\tup"));
    // Error 3 is ERROR_PATH_NOT_FOUND, because the directories are missing too. A missing file in
    // an existing directory would give 2.
    EXPECT_TRUE(trace_.Has("probe\tattributes:C:\\no\\such\\file\tfail 3"));
}

} // namespace
} // namespace vt::test
