/*
 * Builds a type library in memory that describes the control. Two dispinterfaces based on
 * IDispatch come first, one with the event and one filled from the member table; then a coclass
 * names them as its default source and default interface. The result's members are assigned only
 * at the end, so an early return leaves both null.
 */
#include "standin/player/class_type_info.h"

#include "standin/player/dispatch_members.h"
#include "standin/player/player_guids.h"

#include <string>
#include <vector>

namespace standin {

namespace {

// The library's own id; nothing registers it, it exists only in memory.
constexpr GUID kLibraryId = {0x6A3B51C2, 0x9E47, 0x4D0B, {0x8F, 0x1A, 0x52, 0x7C, 0x3E, 0x90, 0xB4, 0x11}};

// Fetches the description of IDispatch from the registered OLE Automation library, version 2.0, as
// the base of both dispinterfaces. Null when the library or the type can't be loaded.
vt::ComPtr<ITypeInfo> DispatchBase() {
    vt::ComPtr<ITypeLib> stdole;
    if (FAILED(LoadRegTypeLib(IID_StdOle, 2, 0, LOCALE_NEUTRAL, stdole.Put()))) return nullptr;
    vt::ComPtr<ITypeInfo> dispatch;
    if (FAILED(stdole->GetTypeInfoOfGuid(IID_IDispatch, dispatch.Put()))) return nullptr;
    return dispatch;
}

// Adds one function at position index, then names it. names begins with the function's own name,
// followed by its parameters' names; a property put passes only its own name, because the value
// parameter stays unnamed.
HRESULT AddFunction(ICreateTypeInfo& info, UINT index, MEMBERID id, INVOKEKIND kind,
                    std::vector<ELEMDESC>& params, VARTYPE result, std::vector<LPOLESTR> names) {
    FUNCDESC f = {};
    f.memid = id;
    f.funckind = FUNC_DISPATCH;
    f.invkind = kind;
    f.callconv = CC_STDCALL;
    f.cParams = static_cast<SHORT>(params.size());
    // An empty vector's data() need not be null, so the case without parameters is set explicitly.
    f.lprgelemdescParam = params.empty() ? nullptr : params.data();
    f.elemdescFunc.tdesc.vt = result;
    HRESULT hr = info.AddFuncDesc(index, &f);
    if (FAILED(hr)) return hr;
    return info.SetFuncAndParamNames(index, names.data(), static_cast<UINT>(names.size()));
}

ELEMDESC Parameter(VARTYPE type) {
    ELEMDESC e = {};
    e.tdesc.vt = type;
    e.paramdesc.wParamFlags = PARAMFLAG_FIN;
    return e;
}

vt::ComPtr<ICreateTypeInfo> NewDispinterface(ICreateTypeLib2& library, const wchar_t* name, const GUID& iid,
                                             ITypeInfo& base) {
    vt::ComPtr<ICreateTypeInfo> info;
    if (FAILED(library.CreateTypeInfo(const_cast<LPOLESTR>(name), TKIND_DISPATCH, info.Put())))
        return nullptr;
    // The base has to be imported first: AddRefTypeInfo gives the handle that AddImplType then
    // takes.
    HREFTYPE baseRef = 0;
    if (FAILED(info->SetGuid(iid)) || FAILED(info->AddRefTypeInfo(&base, &baseRef)) ||
        FAILED(info->AddImplType(0, baseRef)))
        return nullptr;
    return info;
}

// Adds the table's members. A method becomes one function whose VARIANT arguments are called arg1,
// arg2 and so on; other members get a getter, and Property kinds also a putter under the same id.
// index counts functions, not members: a Property followed by a method takes positions 0, 1 and 2.
bool AddMembers(ICreateTypeInfo& info) {
    UINT index = 0;
    for (const DispatchMember& member : AllMembers()) {
        std::wstring name(member.name);
        std::vector<ELEMDESC> none;
        if (member.kind == MemberKind::Method) {
            std::vector<ELEMDESC> params(static_cast<std::size_t>(member.argumentCount),
                                         Parameter(VT_VARIANT));
            std::vector<std::wstring> paramNames;
            for (int i = 0; i < member.argumentCount; ++i)
                paramNames.push_back(L"arg" + std::to_wstring(i + 1));
            std::vector<LPOLESTR> names = {name.data()};
            // Pointers are taken only once paramNames is complete, since growing it afterwards
            // could move the strings and leave the pointers dangling.
            for (auto& p : paramNames) names.push_back(p.data());
            if (FAILED(AddFunction(info, index++, member.id, INVOKE_FUNC, params, VT_VARIANT, names)))
                return false;
            continue;
        }
        if (FAILED(
                AddFunction(info, index++, member.id, INVOKE_PROPERTYGET, none, VT_VARIANT, {name.data()})))
            return false;
        if (member.kind == MemberKind::Property) {
            std::vector<ELEMDESC> value = {Parameter(VT_VARIANT)};
            if (FAILED(
                    AddFunction(info, index++, member.id, INVOKE_PROPERTYPUT, value, VT_VOID, {name.data()})))
                return false;
        }
    }
    return true;
}

} // namespace

PlayerTypeInfo BuildPlayerTypeInfo() {
    PlayerTypeInfo built;
    auto base = DispatchBase();
    if (!base) return built;
    vt::ComPtr<ICreateTypeLib2> library;
    // The name alone creates no file; that would take a call to SaveAllChanges.
    if (FAILED(CreateTypeLib2(SYS_WIN32, const_cast<LPOLESTR>(L"standin_player.tlb"), library.Put())))
        return built;
    library->SetGuid(kLibraryId);
    library->SetName(const_cast<LPOLESTR>(L"StandinPlayer"));
    library->SetVersion(1, 0);
    library->SetLcid(LOCALE_NEUTRAL);

    auto events = NewDispinterface(*library, L"StandinPlayerEvents", kPlayerEventsIid, *base);
    auto dispatch = NewDispinterface(*library, L"StandinPlayerDispatch", kPlayerIid, *base);
    if (!events || !dispatch) return built;
    // The event carries two strings, the command and its arguments.
    std::vector<ELEMDESC> texts = {Parameter(VT_BSTR), Parameter(VT_BSTR)};
    std::wstring fs = L"FSCommand", command = L"command", args = L"args";
    // The functions go in before LayOut, and both interfaces are laid out before the coclass
    // refers to them.
    if (FAILED(AddFunction(*events, 0, kIdFsCommandEvent, INVOKE_FUNC, texts, VT_VOID,
                           {fs.data(), command.data(), args.data()})) ||
        !AddMembers(*dispatch) || FAILED(events->LayOut()) || FAILED(dispatch->LayOut()))
        return built;

    vt::ComPtr<ICreateTypeInfo> coclass;
    if (FAILED(
            library->CreateTypeInfo(const_cast<LPOLESTR>(L"ShockwaveFlash"), TKIND_COCLASS, coclass.Put())))
        return built;
    // The objects were made through their creating interface; AddRefTypeInfo wants the ITypeInfo
    // of the same objects.
    auto eventsInfo = events.As<ITypeInfo>(IID_ITypeInfo);
    auto dispatchInfo = dispatch.As<ITypeInfo>(IID_ITypeInfo);
    HREFTYPE dispatchRef = 0, eventsRef = 0;
    // The order matters: each AddRefTypeInfo fills the handle that the next AddImplType uses, and
    // the flags go to the entry just added. Entry 0 is the interface the class implements; entry 1
    // is marked as a source, one the class calls on its listeners. The chain stops at the first
    // failure.
    if (!eventsInfo || !dispatchInfo || FAILED(coclass->SetGuid(kPlayerClsid)) ||
        FAILED(coclass->AddRefTypeInfo(dispatchInfo.Get(), &dispatchRef)) ||
        FAILED(coclass->AddImplType(0, dispatchRef)) ||
        FAILED(coclass->SetImplTypeFlags(0, IMPLTYPEFLAG_FDEFAULT)) ||
        FAILED(coclass->AddRefTypeInfo(eventsInfo.Get(), &eventsRef)) ||
        FAILED(coclass->AddImplType(1, eventsRef)) ||
        FAILED(coclass->SetImplTypeFlags(1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) ||
        FAILED(coclass->LayOut()))
        return built;
    built.coclass = coclass.As<ITypeInfo>(IID_ITypeInfo);
    built.dispatch = dispatchInfo;
    return built;
}

} // namespace standin
