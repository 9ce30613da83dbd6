/*
 * Owns the form from opening to disposal and ties its closing to the preferences and the main
 * window. OpenDialog builds a form from the current preferences and hooks its OnClose to Closed,
 * which puts the form aside and runs CloseSetupDialog with a CloseTarget. The kind of start is
 * remembered in configurationStart_ at opening and read at closing.
 */
#include "window/setup/setup_dialog.h"

namespace vt {

// What the dialog's changes reach: the main window's parts through the effects, the topmost band and
// the main window itself directly.
class SetupDialog::CloseTarget : public SetupCloseTarget {
public:
    explicit CloseTarget(SetupDialog& dialog) : dialog_(dialog) {}

    void SetRunAtStartup(bool on) override { Run(dialog_.effects_.setRunAtStartup, on); }
    // The value is dropped: the effect takes no argument and only learns that the sound setting
    // was applied.
    void SetSoundMuted(bool) override { Run(dialog_.effects_.soundChanged); }
    void StartAudio() override { Run(dialog_.effects_.startAudio); }
    void StopAudioIfPlaying() override { Run(dialog_.effects_.stopAudio); }
    void ShowTrayIcon() override { Run(dialog_.effects_.showTrayIcon); }
    void LeaveTray() override { Run(dialog_.effects_.leaveTray); }
    void SetTopmost(bool on) override {
        ::SetWindowPos(dialog_.owner_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Posted, not sent, so the form's close handler, which is still running here, returns before
    // the main window closes.
    void CloseMainWindow() override { ::PostMessageW(dialog_.owner_, WM_CLOSE, 0, 0); }

private:
    // Calling an empty std::function throws, so an effect nobody set is skipped.
    template <class F, class... Args> static void Run(const F& effect, Args... args) {
        if (effect) effect(args...);
    }
    SetupDialog& dialog_;
};

SetupDialog::SetupDialog(HWND owner, const EngineSettings& settings, PreferenceStore& preferences)
    : owner_(owner), settings_(settings), preferences_(preferences) {}

SetupDialog::~SetupDialog() = default;

void SetupDialog::Open() {
    OpenDialog(false);
}

void SetupDialog::OpenForConfiguration() {
    OpenDialog(true);
}

void SetupDialog::OpenDialog(bool configurationStart) {
    Release();
    configurationStart_ = configurationStart;
    TSetupFrm::Inputs inputs;
    inputs.settings = &settings_;
    inputs.boxes = InitialSetupBoxes(preferences_.Values(), PreferenceRulesFrom(settings_));
    inputs.owner = owner_;
    inputs.topmost = (::GetWindowLongPtrW(owner_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    try {
        form_ = std::make_unique<TSetupFrm>(inputs);
    } catch (const std::exception&) {
        // No dialog: in the configuration start the engine has nothing left to show.
        if (configurationStart) ::PostMessageW(owner_, WM_CLOSE, 0, 0);
        return;
    }
    form_->OnClose = [this](bool changed, const SetupBoxStates& boxes) { Closed(changed, boxes); };
    form_->FormShow();
}

bool SetupDialog::Visible() const {
    return form_ && form_->Visible();
}

void SetupDialog::Release() {
    closedForm_.reset();
    form_.reset();
}

void SetupDialog::Closed(bool changed, const SetupBoxStates& boxes) {
    // The running lambda is stored in this very form, so resetting form_ here would destroy the
    // code's own owner in mid-call. The move also makes Visible() false at once.
    closedForm_ = std::move(form_);
    CloseTarget target(*this);
    CloseSetupDialog(changed, boxes, preferences_, configurationStart_, target);
}

} // namespace vt
