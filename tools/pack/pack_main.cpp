// vantrope-pack: builds projectors (the engine with a session appended) and looks into them.

#include "base/file_stream.h"
#include "config/engine_settings.h"
#include "engine/password_hash.h"
#include "session/session_format.h"
#include "session/session_listing.h"
#include "tools/pack/ansi_text.h"
#include "tools/pack/manifest.h"
#include "tools/pack/pack_builder.h"

#ifdef _WIN32
#include "win32/module_path.h"
#endif

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: vantrope-pack build MANIFEST.json -o OUT.exe   append a session to a copy of the engine\n"
    "       vantrope-pack inspect FILE                      list the sessions and items of a file\n"
    "       vantrope-pack fields                            list the settings fields: name offset type size\n"
    "       vantrope-pack hash TEXT                         print the password check number of TEXT\n";

// Finds the running program's own folder, not the caller's current one, because LoadManifest needs
// it to look for a default engine. The current folder serves only when the program's path cannot
// be had.
std::filesystem::path BuilderDir() {
#ifdef _WIN32
    const std::wstring self = vt::win32::ModulePath();
    if (self.empty()) return std::filesystem::current_path();
    return std::filesystem::path(self).parent_path();
#else
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
#endif
}

// Takes the manifest and -o OUT in either order; a repeated -o replaces the earlier one. A second
// plain argument empties both names and ends the loop, so the check below prints the usage text.
int Build(const std::vector<std::string>& args) {
    std::string manifest;
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A trailing -o without a value is not an option here. It falls to the later branches and
        // ends in the usage text, since "-o" alone leaves out empty and "m.json -o" clears both.
        if (args[i] == "-o" && i + 1 < args.size())
            out = args[++i];
        else if (manifest.empty())
            manifest = args[i];
        else
            manifest.clear(), out.clear(), i = args.size();
    }
    if (manifest.empty() || out.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    // Both calls report failure by throwing, so reaching the return means the output was renamed
    // into place.
    vt::PackRequest request = vt::LoadManifest(manifest, BuilderDir());
    vt::BuildProjector(request, out);
    return 0;
}

int Inspect(const std::string& path) {
    std::error_code error;
    // Tested before opening, so a folder or a missing path gives this message instead of a stream
    // error.
    if (!std::filesystem::is_regular_file(path, error))
        throw vt::PackError(path + ": cannot read file (no such file)");
    vt::FileStream file(path, vt::FileStream::Mode::Read);
    std::vector<vt::ListedSession> sessions = vt::ListSessions(file, path);
    // A file without a session is a valid answer, not a failure: the exit code is still 0.
    if (sessions.empty()) std::cout << "no session\n";
    for (const vt::ListedSession& session : sessions) {
        std::cout << "session\t" << session.name << "\titems " << session.items.size() << "\tsize "
                  << session.totalSize << "\n";
        for (const vt::ListedItem& item : session.items)
            std::cout << "item\t" << item.fileName << "\t" << item.directory << "\t" << item.tag << "\t"
                      << item.size << "\t" << item.storedSize << "\t" << item.fileTime << "\t"
                      << (item.compressed ? "zlib" : "raw") << "\n";
    }
    return 0;
}

int Fields() {
    for (const vt::SettingsField& field : vt::EngineSettingsFields())
        std::cout << field.name << "\t" << field.offset << "\t" << vt::FieldTypeName(field.type) << "\t"
                  << field.size << "\n";
    return 0;
}

int Hash(const std::string& text) {
#ifdef _WIN32
    // The command line arrives in the system's single-byte code page already.
    std::string ansi = text;
#else
    // The hash works on single bytes, so the UTF-8 argument is first turned into code page 1252: é
    // becomes the one byte E9 instead of C3 A9. Text that has no such form is hashed with its
    // bytes unchanged.
    std::string ansi = vt::Utf8ToWindows1252(text).value_or(text);
#endif
    std::cout << vt::PasswordHash(ansi) << "\n";
    return 0;
}

// Picks the command and checks its argument count; build checks its own arguments. A wrong count
// falls through to the usage text and exit code 2, the same as an unknown command.
int Run(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "build") return Build(rest);
    if (command == "inspect" && rest.size() == 1) return Inspect(rest[0]);
    if (command == "fields" && rest.empty()) return Fields();
    if (command == "hash" && rest.size() == 1) return Hash(rest[0]);
    std::cerr << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    try {
        // The program name in argv[0] is left out, so args[0] in Run is the command.
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        // Failures thrown as std::exception, PackError among them, end here with exit code 1,
        // which keeps them distinct from the 2 of wrong usage.
        std::cerr << "vantrope-pack: " << e.what() << "\n";
        return 1;
    }
}
