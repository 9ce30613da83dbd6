/*
 * Shows progress by laying a second copy of the message over the first and uncovering it from the
 * left. SetMessage comes first in the flow: it measures the text, fits window, bar and panel to
 * it, and stores the width that ShowFilePercent later scales. Closing only hides the window and
 * sets a flag, which the caller has to read through Closed.
 */
#include "engine/progress_window.h"

#include "session/extract_progress.h"
#include "ui/message_loop.h"

namespace vt {
namespace {

// The design-time layout.
constexpr int kClientWidth = 424;
constexpr int kClientHeight = 65;
constexpr int kLabelLeft = 8;
constexpr int kLabelTop = 8;
constexpr int kBarTop = 38;
constexpr int kBarHeight = 17;
constexpr int kFontHeight = 17;

} // namespace

TfrmProgress::TfrmProgress(const std::wstring& caption, const std::wstring& text, POINT origin,
                           const RECT& monitorRect)
    : class_(L"TfrmProgress"), monitorRect_(monitorRect) {
    // The size of 100 by 100 is provisional; SetClientSize replaces it.
    Create(class_, caption, WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {origin.x, origin.y, 100, 100});
    SetColor(::GetSysColor(COLOR_BTNFACE));
    SetClientSize(kClientWidth, kClientHeight);

    MessageLabel1.Create(Handle(), kLabelLeft, kLabelTop, text);
    MessageLabel1.SetFontHeight(kFontHeight);
    MessageLabel1.SetTextColor(RGB(0xFF, 0, 0));
    // With these numbers the bar runs from 8 to 416, leaving 8 pixels free on the right of the 424
    // wide client area.
    ProgressBar1.Create(Handle(), {kLabelLeft, kBarTop, kClientWidth - kLabelLeft, kBarTop + kBarHeight});
    TrickPanel.CreateChild(Handle(), {kLabelLeft, kLabelTop, kLabelLeft + 1, kLabelTop + 1});
    // At 0, 0 in a panel that starts where the first label starts, so both texts coincide; they
    // also need the same font height for that.
    MessageLabel2.Create(TrickPanel.Handle(), 0, 0, text);
    MessageLabel2.SetFontHeight(kFontHeight);
    // Comes last because it measures and moves the controls created above.
    SetMessage(text);
}

void TfrmProgress::SetMessage(const std::wstring& text) {
    MessageLabel1.SetText(text);
    MessageLabel2.SetText(text);
    // Read before the resizing below, since the layout takes the bar's present width as an input.
    const RECT bar = ProgressBar1.Bounds();
    const ProgressLayout layout =
        LayoutProgressMessage(MessageLabel1.Width(), bar.right - bar.left, kLabelLeft);
    messageWidth_ = layout.barWidth;
    SetClientSize(layout.clientWidth, ClientSize().cy);
    ProgressBar1.SetBounds(bar.left, bar.top, layout.barWidth, bar.bottom - bar.top);
    ProgressBar1.SetPosition(0);
    TrickPanel.SetBounds(kLabelLeft, kLabelTop, layout.panelWidth, MessageLabel1.Height());
}

void TfrmProgress::ShowTotalPercent(int percentage) {
    ProgressBar1.SetPosition(percentage);
}

void TfrmProgress::ShowFilePercent(int percentage) {
    TrickPanel.SetBounds(kLabelLeft, kLabelTop, FileProgressPanelWidth(percentage, messageWidth_),
                         MessageLabel1.Height());
    // OnClose can run inside this call, so Closed may change from one item to the next.
    ui::ProcessPendingMessages();
}

int TfrmProgress::PanelWidth() const {
    const RECT r = TrickPanel.Bounds();
    return r.right - r.left;
}

void TfrmProgress::FormShow() {
    CenterOn(monitorRect_);
    // Shown without taking the activation from the window the user is working in.
    Show(SW_SHOWNOACTIVATE);
    ::UpdateWindow(Handle());
}

bool TfrmProgress::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static constexpr ui::MessageEntry<TfrmProgress> kMessages[] = {
        {WM_CLOSE, &TfrmProgress::OnClose},
    };
    // The base form sees only what the table leaves unhandled.
    return ui::DispatchMessageTable(*this, kMessages, message, wParam, lParam, result) ||
           Form::HandleMessage(message, wParam, lParam, result);
}

LRESULT TfrmProgress::OnClose(UINT, WPARAM, LPARAM) {
    Hide();
    // The window is not destroyed, so progress calls during the rest of the pass still find their
    // controls.
    closed_ = true;
    return 0;
}

} // namespace vt
