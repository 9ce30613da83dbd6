/*
 * Runs a modeless dialog as if it were modal. Create makes the window and, during that call,
 * WM_INITDIALOG ties it to the object and fills in the controls; Run then handles messages until
 * the window is gone. Confirm and CancelDialog store the text and result before they destroy the
 * window, which ends the loop. The edit box gets a procedure of its own so that Return confirms,
 * and WM_DESTROY undoes both ties.
 */
#include "engine/password/tfrm_pw_dialog.h"

#include "engine/password/pw_dialog_ids.h"
#include "engine/password_hash.h"
#include "ui/forged_messages.h"
#include "win32/text.h"

namespace vt {

namespace {
// The window property through which EditProcedure finds its object.
constexpr const wchar_t* kEditObjectProperty = L"VtPasswordDialog";
} // namespace

// The object starts out as cancelled, so a dialog that nobody answers gives the cancel text.
TfrmPWDialog::TfrmPWDialog(HINSTANCE resources) : resources_(resources), text_(kPasswordCancelText) {}

TfrmPWDialog::~TfrmPWDialog() {
    // Run leaves dialog_ null, so this serves a dialog that was created but never run.
    if (dialog_ && ::IsWindow(dialog_)) ::DestroyWindow(dialog_);
}

bool TfrmPWDialog::Create(HWND owner, const std::string& caption, const std::string& prompt) {
    // Must be set before the window is created: InitDialog reads it while CreateDialogParamW is
    // still running.
    prompt_ = win32::AnsiToWide(prompt);
    result_ = 0;
    text_ = std::string(kPasswordCancelText);
    dialog_ = ::CreateDialogParamW(resources_, L"PW_DIALOG", owner, &TfrmPWDialog::DialogProcedure,
                                   reinterpret_cast<LPARAM>(this));
    if (!dialog_) return false;
    ::SetWindowTextW(dialog_, win32::AnsiToWide(caption).c_str());
    return true;
}

void TfrmPWDialog::Run() {
    if (!dialog_) return;
    ::ShowWindow(dialog_, SW_SHOWNORMAL);
    MSG msg;
    // The buttons destroy the window from within a dispatched message, so this test ends the loop
    // before GetMessageW could wait again.
    while (::IsWindow(dialog_)) {
        // No window filter: the thread's other windows, such as the owner, keep getting their
        // messages while the dialog shows.
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The application is ending: the loop that runs the thread must see the quit message too.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1) break;
        // Handles the dialog keys, such as Tab, and turns Esc into IDCANCEL.
        if (::IsDialogMessageW(dialog_, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // Still alive only after a quit message or a failed GetMessageW; the result is then still the
    // 0 set by Create.
    if (::IsWindow(dialog_)) ::DestroyWindow(dialog_);
    dialog_ = nullptr;
}

INT_PTR CALLBACK TfrmPWDialog::DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Another program may send or post the messages that start and end the dialog: they must neither
    // hand it an object address nor detach it from its object while it shows.
    if (ui::IsForgedLifetimeMessage(dialog, message)) return FALSE;
    // Null until WM_INITDIALOG has stored the address, so messages that arrive earlier get the
    // default handling.
    auto* self = reinterpret_cast<TfrmPWDialog*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        // The first one comes from the system while it creates the dialog; any later one is forged.
        if (self || !lParam) return FALSE;
        self = reinterpret_cast<TfrmPWDialog*>(lParam);
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        // The handlers use dialog_ before CreateDialogParamW has returned it to Create.
        self->dialog_ = dialog;
    }
    if (!self) return FALSE;
    // The system calls this procedure, and a C++ exception must not unwind through its code.
    try {
        return self->OnMessage(message, wParam, lParam);
    } catch (...) {
        return FALSE;
    }
}

INT_PTR TfrmPWDialog::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        InitDialog();
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case VT_PW_OK:
            Confirm();
            return TRUE;
        case VT_PW_CANCEL:
        case IDCANCEL: // Esc
            CancelDialog();
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        CancelDialog();
        return TRUE;
    case WM_ACTIVATE:
        // Losing the activation ends any capture or menu of the dialog's own.
        if (LOWORD(wParam) == WA_INACTIVE) ::SendMessageW(dialog_, WM_CANCELMODE, 0, 0);
        return FALSE;
    case WM_DESTROY:
        // A parent gets WM_DESTROY before its children are destroyed, so the edit box still exists
        // and can be given its former procedure back.
        if (edit_ && editProcedure_) {
            ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProcedure_));
            ::RemovePropW(edit_, kEditObjectProperty);
        }
        ::SetWindowLongPtrW(dialog_, DWLP_USER, 0);
        boldFont_.Reset();
        return FALSE;
    default:
        return FALSE;
    }
}

