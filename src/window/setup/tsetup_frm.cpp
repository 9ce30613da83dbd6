/*
 * Builds and runs the dialog's window. The constructor creates the hidden controls and fills them
 * from the settings, FormShow sizes and shows the form, and WM_CLOSE reads the boxes, destroys the
 * window and reports through OnClose. LayOut feeds the client size, the visible boxes and the
 * measured text heights to LayOutSetupDialog and moves the controls to the result; it runs at
 * creation, at showing and at each activation. Clicks on boxes and labels set changed_, which
 * travels with the box states at closing.
 */
#include "window/setup/tsetup_frm.h"

#include "win32/text.h"
#include "window/setup/setup_fonts.h"
#include "window/setup/setup_layout.h"
#include "window/tray/application_icon_win.h"

#include <stdexcept>

namespace vt {
namespace {

// Where the header's parts sit as designed.
constexpr Rect kIconBounds{10, 10, 42, 42};
constexpr Point kAboutTextOrigin{52, 10};
// The design font: the system's dialog face at 8 points.
constexpr int kDesignPoints = 8;

int PixelsPerInch() {
    ui::WindowDC screen(nullptr);
    // 96 is the fallback when no device context can be had.
    return screen ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
}

COLORREF Colour(std::uint32_t frameworkColour) {
    return ColourOf(frameworkColour,
                    [](int index) { return static_cast<std::uint32_t>(::GetSysColor(index)); });
}

// A font of the settings; a record that names nothing keeps the design font (bold for the about text).
ui::UniqueFont MakeFont(const EngineSettings& settings, std::size_t index, bool designBold) {
    const int ppi = PixelsPerInch();
    FontSpec spec = SetupFontSpec(settings, index, ppi);
    // A record counts as given once it has a name or a height. Otherwise its style and pitch are
    // discarded too, but not its colour, which ApplySettings reads from the record separately.
    const bool given = !spec.name.empty() || spec.height != 0;
    if (!given) {
        spec = FontSpec{};
        spec.bold = designBold;
    }
    // A named font without a height gets the design size, -11 at 96 pixels per inch; a 0 would
    // leave the height to the system's default.
    if (spec.height == 0) spec.height = -::MulDiv(kDesignPoints, ppi, 72);
    const BYTE pitch = spec.pitch == FontSpec::Pitch::Fixed      ? FIXED_PITCH
                       : spec.pitch == FontSpec::Pitch::Variable ? VARIABLE_PITCH
                                                                 : DEFAULT_PITCH;
    const std::wstring face =
        spec.name.empty() ? std::wstring(L"MS Shell Dlg") : win32::AnsiToWide(spec.name);
    return ui::UniqueFont(::CreateFontW(spec.height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, spec.italic,
                                        spec.underline, spec.strikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch | FF_DONTCARE,
                                        face.c_str()));
}

} // namespace

// The program's icon at its design size.
class TSetupFrm::IconImage : public ui::PaintedControl {
protected:
    void Paint(HDC dc, const RECT& client) override {
        ::DrawIconEx(dc, 0, 0, ApplicationIcon(), client.right - client.left, client.bottom - client.top, 0,
                     nullptr, DI_NORMAL);
    }
};

TSetupFrm::TSetupFrm(const Inputs& inputs)
    : iconImage_(std::make_unique<IconImage>()), initial_(inputs.boxes) {
    // Checked before any window is made, as the settings are read from here on. The pointer is not
    // kept after construction.
    if (!inputs.settings) throw std::invalid_argument("the setup dialog needs the settings");
    const EngineSettings& settings = *inputs.settings;
    class_ = std::make_unique<ui::WindowClass>(
        kClassName,
        ui::WindowClass::Options{.icon = ApplicationIcon(),
                                 .cursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW))});
    // Entries 2 and 3 are the client area's starting width and height or the like for the window;
    // the position is 0, 0 because FormShow centres it.
    Create(*class_, win32::AnsiToWide(settings.SetupCaption()),
           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
           WS_EX_DLGMODALFRAME | (inputs.topmost ? WS_EX_TOPMOST : 0),
           {0, 0, settings.SetupWindow(2), settings.SetupWindow(3)}, inputs.owner);

    iconImage_->CreateChild(Handle(),
                            {kIconBounds.left, kIconBounds.top, kIconBounds.right, kIconBounds.bottom});
    // One-pixel bounds are placeholders here and for the separator and labels; LayOut sets the
    // real ones.
    lbMainText.Create(
        Handle(), {kAboutTextOrigin.x, kAboutTextOrigin.y, kAboutTextOrigin.x + 1, kAboutTextOrigin.y + 1},
        kAboutTextId);
    lbMainText.SetCentred(true);
    pnlSeparatorLine.CreateChild(Handle(), {0, 0, 1, 1});
    for (std::size_t i = 0; i < kSetupBoxCount; ++i) {
        // The id is the base plus the index, which OnCommand relies on: Mute, at index 3, gets
        // 104.
        boxes_[i].Create(Handle(), L"", {0, 0, kSetupBoxWidth, kSetupBoxHeight},
                         kFirstBoxId + static_cast<int>(i), false);
        labels_[i].Create(Handle(), {0, 0, 1, 1}, kFirstLabelId + static_cast<int>(i));
        labels_[i].Show(false);
        // The index is captured by value because the handler outlives the loop.
        labels_[i].OnClick = [this, i] { LabelClick(static_cast<SetupBox>(i)); };
    }
    // Texts, fonts and visibility must all be set before LayOut, which measures the labels and
    // reads which boxes are visible.
    ApplySettings(settings);
    for (std::size_t i = 0; i < kSetupBoxCount; ++i) {
        boxes_[i].SetChecked(initial_[i].checked);
        boxes_[i].Show(initial_[i].visible);
    }
    LayOut();
}

