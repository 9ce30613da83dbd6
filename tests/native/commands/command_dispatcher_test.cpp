/*
 * Feeds command and argument pairs to CommandDispatcher and compares everything it did with an
 * expected list of lines. Three tables of Case rows drive one parameterised test: external
 * commands behind exec and do, commands called by name, and texts outside ASCII. Each row gets a
 * fresh DispatcherFixture, may adjust the window, state or registry through prepare, and then goes
 * through Run, which returns logged operations, changed state fields and in-memory files in that
 * order. The separate tests keep one fixture across several Run calls, because they check what one
 * command leaves behind for the next.
 */
#include "commands/command_dispatcher.h"
#include "memory_registry.h"
#include "recording_target.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vt {
namespace {

using testing::DescribeState;
using testing::MemoryRegistry;
using testing::RecordingTarget;
using Lines = std::vector<std::string>;

// A dispatcher wired to a recording window, a memory registry and a table of its own. Run gives the
// operations in order, then the fields of the state that changed, then the in-memory files.
struct DispatcherFixture {
    // Members are initialised in the order they are declared, and registry and dispatcher are
    // built from the ones above them. Target has to stay ahead of registry, and all of them ahead
    // of dispatcher.
    RecordingTarget target;
    CommandState state;
    MemoryFileTable files;
    // Shares the window's log, so registry writes and window operations form one list in the order
    // they happened. The row writereg_waiting_flushes needs this to see the plugins call, then the
    // write, then the flush.
    MemoryRegistry registry{target.log};
    // Decides what narrow conversions give. A key argument of one character becomes its code in
    // this page: e with an acute accent gives 233, and a character Latin-1 lacks gives 63, the
    // question mark. By the same rule the argument 1 gives 49, while 16 and $1B are longer and are
    // read as the numbers 16 and 27.
    Latin1CodePage codePage;
    CommandDispatcher dispatcher{target, state, files, registry, codePage};

