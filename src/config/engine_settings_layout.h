/*
 * Expands the engine settings record through macros the user supplies, and declares nothing
 * itself. VT_ENGINE_SETTINGS_LAYOUT takes four macros and sends each entry to the one for its
 * kind. A GROUP entry carries only the name of a member list, which the receiving macro must apply
 * to a per-member macro of its own. No offset is computed from the entry before it, so widening or
 * inserting an entry moves nothing after it, and the numbers must be kept consistent by hand.
 * Entry names reach calling code as accessors, such as settings.DockLeft() in the placement code,
 * so renaming an entry breaks its callers.
 */
#pragma once

// The layout of the engine settings record: the one list every accessor, the field table, the
// layout checks and the builder are generated from. Offsets are absolute and decimal; widths in bytes.
//
// Kinds of entries:
//   FIELD(Name, Offset, Type, Width)              one value, addressed as "Name"
//   ARRAY(Name, Offset, Type, Width, Count)       Count values one after another, "Name[i]"
//   ELEMENT(Name, Index, Offset, Type, Width)     one value of an array whose parts are scattered, "Name[i]"
//   GROUP(Name, Offset, Stride, Count, MEMBERS)   records of named members; "Name.Member" when Count is 1,
//                                                 "Name[i].Member" otherwise; MEMBERS(M) lists
//                                                 M(Member, OffsetInRecord, Type, Width)
// Types: U8, I32, U32, Colour (a 32-bit colour), Text (single-byte text up to the first NUL, at most
// Width characters), Bytes (raw bytes, all Width of them).

#define VT_MENU_ITEMS_MEMBERS(M)                                                                             \
    M(CloseCaption, 0, Text, 127)                                                                            \
    M(SetupCaption, 128, Text, 127)                                                                          \
    M(MinimizeCaption, 256, Text, 127)                                                                       \
    M(RestoreCaption, 384, Text, 127)                                                                        \
    M(MaximizeCaption, 512, Text, 127)                                                                       \
    M(TrayLeftButton, 640, U8, 1)                                                                            \
    M(AlwaysOnTopCaption, 641, Text, 127)                                                                    \
    M(SoundCaption, 769, Text, 127)                                                                          \
    M(AudioCaption, 897, Text, 127)                                                                          \
    M(AlwaysOnTopSwitch, 1028, I32, 4)                                                                       \
    M(SoundSwitch, 1032, I32, 4)                                                                             \
    M(AudioSwitch, 1036, I32, 4)                                                                             \
    M(StartupCaption, 1040, Text, 127)                                                                       \
    M(StartupSwitch, 1168, I32, 4)

// Offsets here count from the start of one font record, and the GROUP entry supplies the base and
// the stride. SetupFonts starts at 35632 with stride 1044, so SetupFonts[3].Size lies at 35632 + 3
// * 1044 + 1036 = 39800. Style ends at 1041, and the stride leaves three more bytes so that the
// four-byte members of the next record stay on multiples of four. Ten records end at 46072,
// exactly where SetupWindow begins. A longer member therefore needs a new stride, and a new stride
// runs into SetupWindow unless the entries after it move too.
#define VT_SETUP_FONT_MEMBERS(M)                                                                             \
    M(Color, 0, Colour, 4)                                                                                   \
    M(Height, 4, I32, 4)                                                                                     \
    M(Name, 8, Text, 1024)                                                                                   \
    M(Pitch, 1032, U8, 1)                                                                                    \
    M(Size, 1036, I32, 4)                                                                                    \
    M(Style, 1040, U8, 1)

