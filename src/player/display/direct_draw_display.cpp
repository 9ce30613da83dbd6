/*
 * Changes the screen's display mode through DirectDraw and hands it back. Open has to come first:
 * without its object SetMode returns false and RestoreMode does nothing. Open and RestoreMode
 * report failure by throwing, SetMode by its result. Close drops the object but keeps the library
 * loaded for the next Open.
 */
#include "player/display/direct_draw_display.h"

#include "player/display/direct_draw_error.h"

#include <ddraw.h>

namespace vt {

namespace {

using DirectDrawCreateFunction = HRESULT(WINAPI*)(GUID*, LPDIRECTDRAW*, IUnknown*);

// Success codes other than zero pass too: S_FALSE (1) goes through, while 0x80004005 throws.
void Check(HRESULT hr) {
    if (FAILED(hr)) throw EDirectDrawError(static_cast<std::uint32_t>(hr));
}

} // namespace

DirectDrawDisplay::DirectDrawDisplay(HWND window, std::string messageTitle)
    : window_(window), title_(std::move(messageTitle)) {}

DirectDrawDisplay::~DirectDrawDisplay() {
    Close();
}

void DirectDrawDisplay::Open() {
    // Opening again starts afresh, with any earlier object released first.
    Close();
    // Loaded at the first use rather than at start: the library brings the system's 3D stack with it,
    // which costs a window that never changes the display mode a good part of its start.
    if (!library_) library_.Reset(::LoadLibraryW(L"DDraw.dll"));
    if (!library_) throw EDelphiDirectDrawError("DDraw.dll could not be loaded");
    const auto create = reinterpret_cast<DirectDrawCreateFunction>(
        reinterpret_cast<void*>(::GetProcAddress(library_.Get(), "DirectDrawCreate")));
    if (!create) throw EDelphiDirectDrawError("DirectDrawCreate is missing");
    LPDIRECTDRAW object = nullptr;
    Check(create(nullptr, &object, nullptr));
    if (!object) throw EDelphiDirectDrawError("DirectDrawCreate gave no object");
    // Takes over the reference the create call returned, so no extra release is due.
    directDraw_ = ComPtr<IDirectDraw>::Adopt(object);
    Check(directDraw_->SetCooperativeLevel(window_, kCooperativeLevel));
}

std::int32_t DirectDrawDisplay::CurrentDepth() {
    HDC screen = ::GetDC(nullptr);
    const int depth = screen ? ::GetDeviceCaps(screen, BITSPIXEL) : 0;
    if (screen) ::ReleaseDC(nullptr, screen);
    return depth;
}

bool DirectDrawDisplay::SetMode(const DisplayMode& mode) {
    // Negative sizes stop here, before the casts would turn them into huge unsigned values. A
    // depth of 0 is passed on.
    if (!directDraw_ || mode.width <= 0 || mode.height <= 0 || mode.depth < 0) return false;
    try {
        Check(directDraw_->SetDisplayMode(static_cast<DWORD>(mode.width), static_cast<DWORD>(mode.height),
                                          static_cast<DWORD>(mode.depth)));
        return true;
    } catch (const EDirectDrawError&) {
        return false;
    }
}

void DirectDrawDisplay::RestoreMode() {
    if (directDraw_) Check(directDraw_->RestoreDisplayMode());
}

void DirectDrawDisplay::Close() noexcept {
    // Makes a repeated Close harmless, including the destructor's after an explicit one.
    if (!directDraw_) return;
    // Hand the display back before the object goes.
    directDraw_->SetCooperativeLevel(window_, DDSCL_NORMAL);
    directDraw_ = nullptr;
}

void DirectDrawDisplay::ShowMessage(std::string_view text) {
    ::MessageBoxA(window_, std::string(text).c_str(), title_.c_str(), MB_OK);
}

} // namespace vt
