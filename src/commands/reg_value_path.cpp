/*
 * Splits a registry text into type, root, key path, value name and data.
 * "int:HKEY_CURRENT_USER\Soft\Demo\Size=5" gives Integer, CurrentUser, "Soft\Demo", "Size" and
 * "5". An unknown type or root is no error: it stays in the text and RegSpec's default stands.
 */
#include "commands/reg_value_path.h"

#include "commands/command_text.h"

namespace vt {

RegSpec ParseRegSpec(std::string_view text) {
    RegSpec reg;
    if (std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        // The first colon may belong to something else, so text is cut only after a known type.
        std::string type = AsciiUpper(text.substr(0, colon));
        if (type == "STRING" || type == "INT" || type == "INTEGER") {
            reg.type = type == "STRING" ? RegValueType::Text : RegValueType::Integer;
            text.remove_prefix(colon + 1);
        }
    }
    if (std::size_t slash = text.find('\\'); slash != std::string_view::npos) {
        std::string root = AsciiUpper(text.substr(0, slash));
        bool known = true;
        if (root == "HKEY_CURRENT_USER")
            reg.root = RegRoot::CurrentUser;
        else if (root == "HKEY_LOCAL_MACHINE")
            reg.root = RegRoot::LocalMachine;
        else if (root == "HKEY_CLASSES_ROOT")
            reg.root = RegRoot::ClassesRoot;
        else
            known = false;
        if (known) text.remove_prefix(slash + 1);
    }
    std::size_t last = text.rfind('\\');
    // Without a backslash the rest is all key path, with no value name or data.
    if (last == std::string_view::npos) {
        reg.keyPath = text;
    } else {
        reg.keyPath = text.substr(0, last);
        std::string_view name = text.substr(last + 1);
        // The first equals sign ends the name, so "N=a=b" gives the data "a=b".
        std::size_t equals = name.find('=');
        reg.valueName = name.substr(0, equals);
        if (equals != std::string_view::npos) reg.data = name.substr(equals + 1);
    }
    return reg;
}

} // namespace vt
