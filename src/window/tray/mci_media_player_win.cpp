/*
 * Plays one file at a time through MCI commands. A nonzero device_ means a device is open, and
 * file_ is set and cleared along with it. Open, stop, seek, close and status wait for their
 * result, while a play runs on and reports its end to the notify window.
 */
#include "window/tray/mci_media_player_win.h"

#include "win32/late_media.h"
#include "win32/text.h"

#include <mmsystem.h>
#include <string>

namespace vt {

bool MciMediaPlayer::Open(std::u16string_view file) {
    // Closing first keeps the old device from leaking when its id is overwritten, and leaves the
    // player closed if the open fails.
    Close();
    const std::wstring element = win32::ToWide(file);
    MCI_OPEN_PARMSW open{};
    // Without a device type the system picks the device by the file's extension.
    open.lpstrElementName = element.c_str();
    if (late::mciSendCommandW(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open)) !=
        0)
        return false;
    device_ = open.wDeviceID;
    file_ = file;
    return true;
}

bool MciMediaPlayer::Play() {
    if (!device_) return false;
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(notifyWindow_);
    // With MCI_NOTIFY and no MCI_WAIT the call returns while the sound plays, so true means
    // started, not finished.
    return late::mciSendCommandW(device_, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)) == 0;
}

bool MciMediaPlayer::Stop() {
    if (!device_) return false;
    MCI_GENERIC_PARMS stop{};
    return late::mciSendCommandW(device_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&stop)) == 0;
}

bool MciMediaPlayer::Rewind() {
    if (!device_) return false;
    MCI_SEEK_PARMS seek{};
    return late::mciSendCommandW(device_, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT,
                                 reinterpret_cast<DWORD_PTR>(&seek)) == 0;
}

void MciMediaPlayer::Close() {
    if (!device_) return;
    MCI_GENERIC_PARMS close{};
    late::mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&close));
    device_ = 0;
    file_.clear();
}

MediaPlayer::Mode MciMediaPlayer::CurrentMode() {
    if (!device_) return Mode::Closed;
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_STATUS_MODE;
    // A failed query gives NotReady, which AudioPlayback::LoopStep answers with a stop, not with
    // another play.
    if (late::mciSendCommandW(device_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                              reinterpret_cast<DWORD_PTR>(&status)) != 0)
        return Mode::NotReady;
    switch (status.dwReturn) {
    case MCI_MODE_STOP:
        return Mode::Stopped;
    case MCI_MODE_PLAY:
        return Mode::Playing;
    case MCI_MODE_PAUSE:
        return Mode::Paused;
    case MCI_MODE_NOT_READY:
        return Mode::NotReady;
    default:
        return Mode::Other;
    }
}

bool MciMediaPlayer::IsFinishedPlay(WPARAM wParam, LPARAM lParam) const {
    // Plays that were aborted, superseded or failed carry other outcomes and so don't count. The
    // id check drops notices of a device other than the one now open.
    return device_ != 0 && wParam == MCI_NOTIFY_SUCCESSFUL && static_cast<MCIDEVICEID>(lParam) == device_;
}

} // namespace vt
