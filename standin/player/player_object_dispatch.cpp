// The control's IDispatch: properties by their dispatch ids, methods found by name.
#include "standin/player/dispatch_arguments.h"
#include "standin/player/dispatch_members.h"
#include "standin/player/module_state.h"
#include "standin/player/player_object.h"
#include "standin/player/player_settings.h"
#include "standin/player/trace_log.h"
#include "win32/text.h"
#include "win32/unique_bstr.h"

#include <algorithm>

namespace standin {

namespace {

// Lengths are passed explicitly because a string view need not end in a null. The invariant locale
// keeps the result the same whatever language the user has set.
bool SameText(const std::wstring& a, std::wstring_view b) {
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

// A caller that does not want the value passes a null result, which the three setters here accept.
// The result is initialized without being cleared, so an old value in it is not freed.
void SetInteger(VARIANT* result, long value) {
    if (!result) return;
    VariantInit(result);
    result->vt = VT_I4;
    result->lVal = value;
}

void SetBoolean(VARIANT* result, bool value) {
    if (!result) return;
    VariantInit(result);
    result->vt = VT_BOOL;
    result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT SetText(VARIANT* result, std::wstring_view value) {
    if (!result) return S_OK;
    VariantInit(result);
    vt::UniqueBstr text(value);
    // A failed allocation is reported while the result is still empty, so the caller never gets a
    // string variant without a string.
    if (!text.Get()) return E_OUTOFMEMORY;
    result->vt = VT_BSTR;
    // Ownership passes to the caller's variant, which frees the string when it is cleared.
    result->bstrVal = text.Release();
    return S_OK;
}

std::string BooleanText(bool value) {
    return value ? "true" : "false";
}

// The scale names and their numbers, in the order of the ScaleMode values.
constexpr std::wstring_view kScaleNames[] = {L"showAll", L"noBorder", L"exactFit", L"noScale"};

int ScaleModeOf(const std::wstring& scale) {
    // The index is the mode number, so "noborder" gives 1 whatever its case. Text that matches no
    // name counts as mode 0, showAll.
    for (int i = 0; i < 4; ++i)
        if (SameText(scale, kScaleNames[i])) return i;
    return 0;
}

} // namespace

STDMETHODIMP PlayerObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

STDMETHODIMP PlayerObject::GetTypeInfo(UINT index, LCID, ITypeInfo** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return Guarded([&]() -> HRESULT {
        const auto& built = TypeInfo().dispatch;
        // The description may be missing even though building raised no exception, so it is tested
        // before it is handed out.
        if (!built) return E_FAIL;
        *out = built.Get();
        built->AddRef();
        return S_OK;
    });
}

STDMETHODIMP PlayerObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    if (count == 0) return S_OK;
    const DispatchMember* member = names[0] ? FindMember(std::wstring_view(names[0])) : nullptr;
    ids[0] = member ? member->id : DISPID_UNKNOWN;
    // The members take no named arguments.
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // More than one name makes the call fail even if the member was found, though ids[0] still
    // holds its id in that case.
    return member && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

STDMETHODIMP PlayerObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO*, UINT* argumentError) {
    return Guarded([&]() -> HRESULT {
        if (!params) return E_POINTER;
        const DispatchMember* member = FindMember(id);
        if (!member) return DISP_E_MEMBERNOTFOUND;
        // A method or property can run movie code whose events reach the host, and the host may
        // then release its last reference to the control.
        vt::ComPtr<PlayerObject> keep(this);
        DispatchArguments args(*params, argumentError);
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        // Script hosts often cannot tell a call from a property read and send both flags, so
        // either one is good for both.
        const bool get = (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0;
        if (member->kind == MemberKind::Method) {
            if (!get) return DISP_E_MEMBERNOTFOUND;
            // Refused for methods only. A property put normally carries its value as the named
            // argument DISPID_PROPERTYPUT, so the same test there would reject ordinary
            // assignments.
            if (params->cNamedArgs) return DISP_E_NONAMEDARGS;
            if (params->cArgs != static_cast<UINT>(member->argumentCount)) return DISP_E_BADPARAMCOUNT;
            return CallMethod(*member, args, result);
        }
        // Tested before the read, so a call that carries both put and get flags is treated as an
        // assignment.
        if (put) {
            if (member->kind == MemberKind::ReadOnlyProperty) return DISP_E_MEMBERNOTFOUND;
            if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
            return PutProperty(id, args);
        }
        if (!get) return DISP_E_MEMBERNOTFOUND;
        if (params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
        return GetProperty(id, result);
    });
}

HRESULT PlayerObject::GetProperty(DISPID id, VARIANT* result) {
    switch (id) {
    case kIdReadyState:
        // There is no state in between, since Load reads the movie completely before it returns.
        SetInteger(result, runtime_ ? 4 : 0);
        return S_OK;
    case kIdQuality:
        SetInteger(result, quality_);
        return S_OK;
    case kIdLoop:
        SetBoolean(result, loop_);
        return S_OK;
    case kIdScaleMode:
        SetInteger(result, ScaleModeOf(scale_));
        return S_OK;
    case kIdBackgroundColor:
        // The host's own colour comes before the movie's. With neither, the answer is -1, which
        // PutProperty in turn takes as "no colour set".
        SetInteger(result, background_ ? static_cast<long>(*background_)
                           : runtime_  ? static_cast<long>(runtime_->BackgroundRgb())
                                       : -1);
        return S_OK;
    case kIdPlaying:
        SetBoolean(result, runtime_ && runtime_->Playing());
        return S_OK;
    case kIdWMode:
        return SetText(result, wmode_);
    case kIdMenu:
        SetBoolean(result, menu_);
        return S_OK;
    case kIdScale:
        return SetText(result, scale_);
    case kIdQuality2:
        return SetText(result, quality2_);
    case kIdTotalFrames:
        SetInteger(result, runtime_ ? runtime_->FrameCount() : 0);
        return S_OK;
    case kIdFrameNum:
        // With no movie the answer is -1, where the frame count above answers 0.
        SetInteger(result, runtime_ ? runtime_->CurrentFrame() : -1);
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT PlayerObject::PutProperty(DISPID id, DispatchArguments& args) {
    // Looked up again only to get the name for the trace lines.
    const DispatchMember* member = FindMember(id);
    const std::string name = vt::win32::WideToUtf8(member ? member->name : L"");
    std::wstring text;
    long number = 0;
    bool flag = false;
    switch (id) {
    case kIdQuality:
        if (!args.Integer(0, number)) return DISP_E_TYPEMISMATCH;
        // Any nonzero number means high quality: 5 stores 1 and "High", while the trace line still
        // shows 5.
        quality_ = number ? 1 : 0;
        quality2_ = quality_ ? L"High" : L"Low";
        TraceLine({"put", name, std::to_string(number)});
        break;
    case kIdQuality2:
        if (!args.Text(0, text)) return DISP_E_TYPEMISMATCH;
        quality2_ = text;
        // The text is kept as given, and anything but "Low" in any letter case counts as 1.
        // Setting "Best" therefore reads back as "Best" here and as 1 through the numeric
        // property.
        quality_ = SameText(text, L"Low") ? 0 : 1;
        TraceLine({"put", name, vt::win32::WideToUtf8(text)});
        break;
    case kIdLoop:
        if (!args.Boolean(0, flag)) return DISP_E_TYPEMISMATCH;
        // Stored as well as passed on, so it also holds for a movie loaded later.
        loop_ = flag;
        if (runtime_) runtime_->SetLoop(flag);
        TraceLine({"put", name, BooleanText(flag)});
        break;
    case kIdPlaying:
        if (!args.Boolean(0, flag)) return DISP_E_TYPEMISMATCH;
        TraceLine({"put", name, BooleanText(flag)});
        // Not remembered: without a movie the assignment is logged and succeeds but has no later
        // effect.
        if (runtime_) flag ? runtime_->Play() : runtime_->Stop();
        break;
    case kIdMenu:
        if (!args.Boolean(0, flag)) return DISP_E_TYPEMISMATCH;
        menu_ = flag;
        TraceLine({"put", name, BooleanText(flag)});
        break;
    case kIdWMode:
        if (!args.Text(0, text)) return DISP_E_TYPEMISMATCH;
        wmode_ = text;
        TraceLine({"put", name, vt::win32::WideToUtf8(text)});
        Invalidate();
        break;
    case kIdBackgroundColor:
        if (!args.Integer(0, number)) return DISP_E_TYPEMISMATCH;
        // A negative number gives the colour back to the movie. Otherwise only the low 24 bits
        // count, so 0x01FF8040 is stored as 0xFF8040.
        if (number < 0)
            background_.reset();
        else
            background_ = static_cast<std::uint32_t>(number) & 0xFFFFFFu;
        TraceLine({"put", name, std::to_string(number)});
        Invalidate();
        break;
    case kIdScale:
        if (!args.Text(0, text)) return DISP_E_TYPEMISMATCH;
        // Any text is accepted and reads back unchanged; the trace line records it before the
        // repaint is requested.
        scale_ = text;
        TraceLine({"put", name, vt::win32::WideToUtf8(text)});
        Invalidate();
        break;
    case kIdScaleMode:
        if (!args.Integer(0, number)) return DISP_E_TYPEMISMATCH;
        // The number indexes kScaleNames below, so it must lie within the four entries. This is
        // the only value refused for its range rather than its type.
        if (number < 0 || number > 3) return E_INVALIDARG;
        scale_ = kScaleNames[number];
        TraceLine({"put", name, std::to_string(number)});
        Invalidate();
        break;
    case kIdFrameNum:
        if (!args.Integer(0, number)) return DISP_E_TYPEMISMATCH;
        TraceLine({"put", name, std::to_string(number)});
        // Like Playing, a frame number set before a movie exists is logged and dropped.
        if (runtime_) runtime_->GotoFrame(static_cast<int>(number));
        break;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
}

// Works on the current view, so calls add up. With a frame of 0 to 11000 by 0 to 8000, Zoom(50)
// gives 2750 to 8250 by 2000 to 6000, and another Zoom(50) halves the width again from 5500 to
// 2750. Values above 100 widen the view.
void PlayerObject::Zoom(int percent) {
    if (percent <= 0 || !runtime_) {
        view_.reset();
    } else {
        const PixelRect current = view_ ? *view_ : runtime_->FrameTwips();
        // The cap keeps the products below well within 64 bits, even for a view as wide as int
        // allows.
        const long long scaled = std::min(percent, 100000);
        // At least 1, because a small view scaled down often enough would otherwise reach zero
        // width and could never grow again by multiplying.
        const long long width =
            std::max(1LL, (static_cast<long long>(current.right) - current.left) * scaled / 100);
        const long long height =
            std::max(1LL, (static_cast<long long>(current.bottom) - current.top) * scaled / 100);
        const long long cx = (static_cast<long long>(current.left) + current.right) / 2;
        const long long cy = (static_cast<long long>(current.top) + current.bottom) / 2;
        const long long limit = 1LL << 30;
        auto clamp = [&](long long v) { return static_cast<int>(std::clamp(v, -limit, limit)); };
        // The far edge is the near edge plus the full width rather than half of it, so odd sizes
        // survive: width 5 about centre 10 gives 8 to 13. The clamp brings the edges back into the
        // range of int.
        view_ = PixelRect{clamp(cx - width / 2), clamp(cy - height / 2), clamp(cx - width / 2 + width),
                          clamp(cy - height / 2 + height)};
    }
    Invalidate();
}

// Runs a method whose argument count Invoke has already checked. Arguments are converted before
// anything is logged or changed, so a type mismatch leaves no trace line and no altered state.
// Most calls need a movie, and without one they are logged and still report success.
HRESULT PlayerObject::CallMethod(const DispatchMember& member, DispatchArguments& args, VARIANT* result) {
    const std::string name = vt::win32::WideToUtf8(member.name);
    std::wstring first, second;
    long numbers[4] = {};
    switch (member.id) {
    case kIdFlashVersion:
        SetInteger(result, static_cast<long>(FlashVersionSetting()));
        return S_OK;
    case kIdPlay:
    case kIdStop:
    case kIdBack:
    case kIdForward:
    case kIdRewind:
        TraceLine({"call", name});
        // The calls are logged first, so the trace shows what the host asked for even when there
        // is no movie to act on it.
        if (runtime_) {
            if (member.id == kIdPlay)
                runtime_->Play();
            else if (member.id == kIdStop)
                runtime_->Stop();
            else if (member.id == kIdBack)
                runtime_->Back();
            else if (member.id == kIdForward)
                runtime_->Forward();
            else
                runtime_->Rewind();
        }
        return S_OK;
    case kIdZoom:
        if (!args.Integer(0, numbers[0])) return DISP_E_TYPEMISMATCH;
        TraceLine({"call", name, std::to_string(numbers[0])});
        Zoom(static_cast<int>(numbers[0]));
        return S_OK;
    case kIdSetZoomRect:
        for (UINT i = 0; i < 4; ++i)
            if (!args.Integer(i, numbers[i])) return DISP_E_TYPEMISMATCH;
        TraceLine({"call", name, std::to_string(numbers[0]), std::to_string(numbers[1]),
                   std::to_string(numbers[2]), std::to_string(numbers[3])});
        // The numbers are left, top, right and bottom. A rectangle without width or height, such
        // as four zeros, clears the view and shows the full frame again.
        if (numbers[2] > numbers[0] && numbers[3] > numbers[1])
            view_ = PixelRect{static_cast<int>(numbers[0]), static_cast<int>(numbers[1]),
                              static_cast<int>(numbers[2]), static_cast<int>(numbers[3])};
        else
            view_.reset();
        Invalidate();
        return S_OK;
    case kIdSetVariable: {
        if (!args.Text(0, first) || !args.Text(1, second)) return DISP_E_TYPEMISMATCH;
        const std::string variable = vt::win32::WideToUtf8(first), value = vt::win32::WideToUtf8(second);
        TraceLine({"setvar", variable, value});
        // Before a movie exists the pair is queued for LoadMovie. A repeated name is added again,
        // not replaced, and the order of the list decides which value counts.
        if (runtime_)
            runtime_->SetVariable(variable, value);
        else
            pendingVariables_.emplace_back(variable, value);
        return S_OK;
    }
    case kIdGetVariable: {
        if (!args.Text(0, first)) return DISP_E_TYPEMISMATCH;
        const std::string variable = vt::win32::WideToUtf8(first);
        std::string value;
        if (runtime_) {
            value = runtime_->GetVariable(variable);
        } else {
            // Runs through the whole list without stopping at a match, so after a=1 and a=2 the
            // answer is "2", the value LoadMovie would leave in the movie. Names must match
            // exactly here, and an unknown one gives empty text.
            for (const auto& [pendingName, pendingValue] : pendingVariables_)
                if (pendingName == variable) value = pendingValue;
        }
        TraceLine({"getvar", variable, value});
        return SetText(result, vt::win32::Utf8ToWide(value));
    }
    case kIdTCallLabel: {
        if (!args.Text(0, first) || !args.Text(1, second)) return DISP_E_TYPEMISMATCH;
        const std::string target = vt::win32::WideToUtf8(first), label = vt::win32::WideToUtf8(second);
        TraceLine({"call", name, target, label});
        // Without a movie the call is dropped, not queued as variables are.
        if (runtime_) runtime_->CallLabel(target, label);
        return S_OK;
    }
    case kIdGotoFrame:
        if (!args.Integer(0, numbers[0])) return DISP_E_TYPEMISMATCH;
        TraceLine({"call", name, std::to_string(numbers[0])});
        if (runtime_) runtime_->GotoFrame(static_cast<int>(numbers[0]));
        return S_OK;
    case kIdCurrentFrame:
        // Gives the same value as the FrameNum property, including -1 when there is no movie.
        SetInteger(result, runtime_ ? runtime_->CurrentFrame() : -1);
        return S_OK;
    case kIdIsPlaying:
        // The null test comes first and decides the answer when there is no movie: not playing.
        SetBoolean(result, runtime_ && runtime_->Playing());
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace standin
