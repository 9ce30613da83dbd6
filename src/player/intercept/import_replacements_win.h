#pragma once

// The functions that take the place of the player's system calls once the redirection is installed.
// Each has exactly the parameters, calling convention and result of the system function it replaces,
// serves what the engine serves (in-memory files, path macros, silence, the menu, the cursor, the
// keys) and hands everything else to the system function unchanged.

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <urlmon.h>
// clang-format on

namespace vt {

FARPROC WINAPI ReplacementGetProcAddress(HMODULE module, LPCSTR name) noexcept;
MMRESULT WINAPI ReplacementWaveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size) noexcept;
HRESULT WINAPI ReplacementHlinkSimpleNavigateToMoniker(IMoniker* target, LPCWSTR location, LPCWSTR frame,
                                                       IUnknown* hlink, IBindCtx* context,
                                                       IBindStatusCallback* callback, DWORD navigateFlags,
                                                       DWORD reserved) noexcept;
BOOL WINAPI ReplacementTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                      const RECT* rect) noexcept;
HCURSOR WINAPI ReplacementSetCursor(HCURSOR cursor) noexcept;
HANDLE WINAPI ReplacementCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                     DWORD disposition, DWORD flags, HANDLE templateFile) noexcept;
HANDLE WINAPI ReplacementCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                     DWORD disposition, DWORD flags, HANDLE templateFile) noexcept;
BOOL WINAPI ReplacementReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read,
                                LPOVERLAPPED overlapped) noexcept;
DWORD WINAPI ReplacementSetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) noexcept;
DWORD WINAPI ReplacementGetFileSize(HANDLE file, LPDWORD sizeHigh) noexcept;
BOOL WINAPI ReplacementCloseHandle(HANDLE handle) noexcept;
DWORD WINAPI ReplacementGetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) noexcept;
HANDLE WINAPI ReplacementCreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                                            DWORD sizeHigh, DWORD sizeLow, LPCSTR name) noexcept;
HANDLE WINAPI ReplacementFindFirstFileA(LPCSTR name, LPWIN32_FIND_DATAA data) noexcept;
HANDLE WINAPI ReplacementFindFirstFileW(LPCWSTR name, LPWIN32_FIND_DATAW data) noexcept;
DWORD WINAPI ReplacementGetFileAttributesA(LPCSTR name) noexcept;
DWORD WINAPI ReplacementGetFileAttributesW(LPCWSTR name) noexcept;
HRESULT WINAPI ReplacementCreateURLMoniker(IMoniker* context, LPCWSTR url, IMoniker** moniker) noexcept;
SHORT WINAPI ReplacementGetKeyState(int key) noexcept;

// The system's HlinkSimpleNavigateToMoniker, found when the redirection is installed (it is looked
// up rather than linked because not every urlmon has it).
void SetSystemHlinkSimpleNavigateToMoniker(FARPROC function);

} // namespace vt
