// A media control device for tests, standing in where the machine has no sound: it plays nothing,
// writes every command it gets to the file named by VT_MCI_RECORDER_TRACE (one line each: "open
// <file>", "play", "stop", "seek", "close") and reports each play's end to the caller as a real
// device does. A play lasts as many milliseconds as the number the played file begins with (none: it
// ends at once).

#include "tests/win/support/trace_append.h"
#include "win32/text.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// The media and driver declarations need the types of windows.h first, in this order.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmddk.h>
// clang-format on

namespace {

struct Device {
    MCIDEVICEID id = 0;
    std::wstring file;
    DWORD playMs = 0;
    WORD mode = MCI_MODE_STOP;
    // The play that is under way: its notify window (none when it asked for no notice) and its
    // number, so that a play that was stopped or replaced never reports an end.
    HWND notify = nullptr;
    unsigned play = 0;
};

std::mutex lock;
std::map<DWORD_PTR, Device> devices;
DWORD_PTR nextDevice = 1;

void Trace(const std::wstring& line) {
    vt::e2e::AppendToTraceNamedBy(L"VT_MCI_RECORDER_TRACE", vt::win32::WideToUtf8(line) + "\n");
}

DWORD PlayLength(const std::wstring& file) {
    HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    char text[16] = {};
    DWORD read = 0;
    ReadFile(handle, text, sizeof text - 1, &read, nullptr);
    CloseHandle(handle);
    DWORD ms = 0;
    for (DWORD i = 0; i < read && text[i] >= '0' && text[i] <= '9'; ++i) ms = ms * 10 + (text[i] - '0');
    return ms;
}

// The notice a device gives the window that asked for one, as the system's driver helper posts it.
void Notify(HWND window, MCIDEVICEID id, UINT status) {
    PostMessageW(window, MM_MCINOTIFY, status, id);
}

// Ends a play that is still the device's current one: stopped, with its notice.
void EndPlay(DWORD_PTR driver, unsigned play) {
    HWND notify = nullptr;
    MCIDEVICEID id = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        auto found = devices.find(driver);
        if (found == devices.end() || found->second.play != play || found->second.mode != MCI_MODE_PLAY)
            return;
        found->second.mode = MCI_MODE_STOP;
        notify = std::exchange(found->second.notify, nullptr);
        id = found->second.id;
    }
    if (notify) Notify(notify, id, MCI_NOTIFY_SUCCESSFUL);
}

struct PlayTimer {
    DWORD_PTR driver;
    unsigned play;
    DWORD ms;
};

DWORD WINAPI WaitForEnd(void* parameter) {
    const PlayTimer timer = *static_cast<PlayTimer*>(parameter);
    delete static_cast<PlayTimer*>(parameter);
    Sleep(timer.ms);
    EndPlay(timer.driver, timer.play);
    return 0;
}

// A play that is replaced or stopped reports so, if it asked for a notice.
void Interrupt(Device& device, UINT status) {
    ++device.play;
    device.mode = MCI_MODE_STOP;
    if (HWND notify = std::exchange(device.notify, nullptr)) Notify(notify, device.id, status);
}

LRESULT Command(DWORD_PTR driver, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    std::unique_lock<std::mutex> guard(lock);
    auto found = devices.find(driver);
    if (found == devices.end()) return MCIERR_INVALID_DEVICE_ID;
    Device& device = found->second;
    const auto generic = reinterpret_cast<MCI_GENERIC_PARMS*>(parameters);
    const auto notifyWindow = [&] {
        return (flags & MCI_NOTIFY) && generic ? reinterpret_cast<HWND>(generic->dwCallback) : nullptr;
    };
    switch (message) {
    case MCI_OPEN_DRIVER: {
        const auto open = reinterpret_cast<MCI_OPEN_PARMSW*>(parameters);
        if ((flags & MCI_OPEN_ELEMENT) && open && open->lpstrElementName)
            device.file = open->lpstrElementName;
        device.playMs = PlayLength(device.file);
        guard.unlock();
        Trace(L"open " + device.file);
        return 0;
    }
    case MCI_CLOSE_DRIVER:
        Interrupt(device, MCI_NOTIFY_ABORTED);
        guard.unlock();
        Trace(L"close");
        return 0;
    case MCI_PLAY: {
        if (device.mode == MCI_MODE_PLAY) Interrupt(device, MCI_NOTIFY_SUPERSEDED);
        device.mode = MCI_MODE_PLAY;
        device.notify = notifyWindow();
        const unsigned play = ++device.play;
        const DWORD ms = device.playMs;
        guard.unlock();
        Trace(L"play");
        if (ms == 0) {
            EndPlay(driver, play);
        } else if (HANDLE thread =
                       CreateThread(nullptr, 0, &WaitForEnd, new PlayTimer{driver, play, ms}, 0, nullptr)) {
            CloseHandle(thread);
        }
        return 0;
    }
    case MCI_STOP:
        if (device.mode == MCI_MODE_PLAY) Interrupt(device, MCI_NOTIFY_ABORTED);
        guard.unlock();
        Trace(L"stop");
        return 0;
    case MCI_SEEK:
        guard.unlock();
        Trace(L"seek");
        return 0;
    case MCI_STATUS: {
        const auto status = reinterpret_cast<MCI_STATUS_PARMS*>(parameters);
        if (!status || !(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
        if (status->dwItem == MCI_STATUS_MODE) {
            status->dwReturn = device.mode;
            return 0;
        }
        if (status->dwItem == MCI_STATUS_READY) {
            status->dwReturn = TRUE;
            return 0;
        }
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    DriverProc(DWORD_PTR driver, HDRVR handle, UINT message, LPARAM first, LPARAM second) {
    switch (message) {
    case DRV_LOAD:
    case DRV_FREE:
    case DRV_ENABLE:
    case DRV_DISABLE:
        return 1;
    case DRV_OPEN: {
        const auto open = reinterpret_cast<MCI_OPEN_DRIVER_PARMS*>(second);
        // Opened without a device (to be configured, for one), the driver has nothing to record.
        if (!open) return 1;
        open->wCustomCommandTable = MCI_NO_COMMAND_TABLE;
        open->wType = MCI_DEVTYPE_WAVEFORM_AUDIO;
        std::lock_guard<std::mutex> guard(lock);
        const DWORD_PTR id = nextDevice++;
        devices[id].id = open->wDeviceID;
        return static_cast<LRESULT>(id);
    }
    case DRV_CLOSE: {
        std::lock_guard<std::mutex> guard(lock);
        devices.erase(driver);
        return 1;
    }
    case DRV_QUERYCONFIGURE:
        return 0;
    default:
        if (message >= DRV_MCI_FIRST && message <= DRV_MCI_LAST)
            return Command(driver, message, static_cast<DWORD_PTR>(first), static_cast<DWORD_PTR>(second));
        return DefDriverProc(driver, handle, message, first, second);
    }
}
