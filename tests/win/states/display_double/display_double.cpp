// A display for end-to-end tests of full screen: a DirectDraw object that changes no mode but
// records what it is asked, one line per call, into the file VT_DISPLAY_DOUBLE_TRACE names, and
// accepts only the modes VT_DISPLAY_DOUBLE_MODES lists ("800x600x24;640x480x32"). A test puts this
// library beside the engine as ddraw.dll and has Wine prefer it to its own.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ddraw.h>
#include <string>
#include <windows.h>

namespace {

// On success the call returns the length without the closing zero; when the buffer is too small it
// returns the size needed, which the upper limit catches. A variable that is unset, empty or too
// long therefore gives an empty string.
std::string Environment(const char* name) {
    char buffer[1024];
    const DWORD length = ::GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

// Opens and closes the file for each line, so a test can read the trace while the engine still
// runs, and a line survives even if the process ends abruptly. Appending keeps the lines of
// earlier objects, and binary mode keeps the line end a single newline. Without a path nothing is
// recorded.
void Trace(const std::string& line) {
    const std::string path = Environment("VT_DISPLAY_DOUBLE_TRACE");
    if (path.empty()) return;
    if (FILE* file = std::fopen(path.c_str(), "ab")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

// Written like the entries of the modes variable, because Accepted compares the text as it is.
std::string ModeText(DWORD width, DWORD height, DWORD depth) {
    return std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
}

bool Accepted(const std::string& mode) {
    // Semicolons around both the list and the mode make only whole entries match: a list holding
    // 1800x600x24 does not accept 800x600x24. With an empty list every mode is refused.
    const std::string list = ";" + Environment("VT_DISPLAY_DOUBLE_MODES") + ";";
    return list.find(";" + mode + ";") != std::string::npos;
}

// COM objects are deleted by their own Release, never through the interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class RecordingDirectDraw final : public IDirectDraw {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDirectDraw) {
            *object = static_cast<IDirectDraw*>(this);
            // The pointer handed out is a reference of its own, which the caller must release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        // Kept in a local, because the object may be deleted before the value is returned.
        const ULONG left = --references_;
        if (left == 0) {
            Trace("release");
            delete this;
        }
        return left;
    }
    // The calls that answer DDERR_UNSUPPORTED leave no line, so the trace holds only create,
    // cooperative, mode, restore and release.
    STDMETHODIMP Compact() override { return DDERR_UNSUPPORTED; }
    STDMETHODIMP CreateClipper(DWORD, LPDIRECTDRAWCLIPPER*, IUnknown*) override { return DDERR_UNSUPPORTED; }
    STDMETHODIMP CreatePalette(DWORD, LPPALETTEENTRY, LPDIRECTDRAWPALETTE*, IUnknown*) override {
        return DDERR_UNSUPPORTED;
    }
    STDMETHODIMP CreateSurface(LPDDSURFACEDESC, LPDIRECTDRAWSURFACE*, IUnknown*) override {
        return DDERR_UNSUPPORTED;
    }
    STDMETHODIMP DuplicateSurface(LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE*) override {
        return DDERR_UNSUPPORTED;
    }
    STDMETHODIMP EnumDisplayModes(DWORD, LPDDSURFACEDESC, LPVOID, LPDDENUMMODESCALLBACK) override {
        return DDERR_UNSUPPORTED;
    }
    STDMETHODIMP EnumSurfaces(DWORD, LPDDSURFACEDESC, LPVOID, LPDDENUMSURFACESCALLBACK) override {
        return DDERR_UNSUPPORTED;
    }
    STDMETHODIMP FlipToGDISurface() override { return DDERR_UNSUPPORTED; }
    STDMETHODIMP GetCaps(LPDDCAPS, LPDDCAPS) override { return DDERR_UNSUPPORTED; }
    STDMETHODIMP GetDisplayMode(LPDDSURFACEDESC) override { return DDERR_UNSUPPORTED; }
    STDMETHODIMP GetFourCCCodes(LPDWORD, LPDWORD) override { return DDERR_UNSUPPORTED; }
    STDMETHODIMP GetGDISurface(LPDIRECTDRAWSURFACE*) override { return DDERR_UNSUPPORTED; }
    STDMETHODIMP GetMonitorFrequency(LPDWORD) override { return DDERR_UNSUPPORTED; }
    STDMETHODIMP GetScanLine(LPDWORD) override { return DDERR_UNSUPPORTED; }
    STDMETHODIMP GetVerticalBlankStatus(WINBOOL*) override { return DDERR_UNSUPPORTED; }
    // DirectDrawCreate hands out objects that are ready for use, so a further Initialize is
    // answered as a repeat.
    STDMETHODIMP Initialize(GUID*) override { return DDERR_ALREADYINITIALIZED; }
    STDMETHODIMP RestoreDisplayMode() override {
        Trace("restore");
        return DD_OK;
    }
    STDMETHODIMP SetCooperativeLevel(HWND, DWORD flags) override {
        Trace("cooperative " + std::to_string(flags));
        return DD_OK;
    }
    STDMETHODIMP SetDisplayMode(DWORD width, DWORD height, DWORD depth) override {
        const std::string mode = ModeText(width, height, depth);
        const bool accepted = Accepted(mode);
        // A refused mode is recorded too, so a test can see what was tried before a fallback.
        Trace("mode " + mode + (accepted ? " ok" : " refused"));
        return accepted ? DD_OK : DDERR_INVALIDMODE;
    }
    STDMETHODIMP WaitForVerticalBlank(DWORD, HANDLE) override { return DDERR_UNSUPPORTED; }

private:
    // Starts at one, the reference that DirectDrawCreate gives its caller; the matching Release
    // deletes the object.
    std::atomic<ULONG> references_{1};
};
#pragma GCC diagnostic pop

} // namespace

// C linkage keeps the plain name that callers of ddraw.dll look up. The result pointer is cleared
// before the other checks, so a failed call leaves null in it. Allocation does not throw, since an
// exception must not cross this boundary, and a null result becomes an error code. The requested
// device is ignored.
extern "C" HRESULT WINAPI DirectDrawCreate(GUID*, LPDIRECTDRAW* object, IUnknown* outer) {
    if (!object) return DDERR_INVALIDPARAMS;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    *object = new (std::nothrow) RecordingDirectDraw;
    if (!*object) return DDERR_OUTOFMEMORY;
    Trace("create");
    return DD_OK;
}
