#pragma once

#include "ui/gdi_object.h"

#include <string>
#include <windows.h>

namespace vt {

// The password dialog: the "PW_DIALOG" resource shown modelessly over its owner and run with a message
// loop of its own until it is gone. OK (or Return in the edit box) keeps the typed text; Cancel, Esc
// and closing it with the system menu give the cancel text and a result of 0.
class TfrmPWDialog {
public:
    // resources: the module holding "PW_DIALOG" and "MAINICON" (the engine's own file).
    explicit TfrmPWDialog(HINSTANCE resources);
    TfrmPWDialog(const TfrmPWDialog&) = delete;
    TfrmPWDialog& operator=(const TfrmPWDialog&) = delete;
    ~TfrmPWDialog();

    // Creates the dialog owned by owner, with the caption and the prompt (system code page text).
    // false when the resource gives no dialog.
    bool Create(HWND owner, const std::string& caption, const std::string& prompt);
    // Shows the dialog and processes messages until it is gone, or until the application ends (the
    // quit message is posted again for the loop that runs the thread).
    void Run();

    HWND Handle() const { return dialog_; }
    // 1 after OK, 0 after anything else.
    int Result() const { return result_; }
    // The typed text (system code page, at most kMaxText characters), or the cancel text.
    const std::string& Text() const { return text_; }

    static constexpr int kMaxText = 1024;

private:
    static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void InitDialog();
    void Confirm();
    void CancelDialog();

    HINSTANCE resources_;
    HWND dialog_ = nullptr;
    HWND edit_ = nullptr;
    WNDPROC editProcedure_ = nullptr;
    HICON icon_ = nullptr;
    ui::UniqueFont boldFont_;
    SIZE size_{};
    std::wstring prompt_;
    std::string text_;
    int result_ = 0;
};

} // namespace vt
