#pragma once

#include "base/com_ptr.h"
#include "player/fs_command_sink.h"

#include <cstdint>
#include <map>
#include <memory>
#include <ocidl.h>
#include <optional>
#include <span>
#include <string>
#include <windows.h>

namespace vt {

// The player control instance: the operations the engine uses, reached through the control's
// IDispatch (properties by their dispatch ids, methods by name), its stream loader, its view
// object, its windowless in-place object and its FSCommand event. Hosting it in a container (the
// client site, activation) is the container's business; the interface pointers are exposed for it.
// Calls made while the control is gone or broken fail quietly with false or an empty value.
class PlayerControl {
public:
    // Creates the registered player class (COM must be initialised on this thread). Empty when the
    // class is not registered, its factory fails, or the object lacks IDispatch, IOleObject or
    // IPersistStreamInit.
    static std::unique_ptr<PlayerControl> Create();
    static std::unique_ptr<PlayerControl> Create(const CLSID& clsid);
    // Wraps an object a container created itself; the same checks as Create.
    static std::unique_ptr<PlayerControl> FromObject(IUnknown* object);

    PlayerControl(const PlayerControl&) = delete;
    PlayerControl& operator=(const PlayerControl&) = delete;
    // Disconnects the event sink and closes the object.
    ~PlayerControl();

    // 32-bit version, major version in the high word; 0 when it cannot be read.
    std::uint32_t FlashVersion();

    bool SetWMode(const std::wstring& mode);
    bool SetBackgroundColor(std::int32_t color);
    bool SetMenu(bool on);
    bool SetLoop(bool on);
    std::optional<bool> Playing();
    std::optional<bool> Loop();
    bool SetPlaying(bool on);
    bool SetQuality(std::int32_t quality);
    bool SetQuality2(const std::wstring& quality);
    std::wstring Quality2();
    bool SetScale(const std::wstring& scale);
    std::optional<std::int32_t> ScaleMode();

    bool Play();
    bool Stop();
    bool Back();
    bool Forward();
    bool Rewind();
    bool Zoom(std::int32_t percent);
    bool SetZoomRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    bool SetVariable(const std::wstring& name, const std::wstring& value);
    std::wstring GetVariable(const std::wstring& name);
    bool TCallLabel(const std::wstring& target, const std::wstring& label);

    // Hands the movie to the control: an in-memory stream of 0x55665566, the length and the bytes.
    bool LoadMovie(std::span<const std::uint8_t> swf);

    // Connects handler to the FSCommand event, replacing an earlier one.
    bool ConnectFsCommand(FsCommandHandler handler);
    void DisconnectFsCommand();

    // Paints the current frame (content aspect, index -1) into dc within bounds.
    HRESULT Draw(HDC dc, const RECT& bounds);
    // Gives a window message to the windowless control; S_FALSE when it did not handle it.
    HRESULT OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    IUnknown* Unknown() const { return unknown_.Get(); }
    IDispatch* Dispatch() const { return dispatch_.Get(); }
    IOleObject* OleObject() const { return oleObject_.Get(); }
    IViewObjectEx* ViewObject() const { return viewObject_.Get(); }
    IOleInPlaceObjectWindowless* Windowless() const { return windowless_.Get(); }

    // Raw dispatch access for the members not wrapped above.
    HRESULT PutProperty(DISPID id, const VARIANT& value);
    HRESULT GetProperty(DISPID id, VARIANT* result);
    // Calls a method by name with its arguments in the order written.
    HRESULT CallMethod(const wchar_t* name, std::span<const VARIANT> args, VARIANT* result);

private:
    PlayerControl() = default;
    std::optional<DISPID> IdOfName(const wchar_t* name);
    bool PutBool(DISPID id, bool on);
    std::optional<bool> GetBool(DISPID id);
    bool PutInt(DISPID id, std::int32_t value);
    bool PutText(DISPID id, const std::wstring& text);
    bool CallSimple(const wchar_t* name) { return SUCCEEDED(CallMethod(name, {}, nullptr)); }

    ComPtr<IUnknown> unknown_;
    ComPtr<IDispatch> dispatch_;
    ComPtr<IOleObject> oleObject_;
    ComPtr<IPersistStreamInit> persist_;
    ComPtr<IViewObjectEx> viewObject_;
    ComPtr<IOleInPlaceObjectWindowless> windowless_;
    ComPtr<IConnectionPoint> eventPoint_;
    ComPtr<FsCommandSink> sink_;
    DWORD sinkCookie_ = 0;
    std::map<std::wstring, DISPID> ids_;
};

// The main window's one player as the parts around it reach it: empty until the player is created
// and again once it is released. Parts hold a const reference to the main window's slot, never a copy
// of the pointer, so none of them can reach a player that is gone.
using PlayerSlot = std::unique_ptr<PlayerControl>;

} // namespace vt
