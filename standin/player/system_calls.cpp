/*
 * Reads variables files and runs named probes of Windows calls, writing the outcome of each to the
 * trace. A file request goes from URL to path, then through open, size check and read loop, and
 * ends in one trace line whether it succeeds or fails. A probe makes its call, turns the outcome
 * into a short word or number, and returns it to a dispatcher that does the tracing. Handles from
 * opens may be a host's own numbers rather than kernel handles, so the code checks for that before
 * passing one to a function the host does not redirect.
 */
#include "standin/player/system_calls.h"

#include "standin/player/trace_log.h"

#include <cstdint>
#include <vector>

// The wave functions need the types of windows.h first.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace standin {

namespace {

// Variables files are small; a larger size is taken as a broken answer rather than read.
constexpr DWORD kMaxVariablesFile = 16u << 20;

// A host may answer opens with handles that are not kernel objects (small negative values); such
// handles are handed back to the host's CloseHandle but never to functions it does not redirect.
bool IsHostHandle(HANDLE h) {
    // The comparison must be signed, since these handles are negative numbers.
    // INVALID_HANDLE_VALUE is -1 and so falls outside the range; failure has to be tested
    // separately.
    const auto value = reinterpret_cast<std::intptr_t>(h);
    return value <= -2 && value >= -2000001;
}

std::string FileName(const std::string& url) {
    std::string path = url;
    for (const char* prefix : {"file:///", "file://"}) {
        const std::string p(prefix);
        if (path.size() > p.size() &&
            CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.data(), static_cast<int>(p.size()),
                           p.data(), static_cast<int>(p.size())) == CSTR_EQUAL) {
            path.erase(0, p.size());
            for (char& c : path)
                if (c == '/') c = '\\';
            break;
        }
    }
    return path;
}

std::string Fail(DWORD code) {
    return "fail " + std::to_string(code);
}

std::string ProbeModuleFileName() {
    char buffer[MAX_PATH + 1] = {};
    // A null module asks for the path of the process's executable, not of the module this code is
    // in.
    const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (n == 0) return Fail(GetLastError());
    return std::string(buffer, n < MAX_PATH ? n : MAX_PATH);
}

std::string ProbeKeyState(const std::string& arg) {
    const int key = std::atoi(arg.c_str());
    const SHORT state = GetKeyState(key);
    // The high bit says the key is down and the low bit is only its toggle state: 0x8001 gives
    // "down", 0x0001 gives "up".
    return (static_cast<unsigned short>(state) & 0x8000u) ? "down" : "up";
}

// The baseline cursor is set through a looked-up SetCursor so that only the imported call under test
// can be redirected.
std::string ProbeSetCursor() {
    // The wait cursor is set first so that finding the arrow afterwards shows the imported
    // SetCursor took effect. Had the arrow been current already, a call that did nothing would
    // look the same.
    HCURSOR arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    HCURSOR wait = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
    using SetCursorFunction = HCURSOR(WINAPI*)(HCURSOR);
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
        if (auto direct = reinterpret_cast<SetCursorFunction>(
                reinterpret_cast<void*>(GetProcAddress(user32, "SetCursor"))))
            direct(wait);
    }
    SetCursor(arrow);
    return GetCursor() == arrow ? "arrow" : "unchanged";
}

std::string ProbeAttributes(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Fail(GetLastError());
    return std::to_string(attributes);
}