void TfrmPWDialog::InitDialog() {
    boldFont_.Reset(::CreateFontW(12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif"));
    const HWND prompt = ::GetDlgItem(dialog_, VT_PW_PROMPT);
    if (boldFont_) ::SendMessageW(prompt, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.Get()), TRUE);
    ::SetWindowTextW(prompt, prompt_.c_str());

    RECT bounds{};
    ::GetWindowRect(dialog_, &bounds);
    size_ = {bounds.right - bounds.left, bounds.bottom - bounds.top};
    // Centred in the work area, which leaves out the taskbar: a dialog 300 wide in an area from 0
    // to 1920 starts at (1920 - 300) / 2 = 810.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    ::SetWindowPos(dialog_, nullptr, work.left + (work.right - work.left - size_.cx) / 2,
                   work.top + (work.bottom - work.top - size_.cy) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    edit_ = ::GetDlgItem(dialog_, VT_PW_EDIT);
    ::SendMessageW(edit_, EM_LIMITTEXT, kMaxText, 0);
    ::SetPropW(edit_, kEditObjectProperty, reinterpret_cast<HANDLE>(this));
    // The property is set before this swap because EditProcedure looks its object up by it. The
    // former procedure is kept, as it still does the real editing.
    editProcedure_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TfrmPWDialog::EditProcedure)));
    if (!editProcedure_) ::MessageBeep(MB_ICONINFORMATION);

    icon_ = ::LoadIconW(resources_, L"MAINICON");
    if (icon_) ::SendMessageW(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    ::SetFocus(edit_);
}

LRESULT CALLBACK TfrmPWDialog::EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    // A forged end would free the edit box's own state while it lives on.
    if (ui::IsForgedLifetimeMessage(edit, message)) return 0;
    auto* self = reinterpret_cast<TfrmPWDialog*>(::GetPropW(edit, kEditObjectProperty));
    if (!self || !self->editProcedure_) return ::DefWindowProcW(edit, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE: {
        // Return belongs to the edit box, which turns it into OK.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        // msg is null when the system asks in general and not about one key; the edit box then
        // answers for itself.
        if (msg && wParam == VK_RETURN && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR))
            return DLGC_WANTALLKEYS;
        break;
    }
    case WM_KEYDOWN:
        // Swallowed so that the edit box does not beep; the character that follows confirms.
        if (wParam == VK_RETURN) return 0;
        break;
    case WM_CHAR:
        // Posted, not sent: Confirm destroys the window, which must not happen while its edit box
        // is still inside this message.
        if (wParam == L'\r') {
            ::PostMessageW(self->dialog_, WM_COMMAND, MAKEWPARAM(VT_PW_OK, BN_CLICKED), 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return ::CallWindowProcW(self->editProcedure_, edit, message, wParam, lParam);
}

void TfrmPWDialog::Confirm() {
    // The extra place is for the NUL, which GetWindowTextW counts in its size: 1024 characters
    // need 1025.
    std::wstring typed(kMaxText + 1, L'\0');
    const int length = ::GetWindowTextW(edit_, typed.data(), kMaxText + 1);
    // Cuts the unused zeros off; an empty box or a failed read gives an empty text.
    typed.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    // The text must be read before DestroyWindow, which takes the edit box with it.
    text_ = win32::WideToAnsi(typed);
    result_ = 1;
    ::DestroyWindow(dialog_);
}

void TfrmPWDialog::CancelDialog() {
    text_ = std::string(kPasswordCancelText);
    result_ = 0;
    ::DestroyWindow(dialog_);
}

} // namespace vt
