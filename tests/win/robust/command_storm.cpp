/*
 * Builds a list of random commands from a seed, mixing known command names with odd arguments, and
 * a fixed list meant to follow it. MakeCommandStorm asks one Storm for each entry; Next takes what
 * Any draws from five kinds of command and draws again while the text contains "quit". All draws
 * share one generator, so adding or removing one anywhere changes the later commands of the same
 * seed. The builders put registry commands under the caller's marker and keep resolutions out of
 * full-screen commands.
 */
#include "tests/win/robust/command_storm.h"

#include "commands/command_dispatcher.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <random>
#include <string_view>

namespace vt::e2e {
namespace {

// Some words carry a stray blank or capitals, such as "TRUE ", to reach the trimming and case
// handling of whoever reads them.
constexpr std::string_view kWords[] = {"true",
                                       "false",
                                       "TRUE ",
                                       " false",
                                       "none",
                                       "random",
                                       "bouncing",
                                       "follow_the mouse cursor",
                                       "throwing",
                                       "ontopofotherwindows",
                                       "left",
                                       "middle",
                                       "right",
                                       "top",
                                       "bottom",
                                       "info",
                                       "warning",
                                       "error",
                                       "alwaysontop",
                                       "alwaysatbottom",
                                       "standardbehavior",
                                       "1",
                                       "2",
                                       "3",
                                       "_root.f",
                                       "a.b.c",
                                       "x",
                                       "done",
                                       "v"};
// The values sit at and beyond the limits of 32 bits: 2147483647 is the largest signed one and
// 4294967296 is one more than the largest unsigned. Others are a bare "$" or "0x" without digits,
// and nothing at all.
constexpr std::string_view kNumbers[] = {
    "0",         "1",         "-1",   "65535", "2147483647", "-2147483648", "4294967296", "99999999999",
    "$7FFFFFFF", "$FFFFFFFF", "0x10", "x20",   "  12",       "+5",          "-0",         "1e9",
    "3.5",       "$",         "0x",   ""};
constexpr std::string_view kMacros[] = {"inmem%\\a.txt", "local%\\b", "mydoc%", "myappdata%\\c",
                                        "mysol%",        "wtemp%\\d", "cdrom%", "%%%",
                                        "_3A_2F_5C",     "_zz_",      "_"};
// Short, long and capital forms are mixed; the last one has no colon.
constexpr std::string_view kPrefixes[] = {
    "wcommand:", "WCOMMAND:", "w:", "W:", "wcommandw:", "ww:", "wcommand_3A"};
constexpr std::string_view kRoots[] = {"", "HKEY_CURRENT_USER\\", "HKEY_LOCAL_MACHINE\\",
                                       "HKEY_CLASSES_ROOT\\", "hkey_current_user\\"};
constexpr std::string_view kTypes[] = {"", "STRING:", "INT:", "INTEGER:", "int:"};

class Storm {
public:
    // The names are copied, so the pick functions do not depend on the tables. Each list must end
    // up with at least one name, since PickName cannot draw from an empty one.
    Storm(std::uint32_t seed, std::string marker) : random_(seed), marker_(std::move(marker)) {
        for (std::string_view name : CommandDispatcher::MainTableNames())
            if (name != "quit") mainNames_.emplace_back(name);
        for (std::string_view name : CommandDispatcher::ExternalTableNames())
            if (name != "quit") externalNames_.emplace_back(name);
    }

