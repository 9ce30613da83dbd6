#pragma once

#include "commands/movie_variables.h"
#include "commands/notify/joystick_handler.h"

#include <functional>
#include <windows.h>

namespace vt {

// The joystick handler's effects on the system: keys posted to the main window, the system's mouse
// button and cursor, the movie's variables.
class WindowJoystickOutput : public JoystickOutput {
public:
    struct Parts {
        HWND window = nullptr;
        MovieVariables* variables = nullptr;
        // The main window's context menu is open.
        std::function<bool()> menuOpen;
        // The player area in screen coordinates.
        std::function<Rect()> playerArea;
    };

    explicit WindowJoystickOutput(Parts parts) : parts_(std::move(parts)) {}

    bool MenuOpen() override;
    void PostKey(KeyMessage message, std::int32_t key) override;
    void LeftButton(bool down) override;
    Rect PlayerArea() override;
    Point CursorPos() override;
    void SetCursorPos(Point p) override;
    void SetVariable(std::string_view name, std::string_view value) override;
    char DecimalSeparator() override;

private:
    Parts parts_;
};

// The user's decimal separator (its first character), "." when the system gives none.
char UserDecimalSeparator();

} // namespace vt
