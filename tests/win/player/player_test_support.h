#pragma once

#include "base/com_ptr.h"
#include "player/player_control.h"
#include "tests/win/player/test_site.h"
#include "ui/gdi_object.h"
#include "ui/message_loop.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace vt::test {

// Sets an environment variable for the test's duration and restores the old value after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const wchar_t* value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    std::wstring name_;
    std::wstring old_;
    bool had_ = false;
};

// A fresh trace file named by STANDIN_FLASH_TRACE while this lives.
class TraceFile {
public:
    TraceFile();
    ~TraceFile();
    std::vector<std::string> Lines() const;
    bool Has(const std::string& line) const;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    ScopedEnvironment environment_;
};

// A visible top-level window of 200 x 200 client pixels to host the control.
class HostWindow {
public:
    HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    ~HostWindow();
    HWND Get() const { return window_; }

private:
    HWND window_ = nullptr;
};

// A 32-bit DIB section selected into a memory DC, every pixel set to fill.
class Dib {
public:
    Dib(int width, int height, bool topDown, std::uint32_t fill);
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
    ~Dib();
    HDC Dc() const { return dc_.Get(); }
    std::uint32_t Pixel(int x, int y) const;

private:
    int width_, height_;
    bool topDown_;
    void* bits_ = nullptr;
    ui::UniqueBitmap bitmap_;
    ui::MemoryDC dc_;
    ui::SelectionRestorer selection_;
};

// Runs the thread's messages until done() or the timeout; done()'s last answer.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    return ui::PumpMessagesUntil(done, std::chrono::milliseconds(timeoutMs));
}
inline void PumpFor(DWORD ms) {
    ui::PumpMessagesFor(std::chrono::milliseconds(ms));
}

// The stand-in player beside the test program, for skipping when it was not built.
bool StandinPlayerBuilt();

// A test that hosts the stand-in: skipped when it was not built, with OLE set up around it.
class StandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!StandinPlayerBuilt()) GTEST_SKIP() << "the stand-in player was not built";
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        oleReady_ = true;
    }
    void TearDown() override {
        if (oleReady_) OleUninitialize();
    }

private:
    bool oleReady_ = false;
};

// A control hosted in a TestSite and activated in place, with every FSCommand recorded.
struct HostedPlayer {
    std::unique_ptr<PlayerControl> control;
    ComPtr<TestSite> site;
    std::vector<std::pair<std::wstring, std::wstring>> commands;

    bool Host(HWND host, bool allowWindowless);
    bool Received(const std::wstring& command) const;
    // Loads the movie and pumps messages until it sends command.
    bool LoadAndWaitFor(const std::vector<std::uint8_t>& swf, const std::wstring& command);
    ~HostedPlayer();
};

} // namespace vt::test
