#pragma once

#include "window/tray/audio_playback.h"

// The media functions need the types of windows.h first.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace vt {

// The audio file's device, through the system's media control interface. Plays report their end to
// the notify window as MM_MCINOTIFY (wParam the outcome, lParam the device); only a play that ran to
// its end counts as finished (IsFinishedPlay).
class MciMediaPlayer : public MediaPlayer {
public:
    explicit MciMediaPlayer(HWND notifyWindow) : notifyWindow_(notifyWindow) {}
    MciMediaPlayer(const MciMediaPlayer&) = delete;
    MciMediaPlayer& operator=(const MciMediaPlayer&) = delete;
    ~MciMediaPlayer() override { Close(); }

    std::u16string FileName() const override { return device_ ? file_ : std::u16string(); }
    bool Open(std::u16string_view file) override;
    bool Play() override;
    bool Stop() override;
    bool Rewind() override;
    void Close() override;
    Mode CurrentMode() override;

    // Whether an MM_MCINOTIFY tells that this device's play ran to its end.
    bool IsFinishedPlay(WPARAM wParam, LPARAM lParam) const;

private:
    HWND notifyWindow_;
    MCIDEVICEID device_ = 0;
    std::u16string file_;
};

} // namespace vt
