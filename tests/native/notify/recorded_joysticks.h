/*
 * Doubles for both ends of the joystick handler: one class feeds it queued readings, the other
 * turns its calls into text lines. A test fills the queues, sets the answers the handler will ask
 * for, runs it and compares the log in order. Queries such as the menu state add no line, so the
 * log holds actions only.
 */
#pragma once

#include "commands/notify/joystick_handler.h"
#include "commands/notify/joystick_reading.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vt::testing {

// Recorded readings per joystick, handed out in order; a joystick without readings left fails.
class RecordedJoysticks : public JoystickSource {
public:
    std::array<std::deque<JoystickReading>, 2> readings;
    std::vector<unsigned> polled;
    std::optional<JoystickReading> Read(unsigned index) override {
        // Logged before the checks, so a poll that fails is recorded as well.
        polled.push_back(index);
        // The index is tested first because the array has two slots; index 2 would read past it.
        if (index > 1 || readings[index].empty()) return std::nullopt;
        const JoystickReading r = readings[index].front();
        readings[index].pop_front();
        return r;
    }
};

// Everything the handler does, as lines.
class RecordingOutput : public JoystickOutput {
public:
    std::vector<std::string> lines;
    bool menuOpen = false;
    Rect area{100, 50, 501, 351}; // 401 x 301
    Point cursor{300, 200};
    char separator = '.';

    bool MenuOpen() override { return menuOpen; }
    void PostKey(KeyMessage message, std::int32_t key) override {
        lines.push_back((message == KeyMessage::Down ? "down " : "up ") + std::to_string(key));
    }
    void LeftButton(bool down) override { lines.push_back(down ? "mouse down" : "mouse up"); }
    Rect PlayerArea() override { return area; }
    Point CursorPos() override { return cursor; }
    void SetCursorPos(Point p) override {
        // Moves the stored cursor too, so a later CursorPos call answers with the new place.
        cursor = p;
        lines.push_back("cursor " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void SetVariable(std::string_view name, std::string_view value) override {
        lines.push_back("var " + std::string(name) + " " + std::string(value));
    }
    char DecimalSeparator() override { return separator; }
};

// A reading at (x, y) with the other axes centred unless given.
JoystickReading At(std::uint32_t x, std::uint32_t y, std::uint32_t buttons = 0,
                   std::uint32_t pov = kPovCentred, std::uint32_t z = 32768, std::uint32_t r = 32768);

} // namespace vt::testing
