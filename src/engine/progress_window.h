#pragma once

#include "ui/form.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/progress_bar.h"

#include <string>

namespace vt {

// The extraction progress window: the message in red, the overall progress bar under it, and over the
// red message a panel holding the same message in the normal colour, whose width shows the current
// item's progress as the message changing colour from left to right.
class TfrmProgress : public ui::Form {
public:
    // Placed at origin (screen coordinates) until shown; centred on monitorRect when shown.
    TfrmProgress(const std::wstring& caption, const std::wstring& text, POINT origin,
                 const RECT& monitorRect);
    ~TfrmProgress() override { Destroy(); }

    void SetMessage(const std::wstring& text);
    void ShowTotalPercent(int percentage);
    // Also hands out the messages waiting meanwhile, so the window keeps painting during the pass.
    void ShowFilePercent(int percentage);

    // The show event: centres the window on the monitor and shows it.
    void FormShow();
    // The user closed the window: it was hidden, and the start-up stops after the pass.
    bool Closed() const { return closed_; }

    int MessageWidth() const { return messageWidth_; }
    int PanelWidth() const;

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnClose(UINT message, WPARAM wParam, LPARAM lParam);

    ui::WindowClass class_;
    RECT monitorRect_;
    ui::Label MessageLabel1;
    ui::ProgressBar ProgressBar1;
    ui::Panel TrickPanel;
    ui::Label MessageLabel2;
    int messageWidth_ = 0;
    bool closed_ = false;
};

} // namespace vt