    // The log is cleared for each call, but the state, the files, the registry and the window's
    // own fields carry over, so a second Run on the same fixture starts from what the first one
    // left.
    Lines Run(std::u16string_view command, std::u16string_view args) {
        target.log.clear();
        // Taken after any prepare step, so values a row sets up do not count as changes; only what
        // the command itself alters is reported.
        const Lines before = DescribeState(state);
        dispatcher.PlayerFSCommand(command, args);
        Lines out = target.log;
        const Lines after = DescribeState(state);
        // Compares by index, which needs DescribeState to return the same number of lines in the
        // same order both times. A field that ends with the value it had gives no line:
        // fullscreen_with_resolution lists mode, width and height, but no depth.
        for (std::size_t i = 0; i < after.size(); ++i)
            if (before[i] != after[i]) out.push_back("state " + after[i]);
        // Files are listed in full and not as a difference, so a file left by an earlier Run
        // appears again in the next result. The dereference relies on FindMemoryFile finding each
        // name that Names returns.
        for (const auto& name : files.Names())
            out.push_back("file " + name + "=" + *files.FindMemoryFile(name));
        return out;
    }
};

// One table row. The expected list is compared as a whole, so an extra or reordered line fails
// just as a missing one does, and an empty list says that the command had no recorded effect.
// Because prepare defaults to an empty function, simple rows can end after expected.
struct Case {
    const char* label;
    std::u16string command;
    std::u16string args;
    Lines expected;
    std::function<void(DispatcherFixture&)> prepare = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

// The label becomes the last part of the test's name, so it has to be unique within its table and
// made of ASCII letters, digits and underscores.
std::string CaseLabel(const ::testing::TestParamInfo<Case>& param) {
    return param.param.label;
}

class DispatcherTable : public ::testing::TestWithParam<Case> {};

TEST_P(DispatcherTable, RecordsTheExpectedOperations) {
    // A new fixture for each row keeps the rows independent of one another and of the order they
    // run in.
    DispatcherFixture f;
    // Calling an empty std::function throws std::bad_function_call, so rows without a prepare step
    // must pass this by.
    if (GetParam().prepare) GetParam().prepare(f);
    EXPECT_EQ(f.Run(GetParam().command, GetParam().args), GetParam().expected);
}

// Puts the window in full screen beforehand, so that leaving it, or doing nothing because it is
// already on, can be told from the log. The resolution fields of the state stay as they are, which
// is why a request for 640,480,16 still counts as a change and makes the window leave and enter
// again.
void Fullscreen(DispatcherFixture& f) {
    f.target.fullScreen = true;
}
// The major version sits in the upper 16 bits. With version 5, exec leaves wcommand_3Aquit
// undecoded, finds no prefix in it and treats it as a program to start.
void Version5(DispatcherFixture& f) {
    f.target.flashVersion = 0x00050000;
}
// With version 6, exec decodes _3A to a colon, so the same argument becomes wcommand:quit and
// closes the player. In escaped_program_v6, _20 becomes a space, giving my app.exe. The do command
// leaves such escapes alone even here.
void Version6(DispatcherFixture& f) {
    f.target.flashVersion = 0x00060000;
}

// After exec or do, an argument starting with wcommand: or w: holds an internal command. It is
// acknowledged with reply 1, offered to the plugins with its case kept, and then carried out
// unless a plugin handles it; a plugin may also put another command in its place. The waiting
// forms wcommandw: and ww: log no such reply. Without a prefix, exec tries the text over DDE and
// then runs it as a program, or stops after DDE if the text has the DDE form, while do does
// nothing.
const Case kExternalCases[] = {
    {"exec_prefix_any_case", u"exec", u"WCOMMAND:Quit", {"reply 1", "plugins Quit", "close"}},
    {"command_normalised", u"\tExec  ", u"wcommand:quit", {"reply 1", "plugins quit", "close"}},
    {"do_with_prefix", u"do", u"wcommand:quit", {"reply 1", "plugins quit", "close"}},
    {"do_without_prefix", u"do", u"quit", {}},
    {"short_prefix", u"exec", u"w:setup", {"reply 1", "plugins setup", "setup"}},
    {"waiting_long_prefix", u"exec", u"wcommandw:quit", {"plugins quit", "close"}},
    {"waiting_short_prefix", u"do", u"WW:quit", {"plugins quit", "close"}},
    {"exec_runs_program",
     u"exec",
     u"notepad.exe readme.txt",
     {"dde notepad.exe readme.txt", "run notepad.exe readme.txt"}},
    {"exec_dde_form",
     u"exec",
     u"[open]",
     {"dde [open]"},
     [](DispatcherFixture& f) { f.target.ddeForm = true; }},
    {"escaped_prefix_v6", u"exec", u"wcommand_3Aquit", {"reply 1", "plugins quit", "close"}, Version6},
    {"escaped_prefix_v5",
     u"exec",
     u"wcommand_3Aquit",
     {"dde wcommand_3Aquit", "run wcommand_3Aquit"},
     Version5},
    {"escaped_program_v6", u"exec", u"my_20app.exe", {"dde my app.exe", "run my app.exe"}, Version6},
    {"do_never_decodes", u"do", u"wcommand_3Aquit", {}, Version6},
    {"prefix_only_for_exec_and_do", u"quit", u"wcommand:setup", {"close"}},
    {"minimize", u"exec", u"wcommand:Minimize", {"reply 1", "plugins Minimize", "post 142"}},
    {"fullscreen_with_resolution",
     u"exec",
     u"wcommand:fullscreen,800,600",
     {"reply 1", "plugins fullscreen,800,600", "fullscreen on", "state FullScreenMode=-1",
      "state FullScreenWidth=800", "state FullScreenHeight=600"}},
    {"fullscreen_resolution_leaves_first",
     u"exec",
     u"wcommand:FullScreen,640,480,16",
     {"reply 1", "plugins FullScreen,640,480,16", "fullscreen off", "fullscreen on",
      "state FullScreenMode=-1", "state FullScreenWidth=640", "state FullScreenHeight=480",
      "state FullScreenDepth=16"},
     Fullscreen},
    {"fullscreen_resolution_from_variable",
     u"exec",
     u"wcommand:fullscreen,w,480",
     {"reply 1", "plugins fullscreen,w,480", "get w", "fullscreen on", "state FullScreenMode=-1",
      "state FullScreenWidth=1024", "state FullScreenHeight=480"},
     [](DispatcherFixture& f) { f.target.variables["w"] = "1024"; }},
    {"fullscreen_same_resolution",
     u"exec",
     u"wcommand:fullscreen,800,600,0",
     {"reply 1", "plugins fullscreen,800,600,0"},
     [](DispatcherFixture& f) {
         // The window and the stored resolution both have to match for the request to be dropped.
         // With full screen on but another resolution stored, fullscreen_resolution_leaves_first
         // shows the window leaving and entering again.
         f.target.fullScreen = true;
         f.state.FullScreenWidth = 800;
         f.state.FullScreenHeight = 600;
         // The request ends in a depth of 0 while 32 is stored, and still nothing happens, so the
         // 0 does not count as a different depth.
         f.state.FullScreenDepth = 32;
     }},
    {"fullscreen_zero_width",
     u"exec",
     u"wcommand:fullscreen,0,600",
     {"reply 1", "plugins fullscreen,0,600", "fullscreen on"}},
    {"fullscreen_suffix_only_enters",
     u"exec",
     u"wcommand:fullscreenx",
     {"reply 1", "plugins fullscreenx", "fullscreen on"}},
    {"fullscreen_when_active",
     u"exec",
     u"wcommand:fullscreen",
     {"reply 1", "plugins fullscreen"},
     Fullscreen},
    {"nofullscreen",
     u"exec",
     u"wcommand:nofullscreen",
     {"reply 1", "plugins nofullscreen", "fullscreen off"},
     Fullscreen},
    {"writereg_lazy",
     u"exec",
     u"wcommand:WriteReg:Software\\X\\Name=Hello",
     {"reply 1", "plugins WriteReg:Software\\X\\Name=Hello", "text HKCU\\Software\\X|Name=Hello"}},
    {"writereg_waiting_flushes",
     u"exec",
     u"wcommandw:writereg:INT:Software\\X\\Count=12",
     {"plugins writereg:INT:Software\\X\\Count=12", "int HKCU\\Software\\X|Count=12",
      "flush HKCU\\Software\\X"}},
    {"readreg_stores_reply",
     u"do",
     u"w:readreg:HKEY_CURRENT_USER\\Software\\X\\Name",
     {"reply 1", "plugins readreg:HKEY_CURRENT_USER\\Software\\X\\Name",
      "file ReadReg.txt=RegFound=value&RegValue=Hi"},
     [](DispatcherFixture& f) {
         // The argument is taken apart to reach this entry: HKEY_CURRENT_USER picks the root, the
         // last backslash parts the key Software\X from the value Name. The entry is a text,
         // matching a request without INT: in front.
         f.registry.Set(RegRoot::CurrentUser, "Software\\X", "Name", std::string("Hi"));
     }},
    {"readreg_missing_key",
     u"exec",
     u"wcommand:readreg:Software\\Missing\\Name",
     {"reply 1", "plugins readreg:Software\\Missing\\Name", "file ReadReg.txt=RegFound=nothing&RegValue="}},
    {"writevars_recognised", u"exec", u"wcommand:writevars:a=1", {"reply 1", "plugins writevars:a=1"}},
    {"readvars_recognised", u"exec", u"wcommand:readvars:a", {"reply 1", "plugins readvars:a"}},
    {"setcaption_keeps_case",
     u"exec",
     u"wcommand:SetCaption:My Title",
     {"reply 1", "plugins SetCaption:My Title", "caption My Title"}},
    {"disable_movement",
     u"exec",
     u"wcommand:DisablePredefinedMovement",
     {"reply 1", "plugins DisablePredefinedMovement", "state PredefinedMovementDisabled=1"}},
    {"enable_movement",
     u"exec",
     u"wcommand:enablepredefinedmovement",
     {"reply 1", "plugins enablepredefinedmovement", "state PredefinedMovementDisabled=0"},
     [](DispatcherFixture& f) { f.state.PredefinedMovementDisabled = true; }},
    {"plugin_handles",
     u"exec",
     u"wcommand:quit",
     {"reply 1", "plugins quit"},
     [](DispatcherFixture& f) { f.target.pluginsHandle = true; }},
    {"plugin_rewrites",
     u"exec",
     u"wcommand:quit",
     {"reply 1", "plugins quit", "setup"},
     [](DispatcherFixture& f) { f.target.pluginReplacement = "setup"; }},
    {"unknown_external", u"exec", u"wcommand:frobnicate", {"reply 1", "plugins frobnicate"}},
};

// The suite prefix keeps the names of the tables apart, so a label such as balloon may stand in
// both Main and Texts, but not twice in one table.
INSTANTIATE_TEST_SUITE_P(External, DispatcherTable, ::testing::ValuesIn(kExternalCases), CaseLabel);

// Starting from a mode other than 0 gives the rows something to show. Setting none must log
// MovementMode=0, which would be no change from a state already at 0, and must leave BounceValue
// at 3. For an unknown mode, or a setmovement sent through morpheus, the empty result shows that
// mode 3 survived.
void Bouncing3(DispatcherFixture& f) {
    f.state.MovementMode = CommandState::MoveBouncing;
    f.state.BounceValue = 3;
}

// Both items start unchecked; the state line joins them with a bar and marks checked ones with
// [x]. Names are matched after trimming and without regard to ASCII case, so deleting "TWO ,three"
// removes Two, ignores three and leaves One.
void MenuOneTwo(DispatcherFixture& f) {
    f.state.CustomItems.Add(u"One");
    f.state.CustomItems.Add(u"Two");
}

// The window starts at 100,50,420,290, which is 320 by 240, on a 1024 by 768 desktop. So setxy
// 10,20 gives 10,20,330,260, and middle,bottom gives left (1024 - 320) / 2 = 352 and top 768 - 240
// = 528. In setwh, edges stop at 2147483647 instead of wrapping. Numbers may be decimal, or hex
// after $ or 0x; other text is looked up as a variable, where 42.5 counts as 42 and a missing one
// as 0. If getrect gets too few names, the last one takes the remaining values: l,t ends with
// t=290.
const Case kMainCases[] = {
    {"setmovement_none", u"setmovement", u"none", {"state MovementMode=0"}, Bouncing3},
    {"setmovement_random", u"SetMovement", u"Random", {"state MovementMode=1"}},
    {"setmovement_ontop",
     u"setmovement",
     u"OnTopOfOtherWindows,7",
     {"state MovementMode=2", "state OnTopValue=7"}},
    {"setmovement_ontop_no_value",
     u"setmovement",
     u"ontopofotherwindows",
     {"state MovementMode=2", "state OnTopValue=5"}},
    {"setmovement_bouncing",
     u"setmovement",
     u"bouncing,$A",
     {"state MovementMode=3", "state BounceValue=10", "state BounceStepX=10", "state BounceStepY=10"}},
    {"setmovement_follow_spelling",
     u"setmovement",
     u"Follow_The Mouse Cursor,fast",
     {"state MovementMode=4", "state FollowMouseValue=5"}},
    {"setmovement_throwing", u"setmovement", u"throwing,9", {"state MovementMode=5"}},
    {"setmovement_unknown", u"setmovement", u"sideways,3", {}, Bouncing3},
    {"getmovement_bouncing", u"getmovement", u"m,v", {"set m=bouncing", "set v=3"}, Bouncing3},
    {"getmovement_random",
     u"getmovement",
     u"m,v",
     {"set m=random", "set v=0"},
     [](DispatcherFixture& f) {
         f.state.MovementMode = CommandState::MoveRandom;
         // A value belonging to another mode must not leak into the answer: for random, v is
         // reported as 0 and not as 4.
         f.state.OnTopValue = 4;
     }},
    {"addmenuitems", u"addmenuitems", u" One ,Two,, one ", {"state CustomItems=One|Two"}},
    {"delmenuitems", u"delmenuitems", u"TWO ,three", {"state CustomItems=One"}, MenuOneTwo},
    {"checkmenuitems", u"checkmenuitems", u" one,three", {"state CustomItems=[x]One|Two"}, MenuOneTwo},
    {"uncheckmenuitems",
     u"uncheckmenuitems",
     u"one",
     {"state CustomItems=One|Two"},
     [](DispatcherFixture& f) {
         // The item has to be checked first, since unchecking one that is already clear would
         // change nothing and give no state line.
         MenuOneTwo(f);
         f.state.CustomItems.SetChecked(u"One", true);
     }},
    {"renmenuitem", u"renmenuitem", u" one , Uno ", {"state CustomItems=Uno|Two"}, MenuOneTwo},
    {"renmenuitem_empty_new", u"renmenuitem", u"One, ", {}, MenuOneTwo},
    {"morpheus_redispatches", u"morpheus", u"fas.win.setxy 10,20", {"bounds 10,20,330,260", "capture"}},
    {"morpheus_lowers_command", u"morpheus", u"QUIT now", {"close"}},
    {"morpheus_cannot_reach_above", u"morpheus", u"setmovement none", {}, Bouncing3},
    {"morpheus_without_space", u"morpheus", u"quit", {}},
    {"morpheus_not_twice", u"morpheus", u"morpheus quit x", {}},
    {"morpheus_keeps_argument_case",
     u"morpheus",
     u"setdragnotification DragVar",
     {"state DragNotificationVar=DragVar"}},
    {"clicktomove_true", u"fas.win.clicktomove", u" TRUE ", {"state ClickToMove=1"}},
    {"dragwindow_false",
     u"quorlith.dragwindow",
     u"false",
     {"state ClickToMove=0"},
     [](DispatcherFixture& f) { f.state.ClickToMove = true; }},
    {"clicktomove_other", u"fas.win.clicktomove", u"yes", {}},
    {"setrect_with_variable",
     u"fas.win.setrect",
     u"1,2,x,4",
     {"get x", "bounds 1,2,300,4"},
     [](DispatcherFixture& f) { f.target.variables["x"] = "300"; }},
    {"setrect_alias", u"quorlith.setrect", u"-1,-2,$10,0x20", {"bounds -1,-2,16,32"}},
    {"setrect_unreadable_variable",
     u"quorlith.setrect",
     u"a,b,12px,4",
     {"get a", "get b", "get 12px", "bounds 0,0,0,4"}},
    {"setrect_variable_leading_digits",
     u"quorlith.setrect",
     u"a,0,0,0",
     {"get a", "bounds 42,0,0,0"},
     [](DispatcherFixture& f) { f.target.variables["a"] = "42.5"; }},
    {"setwh", u"fas.win.setwh", u"200,100", {"bounds 100,50,300,150", "capture"}},
    {"setsize", u"quorlith.setsize", u"10,20", {"bounds 100,50,110,70", "capture"}},
    {"setxy", u"fas.win.setxy", u"-10,5", {"bounds -10,5,310,245", "capture"}},
    {"setpos", u"quorlith.setpos", u"0,0", {"bounds 0,0,320,240", "capture"}},
    {"setsize_does_not_overflow",
     u"fas.win.setwh",
     u"2147483647,2147483647",
     {"bounds 100,50,2147483647,2147483647", "capture"}},
    {"hide", u"fas.win.hide", u"", {"hide"}},
    {"hide_alias", u"quorlith.hide", u"x", {"hide"}},
    {"show", u"fas.win.show", u"", {"show"}},
    {"show_alias", u"quorlith.show", u"", {"show"}},
    {"ontop_true", u"fas.win.ontop", u" True", {"stayontop on"}},
    {"stayontop_false", u"quorlith.stayontop", u"false", {"stayontop off"}},
    {"ontop_other", u"fas.win.ontop", u"1", {}},
    {"behaviour_ontop",
     u"setplayerbehavior",
     u"Always On_Top",
     {"stayontopstate on", "zorder topmost", "state BehaviourSaved=1"}},
    {"behaviour_bottom_alias",
     u"setplayerbehavior",
     u"2",
     {"stayontopstate off", "zorder bottom", "zorder bottom", "state AlwaysAtBottom=1",
      "state SavedStayOnTop=1", "state BehaviourSaved=1"},
     [](DispatcherFixture& f) { f.target.stayOnTop = true; }},
    {"behaviour_standard_restores",
     u"setplayerbehavior",
     u"standard_behavior",
     {"stayontopstate on", "zorder topmost", "state AlwaysAtBottom=0", "state BehaviourSaved=0"},
     [](DispatcherFixture& f) {
         // Sets up by hand what an earlier change to bottom would have left. With BehaviourSaved
         // on, the standard behaviour turns stay-on-top back on, returns AlwaysAtBottom to 0 and
         // clears the saved mark. Without it, as in behaviour_standard_unsaved, the only operation
         // is zorder notopmost.
         f.state.BehaviourSaved = true;
         f.state.SavedStayOnTop = true;
         f.state.AlwaysAtBottom = 1;
     }},
    {"behaviour_standard_unsaved", u"setplayerbehavior", u"3", {"zorder notopmost"}},
    {"behaviour_unknown", u"setplayerbehavior", u"floating", {}},
    {"pos_middle_bottom", u"fas.win.pos", u" Middle,Bottom ", {"bounds 352,528,672,768", "capture"}},
    {"pos_left_top", u"quorlith.windowpos", u"left,top", {"bounds 0,0,320,240", "capture"}},
    {"pos_right_other", u"fas.win.pos", u"right,somewhere", {"bounds 704,50,1024,290", "capture"}},
    {"pos_items_untrimmed", u"fas.win.pos", u"left, top", {"bounds 0,50,320,290", "capture"}},
    {"getrect", u"fas.win.getrect", u"l,t,r,b", {"set l=100", "set t=50", "set r=420", "set b=290"}},
    {"getrect_alias", u"quorlith.getrect", u"l,t", {"set l=100", "set t=50", "set t=420", "set t=290"}},
    {"getxy", u"fas.win.getxy", u"x,y", {"set x=100", "set y=50"}},
    {"getpos", u"quorlith.getpos", u"x,y", {"set x=100", "set y=50"}},
    {"getcursorpos", u"quorlith.getcursorpos", u"cx,cy", {"set cx=7", "set cy=9"}},
    {"getmousebuttons", u"quorlith.getmousebuttons", u"lb,rb", {"set lb=down", "set rb=up"}},
    {"getwh", u"fas.win.getwh", u"w,h", {"set w=320", "set h=240"}},
    {"getsize", u"quorlith.getsize", u"w,h", {"set w=320", "set h=240"}},
    {"spritebound",
     u"fas.event.spritebound",
     u"_root.clip.onBounds,arg",
     {"state BoundsFunctionTarget=_root.clip", "state BoundsFunctionName=onBounds",
      "state BoundsFunctionArgument=arg"}},
    {"setboundsfunction_no_dot",
     u"quorlith.setboundsfunction",
     u"onBounds",
     {"state BoundsFunctionName=onBounds", "state BoundsFunctionArgument=onBounds"}},
    {"fullscreen_false", u"fullscreen", u" False ", {"fullscreen off"}, Fullscreen},
    {"fullscreen_true", u"fullscreen", u"TRUE", {"fullscreen on"}},
    {"fullscreen_true_always",
     u"fullscreen",
     u"true",
     {},
     [](DispatcherFixture& f) { f.state.AlwaysFullScreen = true; }},
    {"fullscreen_resolution",
     u"fullscreen",
     u"800,600",
     {"fullscreen on", "state FullScreenMode=-1", "state FullScreenWidth=800", "state FullScreenHeight=600"}},
    {"fullscreen_empty", u"fullscreen", u"", {"fullscreen on"}},
    {"fullscreen_empty_active", u"fullscreen", u"  ", {}, Fullscreen},
    {"allowscale_false", u"allowscale", u"False", {"scale noScale"}},
    {"allowscale_true", u"allowscale", u" true", {"scale showAll"}},
    {"allowscale_other", u"allowscale", u"0", {}},
    {"toggle_enters", u"togglefullscreen", u"", {"fullscreen on"}},
    {"toggle_leaves", u"togglefullscreen", u"", {"fullscreen off"}, Fullscreen},
    {"toggle_always",
     u"togglefullscreen",
     u"",
     {},
     [](DispatcherFixture& f) { f.state.AlwaysFullScreen = true; }},
    {"quit", u"quit", u"", {"close"}},
    {"joystick1disabled", u"joystick1disabled", u"", {"state Joystick1Disabled=1"}},
    {"joystick2disabled", u"joystick2disabled", u"", {"state Joystick2Disabled=1"}},
    {"joystick1enabled",
     u"joystick1enabled",
     u"",
     {"state Joystick1Disabled=0"},
     [](DispatcherFixture& f) { f.state.Joystick1Disabled = true; }},
    {"joystick2enabled",
     u"joystick2enabled",
     u"",
     {"state Joystick2Disabled=0"},
     [](DispatcherFixture& f) { f.state.Joystick2Disabled = true; }},
    {"balloon",
     u"balloon",
     u"Hello,Title,Warning,False",
     {"balloon flags=16 timeout=10000 info=18 text=Hello title=Title"}},
    {"balloon_single_item", u"balloon", u"Hi", {"balloon flags=16 timeout=10000 info=1 text=Hi title=Hi"}},
    {"balloon_none_error",
     u"balloon",
     u"a,b,none,true",
     {"balloon flags=16 timeout=10000 info=0 text=a title=b"}},
    {"balloon_error", u"balloon", u"a,b,ERROR,x", {"balloon flags=16 timeout=10000 info=3 text=a title=b"}},
    {"getdesktoprectangle",
     u"getdesktoprectangle",
     u"d,l,t,r,b",
     {"set l=0", "set r=1024", "set t=0", "set b=768", "set d=1"}},
    {"getworkarea_three_items",
     u"getworkarea",
     u"d,l,t",
     {"set l=0", "set t=1024", "set t=40", "set t=728", "set d=1"}},
    {"getplayerrectangle",
     u"getplayerrectangle",
     u"d,l,t,r,b",
     {"set l=100", "set r=420", "set t=50", "set b=290", "set d=1"}},
    {"getnrwindows", u"getnrwindows", u"d,n", {"set n=2", "set d=1"}},
    {"getnrwindows_fails",
     u"getnrwindows",
     u"d,n",
     {},
     [](DispatcherFixture& f) { f.target.windows.reset(); }},
    {"getwindowrectangle_before_any", u"getwindowrectangle", u"d,1,l,t,r,b", {}},
    {"moveplayerto",
     u"moveplayerto",
     u"30,y",
     {"get y", "move 30,40", "state MoveTargetX=30", "state MoveTargetY=40"},
     [](DispatcherFixture& f) { f.target.variables["y"] = "40"; }},
    {"moveplayerby",
     u"moveplayerby",
     u"10,-10",
     {"move 110,40", "state MoveTargetX=110", "state MoveTargetY=40"}},
    {"trace", u"trace", u"anything", {}},
    {"setup", u"setup", u"", {"setup"}},
    {"minimize", u"minimize", u"", {"post 142"}},
    {"restore", u"restore", u"", {"restore"}},
    {"setdragnotification", u"setdragnotification", u"Drag,Var", {"state DragNotificationVar=Drag,Var"}},
    {"dragkey_character", u"setdragnotificationkey", u"1", {"state DragNotificationKey=49"}},
    {"dragkey_number", u"setdragnotificationkey", u"16", {"state DragNotificationKey=16"}},
    {"dragkey_hex", u"setdragnotificationkey", u"$1B", {"state DragNotificationKey=27"}},
    {"dragkey_letters_keep",
     u"setdragnotificationkey",
     u"ab",
     {},
     [](DispatcherFixture& f) { f.state.DragNotificationKey = 7; }},
    {"setwidthnotification", u"setwidthnotification", u"W", {"state WidthNotificationVar=W"}},
    {"setheightnotification", u"setheightnotification", u"H", {"state HeightNotificationVar=H"}},
    {"resizekey", u"setresizenotificationkey", u"A", {"state ResizeNotificationKey=65"}},
    {"setdocknotification", u"setdocknotification", u"Dock", {"state DockNotificationVar=Dock"}},
    {"dockkey", u"setdocknotificationkey", u"32", {"state DockNotificationKey=32"}},
    {"movehorizontal", u"setmovenotificationhorizontal", u"MH", {"state MoveNotificationHorizontalVar=MH"}},
    {"movevertical", u"setmovenotificationvertical", u"MV", {"state MoveNotificationVerticalVar=MV"}},
    {"movekey", u"setmovenotificationkey", u" ", {"state MoveNotificationKey=32"}},
    {"menunotification",
     u"setmenunotification",
     u"k,menuVar",
     {"get k", "state MenuNotificationKey=65", "state MenuNotificationVar=menuVar"},
     [](DispatcherFixture& f) { f.target.variables["k"] = "65"; }},
    {"unknown", u"nonsense", u"1,2,3", {}},
    {"exec_is_not_in_main_table", u"EXEC", u"", {"dde ", "run "}},
    {"non_latin_command", u"qu\u4e2dt", u"", {}},
};

INSTANTIATE_TEST_SUITE_P(Main, DispatcherTable, ::testing::ValuesIn(kMainCases), CaseLabel);

// The command getnrwindows stores the rectangles it finds, and getwindowrectangle reads that
// stored list, counting from 1. With the two windows the recording target starts with, number 2
// gives -5,-6,70,80, while 3 and 0 are out of range and set nothing. The variable d is written
// last, so once it reads 1 the four edges are in place.
TEST(CommandDispatcher, WindowRectanglesComeFromTheLastEnumeration) {
    DispatcherFixture f;
    // Needed before the first query: the row getwindowrectangle_before_any shows that without an
    // enumeration even number 1 gets no answer.
    f.Run(u"getnrwindows", u"d,n");
    EXPECT_EQ(f.Run(u"getwindowrectangle", u"d,2,l,t,r,b"),
              (Lines{"set l=-5", "set r=70", "set t=-6", "set b=80", "set d=1"}));
    EXPECT_EQ(f.Run(u"getwindowrectangle", u"d,3,l,t,r,b"), Lines{});
    EXPECT_EQ(f.Run(u"getwindowrectangle", u"d,0,l,t,r,b"), Lines{});
    // The window number may come from a variable too, which adds a get line ahead of the replies.
    f.target.variables["i"] = "1";
    EXPECT_EQ(f.Run(u"getwindowrectangle", u"d,i,l,t,r,b"),
              (Lines{"get i", "set l=1", "set r=3", "set t=2", "set b=4", "set d=1"}));

    // Replacing the windows has no effect on the stored list until getnrwindows runs again. The
    // list then holds one rectangle, so number 2, valid before, sets nothing.
    f.target.windows = std::vector<Rect>{{9, 9, 10, 10}};
    EXPECT_EQ(f.Run(u"getnrwindows", u"d,n"), (Lines{"set n=1", "set d=1"}));
    EXPECT_EQ(f.Run(u"getwindowrectangle", u"d,2,l,t,r,b"), Lines{});
    // Without a window list the enumeration fails: neither n nor d is set, and the rectangles
    // stored earlier are dropped, so a later query cannot answer from a stale list.
    f.target.windows.reset();
    EXPECT_EQ(f.Run(u"getnrwindows", u"d,n"), Lines{});
    EXPECT_TRUE(f.dispatcher.WindowRectList().empty());
}

// Walks through bottom, top, bottom and standard on one fixture. Bottom turns stay-on-top off, top
// turns it on again and puts AlwaysAtBottom back to 0, and after the second bottom the standard
// behaviour must return to the starting pair, on and 0, and clear the saved mark.
TEST(CommandDispatcher, PlayerBehaviourRoundTripRestoresTheFirstSavedState) {
    DispatcherFixture f;
    // Fixes the start value explicitly, because the AlwaysAtBottom=0 expected at the end is this
    // one brought back.
    f.state.AlwaysAtBottom = 0;
    f.target.stayOnTop = true;
    f.Run(u"setplayerbehavior", u"alwaysatbottom");
    f.Run(u"setplayerbehavior", u"alwaysontop");
    EXPECT_TRUE(f.target.stayOnTop);
    EXPECT_EQ(f.state.AlwaysAtBottom, 0);
    f.Run(u"setplayerbehavior", u"alwaysatbottom");
    EXPECT_FALSE(f.target.stayOnTop);
    EXPECT_EQ(
        f.Run(u"setplayerbehavior", u"standardbehavior"),
        (Lines{"stayontopstate on", "zorder topmost", "state AlwaysAtBottom=0", "state BehaviourSaved=0"}));
}

// The number is stored under the local machine root. The first request names neither that root nor
// INT and finds nothing, yet still writes a reply. The second names both and gets 7, and the file
// count of 1 shows that its reply took the place of the first.
TEST(CommandDispatcher, ReadRegReplyReplacesThePreviousOne) {
    DispatcherFixture f;
    f.registry.Set(RegRoot::LocalMachine, "Software\\X", "Count", std::int32_t{7});
    f.Run(u"exec", u"wcommand:readreg:Software\\X\\Count");
    // The lower-case spelling is deliberate: the file is listed as ReadReg.txt, and lookup has to
    // ignore case.
    EXPECT_EQ(f.files.FindMemoryFile("readreg.txt"), "RegFound=nothing&RegValue=");
    f.Run(u"exec", u"wcommand:readreg:INT:HKEY_LOCAL_MACHINE\\Software\\X\\Count");
    EXPECT_EQ(f.files.Count(), 1u);
    EXPECT_EQ(f.files.FindMemoryFile("ReadReg.txt"), "RegFound=value&RegValue=7");
}

// The movie's texts keep every character through the dispatcher: the fixture's code page is Latin-1,
// which has none of these but "\u00e9". Only what a narrow call takes is converted: key codes and
// the registry's texts.
const Case kTextCases[] = {
    {"caption",
     u"exec",
     u"wcommand:setcaption:Caf\u00e9 \u4e2d\U0001D11E",
     {"reply 1", "plugins setcaption:Caf\u00e9 \u4e2d\U0001D11E", "caption Caf\u00e9 \u4e2d\U0001D11E"}},
    {"menu_caption",
     u"addmenuitems",
     u"\u65e5\u672c, \u00e9t\u00e9 ",
     {"state CustomItems=\u65e5\u672c|\u00e9t\u00e9"}},
    {"menu_caption_case_only_ascii",
     u"checkmenuitems",
     u"\u65e5\u672c,ONE",
     {"state CustomItems=[x]\u65e5\u672c|[x]One"},
     [](DispatcherFixture& f) {
         // This caption has to match character for character, while the argument ONE reaches the
         // item One because ASCII letters are compared without case. Both therefore end up
         // checked.
         f.state.CustomItems.Add(u"\u65e5\u672c");
         f.state.CustomItems.Add(u"One");
     }},
    {"balloon",
     u"balloon",
     u"\u4f60\u597d,\u6807\u9898,info,true",
     {"balloon flags=16 timeout=10000 info=1 text=\u4f60\u597d title=\u6807\u9898"}},
    {"reply_variable_names", u"quorlith.getpos", u"\u0445,\u0443", {"set \u0445=100", "set \u0443=50"}},
    {"number_from_a_variable",
     u"fas.win.setxy",
     u"\u0445,5",
     {"get \u0445", "bounds 12,5,332,245", "capture"},
     [](DispatcherFixture& f) { f.target.variables["\u0445"] = "12"; }},
    {"notification_variable",
     u"setmovenotificationhorizontal",
     u"\u79fb\u52d5",
     {"state MoveNotificationHorizontalVar=\u79fb\u52d5"}},
    {"menu_notification_variable",
     u"setmenunotification",
     u"65,\u83dc\u5355",
     {"state MenuNotificationKey=65", "state MenuNotificationVar=\u83dc\u5355"}},
    {"bounds_function",
     u"quorlith.setboundsfunction",
     u"_root.\u821e\u53f0.\u5927\u304d\u3055,\u5f15\u6570",
     {"state BoundsFunctionTarget=_root.\u821e\u53f0", "state BoundsFunctionName=\u5927\u304d\u3055",
      "state BoundsFunctionArgument=\u5f15\u6570"}},
    {"key_code_through_the_code_page",
     u"setdragnotificationkey",
     u"\u00e9",
     {"state DragNotificationKey=233"}},
    {"key_code_outside_the_code_page",
     u"setdragnotificationkey",
     u"\u4e2d",
     {"state DragNotificationKey=63"}},
    {"registry_text_through_the_code_page",
     u"exec",
     u"wcommandw:writereg:Software\\X\\Name=\u00e9\u4e2d",
     {"plugins writereg:Software\\X\\Name=\u00e9\u4e2d", "text HKCU\\Software\\X|Name=\xe9?",
      "flush HKCU\\Software\\X"}},
};

INSTANTIATE_TEST_SUITE_P(Texts, DispatcherTable, ::testing::ValuesIn(kTextCases), CaseLabel);

} // namespace
} // namespace vt