    StormCommand Next() {
        // Whatever a random text spells, it never closes the engine.
        for (;;) {
            StormCommand command = Any();
            std::string all = command.command + " " + command.args + command.hugeSeed;
            // Lower case catches "Quit" and "QUIT" too. The lambda takes unsigned char because
            // Text makes high characters, and tolower is undefined for negative values.
            std::transform(all.begin(), all.end(), all.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (all.find("quit") == std::string::npos) return command;
        }
    }

private:
    StormCommand Any() {
        // Of a hundred draws about 55 are main commands, 25 external ones, 10 morpheus, 5 DDE
        // requests and 5 made-up names.
        const int kind = Below(100);
        if (kind < 55) return Main();
        if (kind < 80) return External();
        if (kind < 90) return Morpheus();
        if (kind < 95) return {"exec", "dde:" + Text(Below(40)), ""};
        return {Mangle(Text(1 + Below(20))), Args(), ""};
    }

    // Gives 0 to n - 1, so n must be at least 1. The standard leaves the distribution's method
    // open, so a seed repeats its commands only with the same standard library.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // Works for the plain arrays above as well as for std::array, as std::size takes both.
    template <class Array> std::string Pick(const Array& array) {
        return std::string(array[Below(std::size(array))]);
    }
    std::string PickName(const std::vector<std::string>& names) {
        return names[Below(static_cast<int>(names.size()))];
    }

    // Printable text with, now and then, control characters, high characters, commas and quotes.
    std::string Text(int length) {
        std::string text;
        for (int i = 0; i < length; ++i) {
            // Length counts draws, not characters: the quote case adds three at once, so a text of
            // 10 can grow to 30. Control characters start at 1, so there is no NUL to cut the text
            // short, and the last case covers the blank to "~".
            const int kind = Below(20);
            if (kind == 0) {
                text += static_cast<char>(1 + Below(31));
            } else if (kind == 1) {
                text += static_cast<char>(0x80 + Below(0x80));
            } else if (kind == 2) {
                text += ",";
            } else if (kind == 3) {
                text += "\"'\\";
            } else {
                text += static_cast<char>(' ' + Below(95));
            }
        }
        return text;
    }

    // A command name as a movie might write it: other case, spaces and control characters around it.
    std::string Mangle(std::string name) {
        // Cases 3 to 5 fall to the default, so half of the names stay as they are.
        switch (Below(6)) {
        case 0:
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            return name;
        case 1:
            return "  " + name + " \t";
        case 2:
            return name + "x";
        default:
            return name;
        }
    }

    std::string Item() {
        // Two cases of five lead to numbers; words, macros and free text have one each.
        switch (Below(5)) {
        case 0:
            return Pick(kWords);
        case 1:
        case 2:
            return Pick(kNumbers);
        case 3:
            return Pick(kMacros);
        default:
            return Text(Below(12));
        }
    }

    std::string Args() {
        const int kind = Below(20);
        if (kind == 0) return "";
        // Between 200 and 4199 commas, which is a long list of empty arguments.
        if (kind == 1) return std::string(200 + Below(4000), ',');
        if (kind == 2) {
            std::string many;
            // Between 100 and 2099 items, each with a comma after it, so the list ends in an empty
            // argument.
            for (int i = 0, n = 100 + Below(2000); i < n; ++i) many += Item() + ",";
            return many;
        }
        std::string args;
        // Up to six items with commas only between them; a count of 0 gives empty arguments again.
        for (int i = 0, n = Below(7); i < n; ++i) args += (i ? "," : "") + Item();
        return args;
    }

    // Full-screen commands take no resolution: only the words, so that no display mode changes.
    std::string FullScreenArgs() {
        return Pick(std::array<std::string_view, 5>{"true", "false", "", " TRUE", "false "});
    }

    std::string RegistrySpec(bool write) {
        // The marker always follows Software, so the keys named here lie below it under whichever
        // root is drawn. A result might be INT:HKEY_CURRENT_USER\Software\marker\ab\name=5.
        std::string spec = Pick(kTypes) + Pick(kRoots) + "Software\\" + marker_;
        for (int i = 0, n = Below(4); i < n; ++i) spec += "\\" + Text(Below(10));
        // In at least one of five cases the text after the last backslash is empty, which leaves
        // the value without a name.
        spec += "\\" + (Below(5) == 0 ? std::string() : Text(Below(12)));
        // One write in four has no "=" and so no value to write.
        if (write && Below(4) != 0) spec += "=" + (Below(2) ? Pick(kNumbers) : Text(Below(30)));
        return spec;
    }

    StormCommand WithArgs(std::string command, const std::string& name) {
        StormCommand storm{std::move(command), "", ""};
        // The plain name is compared, not the command, which may be mangled. Otherwise
        // "FULLSCREEN" would be missed and get arguments that could hold a resolution.
        if (name == "fullscreen") {
            storm.args = FullScreenArgs();
        } else if (Below(50) == 0) {
            // One command in fifty carries only a seed of one to eight draws, and its args stay
            // empty.
            storm.hugeSeed = Text(1 + Below(8));
        } else {
            storm.args = Args();
        }
        return storm;
    }

    StormCommand Main() {
        const std::string name = PickName(mainNames_);
        // The wrapper gets an inner command from its own builder instead of plain arguments.
        if (name == "morpheus") return Morpheus();
        return WithArgs(Mangle(name), name);
    }

    StormCommand External() {
        const std::string name = PickName(externalNames_);
        std::string text = name;
        if (name == "writereg:") {
            text += RegistrySpec(true);
        } else if (name == "readreg:") {
            text += RegistrySpec(false);
        } else if (name == "fullscreen") {
            // No "," after it: what follows a comma would be a resolution.
            if (Below(2)) text += "x" + Text(Below(5));
            // Text can contain commas, so they are replaced after it has been added.
            std::replace(text.begin(), text.end(), ',', ';');
        } else if (name.back() == ':') {
            // A name ending in a colon takes the text behind it; one in twenty gets 60000
            // characters.
            text += Below(20) == 0 ? std::string(60000, 'c') : Text(Below(200));
        }
        if (Below(4) == 0) {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            // The registry text keeps its case, but upper case names the same keys.
        }
        return {Below(4) == 0 ? "do" : "exec", Pick(kPrefixes) + text, ""};
    }

    StormCommand Morpheus() {
        const std::string name = PickName(mainNames_);
        StormCommand inner = WithArgs(name, name);
        // The seed is a field of its own and cannot travel inside the text of another command, so
        // ordinary arguments take its place.
        if (!inner.hugeSeed.empty()) inner = {name, Args(), ""};
        // Nests one level more, as in "morpheus morpheus" and a name. That last name gets no
        // arguments, so a full-screen command there has no resolution either.
        if (name == "morpheus") inner.args = "morpheus " + PickName(mainNames_);
        if (name == "fullscreen") inner.args = FullScreenArgs();
        // Below(10) is 0 once in ten times, and then the name and its arguments run together, as
        // "name1" instead of "name 1".
        return {"morpheus", Mangle(name) + (Below(10) ? " " : "") + inner.args, ""};
    }

    std::mt19937 random_;
    std::string marker_;
    std::vector<std::string> mainNames_;
    std::vector<std::string> externalNames_;
};

} // namespace

std::vector<StormCommand> MakeCommandStorm(std::uint32_t seed, std::size_t count,
                                           const std::string& registryMarker) {
    Storm storm(seed, registryMarker);
    std::vector<StormCommand> commands;
    commands.reserve(count);
    // The same seed, count and marker give the same list again; a count of 0 gives an empty one.
    for (std::size_t i = 0; i < count; ++i) commands.push_back(storm.Next());
    return commands;
}

// Fixed commands that bring the window back to a known state. Full screen is left by both routes,
// the main command and the external one, and the rectangle comes last so that leaving full screen
// or restoring cannot change it afterwards.
std::vector<StormCommand> StormEpilogue() {
    return {{"setmovement", "none", ""},
            {"fullscreen", "false", ""},
            {"exec", "wcommand:nofullscreen", ""},
            {"restore", "", ""},
            {"fas.win.show", "", ""},
            {"setplayerbehavior", "standardbehavior", ""},
            {"fas.win.setrect", "100,100,420,300", ""}};
}

} // namespace vt::e2e
