#pragma once

#include "config/engine_settings.h"
#include "ui/check_box.h"
#include "ui/form.h"
#include "ui/panel.h"
#include "ui/wrapped_label.h"
#include "window/setup/setup_boxes.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vt {

// The setup dialog: the program's icon, the about text, a separator line and one box per preference
// the settings leave to the user, each with its label. Texts, fonts, colours and size come from the
// settings. It is modeless and owned by the main window; Esc or the close box close it, and closing
// tells OnClose whether any box or label was clicked and how the boxes stand.
class TSetupFrm : public ui::Form {
public:
    static constexpr const wchar_t* kClassName = L"TSetupFrm";
    // Control ids: boxes and their labels in layout order (SetupBox), then the about text.
    static constexpr int kFirstBoxId = 101;
    static constexpr int kFirstLabelId = 201;
    static constexpr int kAboutTextId = 301;

    struct Inputs {
        const EngineSettings* settings = nullptr;
        SetupBoxStates boxes;
        HWND owner = nullptr;
        bool topmost = false; // the main window's stay-on-top style is the dialog's too
    };

    // Creates the dialog, hidden. Throws std::runtime_error when its windows cannot be made.
    explicit TSetupFrm(const Inputs& inputs);
    ~TSetupFrm() override;

    // Clears the changed mark, lays the dialog out at its least size and shows it without waiting.
    void FormShow();

    // Runs after the dialog's window is gone; it must not destroy the dialog object itself.
    std::function<void(bool changed, const SetupBoxStates& boxes)> OnClose;

    bool Changed() const { return changed_; }
    SetupBoxStates Boxes() const;

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    class IconImage;

    LRESULT OnCommand(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnActivate(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void ApplySettings(const EngineSettings& settings);
    void LayOut();
    void LabelClick(SetupBox box);

    std::unique_ptr<ui::WindowClass> class_;
    std::unique_ptr<IconImage> iconImage_;
    ui::WrappedLabel lbMainText;
    ui::Panel pnlSeparatorLine;
    std::array<ui::CheckBox, kSetupBoxCount> boxes_;
    std::array<ui::WrappedLabel, kSetupBoxCount> labels_;
    SetupBoxStates initial_{};
    std::optional<int> minClientHeight_;
    bool changed_ = false;
    bool layingOut_ = false;
    bool closed_ = false;
};

} // namespace vt
