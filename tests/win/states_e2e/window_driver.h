#pragma once

#include "swf/action_writer.h"
#include "tests/win/support/projector.h"

#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

namespace vt::e2e {

// A movie of two frames, looping, that runs actions on its first frame each time round.
std::vector<std::uint8_t> LoopingMovie(const swf::ActionWriter& actions);

// A looping movie that runs setup once, then on every frame loads "inmem%\go.txt" and, whenever the
// file brings a new number n, raises the FSCommand named cmd with the argument arg and traces
// "ran " + n. A test hands the movie commands by delivering go.txt through WM_COPYDATA.
std::vector<std::uint8_t> MailboxMovie(const swf::ActionWriter& setup = {});

// Delivers a file into the engine's in-memory table (WM_COPYDATA, kind 111); the engine's answer.
LRESULT DeliverFile(HWND window, const std::string& name, const std::string& content);
// The raw form: any block as the record.
LRESULT DeliverBlock(HWND window, const std::vector<std::uint8_t>& block);
// Hands the mailbox movie its command number n.
LRESULT SendMovieCommand(HWND window, int n, const std::string& command, const std::string& arg);

// Sends a key-down and key-up of virtualKey to the window with Ctrl held for the window's thread
// (the threads share their input state while the key goes), and returns once the window has handled
// both.
void SendCtrlKey(HWND window, UINT virtualKey);

RECT WindowRect(HWND window);
bool SameRect(const RECT& a, const RECT& b);
std::string Describe(const RECT& r);

} // namespace vt::e2e