TSetupFrm::~TSetupFrm() {
    // Members are destroyed before the base class, so the window has to go here, while the
    // controls and class_ still exist. After a normal close this is a second call.
    Destroy();
}

void TSetupFrm::ApplySettings(const EngineSettings& settings) {
    // Entry 1 colours the dialog and the backgrounds of the icon, about text and labels, so that
    // they blend in; entry 0 colours the separator.
    const COLORREF dialog = Colour(static_cast<std::uint32_t>(settings.SetupWindow(1)));
    SetColor(dialog);
    iconImage_->SetBackColor(dialog);
    pnlSeparatorLine.SetBackColor(Colour(static_cast<std::uint32_t>(settings.SetupWindow(0))));

    lbMainText.SetText(win32::AnsiToWide(settings.AboutText()));
    lbMainText.SetFont(MakeFont(settings, kAboutTextFontIndex, true));
    lbMainText.SetTextColor(Colour(settings.SetupFonts(kAboutTextFontIndex).Color()));
    lbMainText.SetBackColor(dialog);
    for (std::size_t i = 0; i < kSetupBoxCount; ++i) {
        const auto box = static_cast<SetupBox>(i);
        ui::WrappedLabel& label = labels_[i];
        // Captions and fonts are looked up through the index functions, not by i, since the
        // settings need not follow the layout order.
        label.SetText(win32::AnsiToWide(settings.SetupLabels(SetupLabelIndex(box))));
        label.SetFont(MakeFont(settings, SetupFontIndex(box), false));
        label.SetTextColor(Colour(settings.SetupFonts(SetupFontIndex(box)).Color()));
        label.SetBackColor(dialog);
    }
}

void TSetupFrm::FormShow() {
    changed_ = false;
    // The first layout finds the least height at the present size. A client of 300 by 200 with a
    // least height of 320 then grows to 338 by 320, and the second layout spreads the rows over
    // it.
    LayOut();
    const SIZE client = ClientSize();
    const Size shown = ShownSetupClientSize({client.cx, client.cy}, minClientHeight_);
    if (shown.width != client.cx || shown.height != client.cy) SetClientSize(shown.width, shown.height);
    CenterOn({0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)});
    LayOut();
    Show(SW_SHOW);
    ::SetForegroundWindow(Handle());
    ::SetFocus(Handle());
}

