/*
 * Builds small looping movies and drives a running engine's window from outside through window
 * messages. A command travels from SendMovieCommand through DeliverFile and DeliverBlock as one
 * WM_COPYDATA record, and the script of MailboxMovie picks it up when it loads go.txt. The send
 * returns once the engine has answered the record, not once the movie has acted on it, so callers
 * must wait for the effect.
 */
#include "tests/win/states_e2e/window_driver.h"

#include "commands/channel/file_delivery.h"
#include "swf/movie_writer.h"

namespace vt::e2e {

std::vector<std::uint8_t> LoopingMovie(const swf::ActionWriter& actions) {
    // Sizes are in twips, 20 to a pixel: 320 by 200 pixels. The second frame makes playback come
    // back to the first; with a single frame the actions would run only once.
    return swf::MovieWriter(6, 320 * 20, 200 * 20, 24)
        .SetBackgroundColor(0x20, 0x40, 0x60)
        .DoAction(actions)
        .ShowFrame()
        .ShowFrame()
        .Finish();
}

std::vector<std::uint8_t> MailboxMovie(const swf::ActionWriter& setup) {
    swf::ActionWriter actions;
    actions.PushString("ready").GetVariable().If("loop");
    actions.Bytes(setup.Finish(false));
    actions.SetVariable("ready", "1").TraceString("ready");
    actions.Label("loop");
    actions.PushString("inmem%\\go.txt").PushString("").GetUrl2(swf::kGetUrl2LoadVariables);
    // The load completes later, so this sees what an earlier one brought. Before that, n and last
    // are both undefined, compare equal and skip; a repeated n skips too.
    actions.PushString("n").GetVariable().PushString("last").GetVariable().Equals2().If("skip");
    actions.PushString("last").PushString("n").GetVariable().SetVariable();
    actions.PushString("FSCommand:").PushString("cmd").GetVariable().StringAdd();
    actions.PushString("arg").GetVariable().GetUrl2(0);
    actions.PushString("ran ").PushString("n").GetVariable().StringAdd().Trace();
    actions.Label("skip");
    return LoopingMovie(actions);
}

LRESULT DeliverBlock(HWND window, const std::vector<std::uint8_t>& block) {
    COPYDATASTRUCT data{kFileDeliveryData, static_cast<DWORD>(block.size()),
                        const_cast<std::uint8_t*>(block.data())};
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                               30000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

LRESULT DeliverFile(HWND window, const std::string& name, const std::string& content) {
    return DeliverBlock(window, WriteFileDelivery(name, content));
}

LRESULT SendMovieCommand(HWND window, int n, const std::string& command, const std::string& arg) {
    // The values go in unescaped, so an "&" inside one would start another variable.
    return DeliverFile(window, "go.txt", "n=" + std::to_string(n) + "&cmd=" + command + "&arg=" + arg);
}

void SendCtrlKey(HWND window, UINT virtualKey) {
    const DWORD engineThread = ::GetWindowThreadProcessId(window, nullptr);
    const DWORD ownThread = ::GetCurrentThreadId();
    // SetKeyboardState changes only the calling thread's input state, which the engine's thread
    // shares while attached.
    const bool attached = ::AttachThreadInput(ownThread, engineThread, TRUE) != FALSE;
    BYTE keys[256]{};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    ::SetKeyboardState(keys);
    const UINT scan = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    ::SendMessageW(window, WM_KEYDOWN, virtualKey, static_cast<LPARAM>(1 | scan << 16));
    ::SendMessageW(window, WM_KEYUP, virtualKey, static_cast<LPARAM>(1 | scan << 16 | 3u << 30));
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    ::SetKeyboardState(keys);
    if (attached) ::AttachThreadInput(ownThread, engineThread, FALSE);
}

RECT WindowRect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

} // namespace vt::e2e