// Neighbouring entries often touch, so check the end of an entry before changing its width or
// count: SetupLabels ends at 2324 + 9 * 128 = 3476, where CustomMenuLines starts. Gaps are part of
// the layout as well: DialogTitle ends at 7868, but ShowProgress starts at 10440. MenuSwitches is
// listed by ELEMENT because InitialDirMode at 4604 sits between its parts 2 and 3. The
// JoystickKeys parts also differ in width (8, 8, 28 and 4 bytes), so no single stride can address
// them. Each line but the last must end in a backslash, or the list stops there.
#define VT_ENGINE_SETTINGS_LAYOUT(FIELD, ARRAY, ELEMENT, GROUP)                                              \
    FIELD(UseCustomSize, 0, U8, 1)                                                                           \
    FIELD(TransparentWindow, 1, U8, 1)                                                                       \
    FIELD(PlayAtStart, 2, U8, 1)                                                                             \
    FIELD(LoopMovie, 3, U8, 1)                                                                               \
    FIELD(WindowWidth, 4, I32, 4)                                                                            \
    FIELD(WindowHeight, 8, I32, 4)                                                                           \
    FIELD(ClickToMove, 12, U8, 1)                                                                            \
    FIELD(StayOnTop, 13, U8, 1)                                                                              \
    FIELD(AlwaysFullScreen, 14, U8, 1)                                                                       \
    FIELD(OpaquePlayer, 15, U8, 1)                                                                           \
    FIELD(MovementMode, 16, I32, 4)                                                                          \
    FIELD(Title, 20, Text, 1024)                                                                             \
    FIELD(SetupCaption, 1044, Text, 256)                                                                     \
    FIELD(AboutText, 1300, Text, 1024)                                                                       \
    ARRAY(SetupLabels, 2324, Text, 128, 9)                                                                   \
    FIELD(CustomMenuLines, 3476, Text, 1024)                                                                 \
    FIELD(BackgroundColor, 4500, Colour, 4)                                                                  \
    ARRAY(Quality, 4504, I32, 4, 2)                                                                          \
    FIELD(OfferPlayerInstall, 4512, U8, 1)                                                                   \
    FIELD(OfferPlayerDownload, 4513, U8, 1)                                                                  \
    FIELD(DragWhileCaptured, 4514, U8, 1)                                                                    \
    FIELD(FollowMouseValue, 4516, I32, 4)                                                                    \
    FIELD(OnTopValue, 4520, I32, 4)                                                                          \
    FIELD(BounceValue, 4524, I32, 4)                                                                         \
    FIELD(DesktopIconForce, 4528, I32, 4)                                                                    \
    FIELD(TrayIconForce, 4532, I32, 4)                                                                       \
    FIELD(StartInTray, 4536, I32, 4)                                                                         \
    FIELD(SoundForce, 4540, I32, 4)                                                                          \
    FIELD(AudioForce, 4544, I32, 4)                                                                          \
    FIELD(LoopAudioFile, 4548, I32, 4)                                                                       \
    FIELD(AudioOption, 4552, I32, 4)                                                                         \
    FIELD(MouseInteractionForce, 4556, I32, 4)                                                               \
    FIELD(AllowWindowsStartup, 4560, I32, 4)                                                                 \
    FIELD(KeyboardInteractionForce, 4564, I32, 4)                                                            \
    FIELD(RightClickMenuForce, 4568, I32, 4)                                                                 \
    FIELD(BlockTaskSwitch, 4572, I32, 4)                                                                     \
    FIELD(BlockAltF4, 4576, I32, 4)                                                                          \
    FIELD(AlwaysAtBottom, 4580, I32, 4)                                                                      \
    FIELD(PrintScreenToMovie, 4584, I32, 4)                                                                  \
    FIELD(BlockSystemKeys, 4588, I32, 4)                                                                     \
    ELEMENT(MenuSwitches, 0, 4592, I32, 4)                                                                   \
    ELEMENT(MenuSwitches, 1, 4596, I32, 4)                                                                   \
    ELEMENT(MenuSwitches, 2, 4600, I32, 4)                                                                   \
    FIELD(InitialDirMode, 4604, I32, 4)                                                                      \
    ELEMENT(MenuSwitches, 3, 4608, I32, 4)                                                                   \
    FIELD(BlockScreenSaver, 4612, I32, 4)                                                                    \
    FIELD(EscapeCloses, 4616, I32, 4)                                                                        \
    FIELD(SingleInstance, 4620, I32, 4)                                                                      \
    FIELD(InstanceName, 4624, Text, 1024)                                                                    \
    FIELD(HideCursor, 5648, I32, 4)                                                                          \
    FIELD(HideTaskbarButton, 5652, I32, 4)                                                                   \
    FIELD(StartMaximized, 5656, U8, 1)                                                                       \
    FIELD(KeepAspect, 5660, I32, 4)                                                                          \
    FIELD(SizeableBorder, 5664, I32, 4)                                                                      \
    FIELD(AlwaysOnTopForce, 5668, I32, 4)                                                                    \
    FIELD(SizeInPercent, 5672, I32, 4)                                                                       \
    FIELD(NoWindowFrame, 5676, I32, 4)                                                                       \
    FIELD(UseSkin, 5680, I32, 4)                                                                             \
    FIELD(ShowMinButton, 5684, U8, 1)                                                                        \
    FIELD(ShowMaxButton, 5685, U8, 1)                                                                        \
    FIELD(ShowCloseButton, 5686, U8, 1)                                                                      \
    FIELD(ShowCaptionLabel, 5687, U8, 1)                                                                     \
    FIELD(MaxButtonAnchors, 5688, U8, 1)                                                                     \
    FIELD(MinButtonAnchors, 5692, U8, 1)                                                                     \
    FIELD(CloseButtonAnchors, 5696, U8, 1)                                                                   \
    FIELD(MaxButtonLeft, 5700, I32, 4)                                                                       \
    FIELD(MaxButtonTop, 5704, I32, 4)                                                                        \
    FIELD(MinButtonLeft, 5708, I32, 4)                                                                       \
    FIELD(MinButtonTop, 5712, I32, 4)                                                                        \
    FIELD(CloseButtonLeft, 5716, I32, 4)                                                                     \
    FIELD(CloseButtonTop, 5720, I32, 4)                                                                      \
    FIELD(IconSize, 5724, I32, 4)                                                                            \
    FIELD(IconLeft, 5728, I32, 4)                                                                            \
    FIELD(IconTop, 5732, I32, 4)                                                                             \
    FIELD(SizingWidth, 5736, I32, 4)                                                                         \
    FIELD(DesignWidth, 5740, I32, 4)                                                                         \
    FIELD(DesignHeight, 5744, I32, 4)                                                                        \
    FIELD(CaptionLeft, 5748, I32, 4)                                                                         \
    FIELD(CaptionTop, 5752, I32, 4)                                                                          \
    FIELD(CaptionAnchors, 5756, U8, 1)                                                                       \
    FIELD(CaptionFontColor, 5760, Colour, 4)                                                                 \
    FIELD(CaptionFontHeight, 5764, I32, 4)                                                                   \
    FIELD(CaptionFontName, 5768, Text, 1032)                                                                 \
    FIELD(CaptionFontStyle, 6800, U8, 1)                                                                     \
    FIELD(CaptionFontCharset, 6804, U8, 1)                                                                   \
    FIELD(NoCaptionBar, 6808, I32, 4)                                                                        \
    FIELD(WindowLeft, 6812, I32, 4)                                                                          \
    FIELD(WindowTop, 6816, I32, 4)                                                                           \
    FIELD(MonitorMode, 6820, I32, 4)                                                                         \
    FIELD(FullScreenPending, 6824, I32, 4)                                                                   \
    FIELD(MonitorIndex, 6828, I32, 4)                                                                        \
    FIELD(VerticalPlacement, 6832, I32, 4)                                                                   \
    FIELD(HorizontalPlacement, 6836, I32, 4)                                                                 \
    FIELD(PasswordCheck, 6840, U32, 4)                                                                       \
    FIELD(DialogTitle, 6844, Text, 1024)                                                                     \
    FIELD(ShowProgress, 10440, I32, 4)                                                                       \
    FIELD(ProgressText, 10444, Text, 1024)                                                                   \
    FIELD(PasswordRequired, 11468, I32, 4)                                                                   \
    FIELD(PasswordPrompt, 11472, Text, 1024)                                                                 \
    FIELD(WrongPasswordText, 12496, Text, 1024)                                                              \
    FIELD(SplashSeconds, 13520, I32, 4)                                                                      \
    FIELD(SplashImage, 13524, Text, 1024)                                                                    \
    FIELD(StartCommands, 14548, Text, 2048)                                                                  \
    FIELD(CommandPrefixTable, 16596, Text, 16384)                                                            \
    FIELD(RemovedPlayerMenuCount, 32980, I32, 4)                                                             \
    ARRAY(RemovedPlayerMenuIds, 32984, I32, 4, 101)                                                          \
    FIELD(FullScreenMode, 33388, I32, 4)                                                                     \
    GROUP(MenuItems, 33392, 1172, 1, VT_MENU_ITEMS_MEMBERS)                                                  \
    ARRAY(PrefDefaults, 34564, U8, 1, 9)                                                                     \
    FIELD(WritePrefDefaults, 34573, U8, 1)                                                                   \
    FIELD(RememberPosition, 34574, U8, 1)                                                                    \
    FIELD(JoystickMode, 34576, I32, 4)                                                                       \
    FIELD(DockTop, 34580, I32, 4)                                                                            \
    FIELD(DockLeft, 34584, I32, 4)                                                                           \
    FIELD(DockBottom, 34588, I32, 4)                                                                         \
    FIELD(DockRight, 34592, I32, 4)                                                                          \
    FIELD(DockSize, 34596, I32, 4)                                                                           \
    FIELD(AppBarWhenOnTop, 34600, U8, 1)                                                                     \
    FIELD(DragWhenMaximized, 34601, U8, 1)                                                                   \
    FIELD(CreditsSeconds, 34604, I32, 4)                                                                     \
    FIELD(CreditsImage, 34608, Text, 1024)                                                                   \
    GROUP(SetupFonts, 35632, 1044, 10, VT_SETUP_FONT_MEMBERS)                                                \
    ARRAY(SetupWindow, 46072, I32, 4, 4)                                                                     \
    FIELD(InstallPlayerPrompt, 46088, Text, 2048)                                                            \
    FIELD(DownloadPlayerPrompt, 48136, Text, 2048)                                                           \
    ELEMENT(JoystickKeys, 0, 50184, Bytes, 8)                                                                \
    FIELD(VersionText, 50192, Text, 10)                                                                      \
    ELEMENT(JoystickKeys, 1, 50202, Bytes, 8)                                                                \
    FIELD(Joystick1DisabledAtStart, 50210, U8, 1)                                                            \
    FIELD(Joystick2DisabledAtStart, 50211, U8, 1)                                                            \
    FIELD(CloseOption, 50212, U8, 1)                                                                         \
    FIELD(MinButtonTransparent, 50213, U8, 1)                                                                \
    FIELD(MaxButtonTransparent, 50214, U8, 1)                                                                \
    FIELD(CloseButtonTransparent, 50215, U8, 1)                                                              \
    FIELD(MinButtonTransparentColor, 50216, Colour, 4)                                                       \
    FIELD(MaxButtonTransparentColor, 50220, Colour, 4)                                                       \
    FIELD(CloseButtonTransparentColor, 50224, Colour, 4)                                                     \
    FIELD(MessageOption, 50228, I32, 4)                                                                      \
    FIELD(UseFirstMonitor, 50232, I32, 4)                                                                    \
    ELEMENT(JoystickKeys, 2, 50236, Bytes, 28)                                                               \
    FIELD(MinimizeBox, 50264, U8, 1)                                                                         \
    FIELD(MaximizeBox, 50265, U8, 1)                                                                         \
    ELEMENT(JoystickKeys, 3, 50266, Bytes, 4)