std::string ProbeFindFirst(const std::string& path) {
    WIN32_FIND_DATAA data = {};
    HANDLE h = FindFirstFileA(path.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return Fail(GetLastError());
    // FindClose gets real search handles only; a host's handle is left alone. The size reported
    // below is the low 32 bits.
    if (!IsHostHandle(h)) FindClose(h);
    return "ok " + std::to_string(data.nFileSizeLow) + " " + std::to_string(data.dwFileAttributes);
}

std::string ProbeOpenWrite(const std::string& path) {
    // OPEN_ALWAYS creates a missing file and leaves an existing file's content alone, so probing a
    // new path leaves an empty file behind.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Fail(GetLastError());
    CloseHandle(h);
    // After the close the handle is only compared as a number, never used.
    return IsHostHandle(h) ? "host" : "ok";
}

// Writes a loud 16-bit buffer to the wave device and reports whether it was silent afterwards. The
// write happens even when no device opens, so a host that rewrites the buffer is still reached.
std::string ProbeSound() {
    // The dependent fields must agree with the others: one channel of 16 bits makes a block of 2
    // bytes, and 8000 blocks a second make 16000 bytes.
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 8000;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 16000;
    HWAVEOUT device = nullptr;
    const bool opened = waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR;
    // 800 samples last a tenth of a second at 8000 Hz. The sign flips every 20 samples, starting
    // with -8000 for 0 to 19, which makes a 200 Hz square wave with no zero sample in it.
    std::vector<std::int16_t> samples(800);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? 8000 : -8000;
    WAVEHDR header = {};
    // The header points straight at the samples, so whatever a host writes into the buffer shows
    // up in the check below.
    header.lpData = reinterpret_cast<LPSTR>(samples.data());
    header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(std::int16_t));
    if (opened) waveOutPrepareHeader(device, &header, sizeof header);
    waveOutWrite(device, &header, sizeof header);
    bool silent = true;
    for (std::int16_t s : samples) silent = silent && s == 0;
    if (opened) {
        // The reset hands back a buffer that may still be playing; unpreparing a queued buffer
        // would fail. All of this must finish before the samples go out of scope.
        waveOutReset(device);
        waveOutUnprepareHeader(device, &header, sizeof header);
        waveOutClose(device);
    }
    return silent ? "silent" : "audible";
}

} // namespace

// An empty result means the file could not be opened, measured or read, or was too large. A file
// of zero bytes is a success and gives an empty string.
std::optional<std::string> ReadVariablesFile(const std::string& url) {
    const std::string path = FileName(url);
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        TraceLine({"file", path, Fail(GetLastError())});
        return std::nullopt;
    }
    std::optional<std::string> content;
    DWORD high = 0;
    const DWORD size = GetFileSize(h, &high);
    // INVALID_FILE_SIZE can also be the genuine low half of a large size, so the last error
    // decides whether the call failed.
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        TraceLine({"file", path, Fail(GetLastError())});
    } else if (high != 0 || size > kMaxVariablesFile) {
        TraceLine({"file", path, Fail(ERROR_FILE_TOO_LARGE)});
    } else {
        std::string bytes(size, '\0');
        DWORD total = 0;
        bool ok = true;
        // ReadFile may deliver less than asked, so each round continues where the last one
        // stopped: for 10 bytes, a read of 6 is followed by a request for the other 4.
        while (total < size) {
            DWORD got = 0;
            if (!ReadFile(h, bytes.data() + total, size - total, &got, nullptr)) {
                ok = false;
                break;
            }
            // The file ended before its measured size. That is not an error; the text is cut to
            // the bytes that arrived.
            if (got == 0) break;
            total += got;
        }
        if (ok) {
            bytes.resize(total);
            TraceLine({"file", path, "ok " + std::to_string(total)});
            content = std::move(bytes);
        } else {
            TraceLine({"file", path, Fail(GetLastError())});
        }
    }
    // Every path after a successful open comes through here. The error codes are traced before
    // this call, which could replace them.
    CloseHandle(h);
    return content;
}

// Picks the probe by name and traces its result under a label that includes a non-empty argument:
// "keystate" with "17" is traced as "keystate:17". Probes that take no argument still show it in
// the label.
void RunProbe(const std::string& name, const std::string& arg) {
    std::string result;
    std::string label = name;
    if (!arg.empty()) label += ":" + arg;
    if (name == "modulefilename")
        result = ProbeModuleFileName();
    else if (name == "keystate")
        result = ProbeKeyState(arg);
    else if (name == "setcursor")
        result = ProbeSetCursor();
    else if (name == "attributes")
        result = ProbeAttributes(arg);
    else if (name == "findfirst")
        result = ProbeFindFirst(arg);
    else if (name == "openwrite")
        result = ProbeOpenWrite(arg);
    else if (name == "sound")
        result = ProbeSound();
    else
        result = "unknown";
    TraceLine({"probe", label, result});
}

} // namespace standin