void TSetupFrm::LayOut() {
    // The flag turns away a nested call, should moving the controls lead back here.
    if (layingOut_ || !Handle()) return;
    layingOut_ = true;
    SetupLayoutInputs in;
    const SIZE client = ClientSize();
    in.client = {client.cx, client.cy};
    in.icon = kIconBounds;
    in.aboutText = kAboutTextOrigin;
    // The style bit is read instead of calling IsWindowVisible, which is false for every child
    // while the dialog itself is still hidden.
    for (std::size_t i = 0; i < kSetupBoxCount; ++i)
        in.visible[i] = (::GetWindowLongPtrW(boxes_[i].Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
    in.textHeight = [this](std::optional<SetupBox> text, std::int32_t width) {
        return text ? labels_[Index(*text)].HeightFor(width) : lbMainText.HeightFor(width);
    };
    const SetupLayout layout = LayOutSetupDialog(in);
    // A layout with no more than two boxes sets no least height and leaves the stored one alone.
    if (layout.minClientHeight) minClientHeight_ = layout.minClientHeight;

    const auto place = [](auto& control, const Rect& r) {
        control.SetBounds(r.left, r.top, r.Width(), r.Height());
    };
    place(lbMainText, layout.aboutText);
    place(pnlSeparatorLine, layout.separator);
    for (std::size_t i = 0; i < kSetupBoxCount; ++i) {
        // Labels are created hidden and follow their box from here on.
        labels_[i].Show(in.visible[i]);
        if (!in.visible[i]) continue;
        place(boxes_[i], layout.boxes[i]);
        place(labels_[i], layout.labels[i]);
    }
    layingOut_ = false;
}

SetupBoxStates TSetupFrm::Boxes() const {
    // Starting from initial_ keeps the visible flags. A hidden box is read as well and still holds
    // the state the constructor gave it.
    SetupBoxStates states = initial_;
    for (std::size_t i = 0; i < kSetupBoxCount; ++i) states[i].checked = boxes_[i].Checked();
    return states;
}

void TSetupFrm::LabelClick(SetupBox box) {
    ui::CheckBox& checkBox = boxes_[Index(box)];
    checkBox.SetChecked(!checkBox.Checked());
    // Set by hand because the click reached the label, not the box. A second click restores the
    // box but leaves the mark set.
    changed_ = true;
}

bool TSetupFrm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static constexpr ui::MessageEntry<TSetupFrm> kMessages[] = {
        {WM_COMMAND, &TSetupFrm::OnCommand},
        {WM_ACTIVATE, &TSetupFrm::OnActivate},
        {WM_KEYDOWN, &TSetupFrm::OnKeyDown},
        {WM_CLOSE, &TSetupFrm::OnCloseMessage},
    };
    // The base form sees a message only when the table has not handled it.
    return ui::DispatchMessageTable(*this, kMessages, message, wParam, lParam, result) ||
           Form::HandleMessage(message, wParam, lParam, result);
}

LRESULT TSetupFrm::OnCommand(UINT message, WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // Takes the ids 101 to 109; other notifications go to the default procedure.
    if (HIWORD(wParam) == BN_CLICKED && id >= kFirstBoxId &&
        id < kFirstBoxId + static_cast<int>(kSetupBoxCount)) {
        changed_ = true;
        // The dialog keeps the keyboard, so that Esc closes it whichever box was clicked.
        ::SetFocus(Handle());
        return 0;
    }
    return DefaultProcedure(message, wParam, lParam);
}

LRESULT TSetupFrm::OnActivate(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != WA_INACTIVE) LayOut();
    return DefaultProcedure(message, wParam, lParam);
}

LRESULT TSetupFrm::OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam) {
    // Keys go to the window with the focus, which is why FormShow and OnCommand give it to the
    // form.
    if (wParam == VK_ESCAPE) {
        ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
        return 0;
    }
    return DefaultProcedure(message, wParam, lParam);
}

LRESULT TSetupFrm::OnCloseMessage(UINT, WPARAM, LPARAM) {
    // Keeps a repeated close from reporting twice. The flag is not reset, so each form object
    // closes once.
    if (closed_) return 0;
    closed_ = true;
    // Both values are copied before Destroy, because the check states live in controls that go
    // with the window.
    const bool changed = changed_;
    const SetupBoxStates boxes = Boxes();
    Destroy();
    if (OnClose) OnClose(changed, boxes);
    return 0;
}

} // namespace vt
