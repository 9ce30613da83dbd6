/*
 * Turns a JSON manifest into a PackRequest with the engine path, the movie bytes, the settings and
 * the session items loaded. LoadManifest reads the file and hands it to ParseManifest, which
 * checks the keys and then works through the sections in a fixed order. ManifestReader carries the
 * manifest's name for error messages and the folder that relative paths start from, and the
 * helpers for settings and skins report through it. Problems surface as PackError, and the request
 * is returned only once the whole manifest has been accepted.
 */
#include "tools/pack/manifest.h"

#include "engine/password_hash.h"
#include "tools/pack/ansi_text.h"
#include "tools/pack/file_helpers.h"
#include "tools/pack/skin_pack.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace vt {

namespace {

using Json = nlohmann::json;

// Whether a multi-part field has element i, as "name[i]" or as members "name[i].member".
bool HasPart(const std::string& name, std::size_t i) {
    // The closing bracket is part of the prefix, so part 1 is not mistaken for part 10. What
    // follows must be the end of the name or a dot, which covers both plain elements and elements
    // with members.
    std::string prefix = name + "[" + std::to_string(i) + "]";
    for (const SettingsField& field : EngineSettingsFields()) {
        std::string_view n = field.name;
        if (n.starts_with(prefix) && (n.size() == prefix.size() || n[prefix.size()] == '.')) return true;
    }
    return false;
}

class ManifestReader {
public:
    ManifestReader(std::filesystem::path manifest, std::filesystem::path baseDir)
        : manifest_(std::move(manifest)), baseDir_(std::move(baseDir)) {}

    // Being noreturn, it lets callers go on after a failed check without an else branch, for
    // instance to dereference a value that was just tested.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw PackError(manifest_.string() + ": " + problem);
    }

    std::filesystem::path Resolve(const std::string& path) const {
        std::filesystem::path p(path);
        return p.is_absolute() ? p : baseDir_ / p;
    }

    // Texts stored in the pack go through here so that they fit the single-byte code page; an
    // unsuitable character is an error rather than being replaced.
    std::string Text(const Json& value, const std::string& what) const {
        if (!value.is_string()) Fail(what + ": expects a text");
        std::optional<std::string> ansi = Utf8ToWindows1252(value.get<std::string>());
        if (!ansi) Fail(what + ": text has characters that single-byte Windows text cannot hold");
        return *ansi;
    }

    void Setting(EngineSettings& settings, const std::string& name, const Json& value) const;

private:
    std::filesystem::path manifest_;
    std::filesystem::path baseDir_;
};

// Walks nested JSON and builds up the field name on the way down: a list adds an index in
// brackets, an object adds a dot and the member, and a single value is finally stored by its full
// name. For example {"A": [{"B": 1}]} ends as "A[0].B" set to 1.
void ManifestReader::Setting(EngineSettings& settings, const std::string& name, const Json& value) const {
    try {
        // This may be null without being an error, since "A" need not be a field itself when only
        // "A[0]" and its fellows are. A name that leads nowhere is left to SetByName to deal with.
        const SettingsField* field = FindSettingsField(name);
        if (value.is_array()) {
            // A byte field is a single field, so its list becomes one string of bytes instead of
            // being spread over numbered parts. A list shorter than the field is accepted and
            // passed on at its own length.
            if (field && field->type == FieldType::Bytes) {
                if (value.size() > field->size)
                    Fail("settings: " + name + ": " + std::to_string(value.size()) +
                         " bytes for a field of " + std::to_string(field->size));
                std::string bytes;
                for (const Json& b : value) {
                    // The type is tested before the value is read, because reading a number out of
                    // another JSON type would throw. Numbers above the signed 64-bit range turn
                    // negative in the conversion and are refused as well.
                    if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255)
                        Fail("settings: " + name + ": expects byte values 0..255");
                    bytes += static_cast<char>(b.get<std::int64_t>());
                }
                settings.SetByName(name, bytes);
                return;
            }
            std::size_t parts = 0;
            while (HasPart(name, parts)) ++parts;
            if (parts == 0) Fail("settings: " + name + ": not a multi-part field, a list does not fit");
            // A shorter list is allowed: it sets the leading parts and leaves the others as they
            // were. With three parts, two entries touch only parts 0 and 1.
            if (value.size() > parts)
                Fail("settings: " + name + ": the list has " + std::to_string(value.size()) +
                     " entries, the field has " + std::to_string(parts));
            for (std::size_t i = 0; i < value.size(); ++i)
                Setting(settings, name + "[" + std::to_string(i) + "]", value[i]);
        } else if (value.is_object()) {
            if (field) Fail("settings: " + name + ": expects a single value, not an object");
            for (const auto& [member, memberValue] : value.items())
                Setting(settings, name + "." + member, memberValue);
        } else if (value.is_boolean()) {
            settings.SetByName(name, std::int64_t{value.get<bool>() ? 1 : 0});
        } else if (value.is_number_unsigned()) {
            // Unsigned numbers must be handled before the general integer case, which accepts them
            // too. Without the range test 9223372036854775808 would be stored as a negative
            // number.
            std::uint64_t number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                Fail("settings: " + name + ": " + std::to_string(number) + " is out of range");
            settings.SetByName(name, static_cast<std::int64_t>(number));
        } else if (value.is_number_integer()) {
            settings.SetByName(name, value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            Fail("settings: " + name + ": expects a whole number");
        } else if (value.is_string()) {
            settings.SetByName(name, Text(value, "settings: " + name));
        } else {
            Fail("settings: " + name + ": expects a number, a text or a list, not null");
        }
    } catch (const SettingsError& e) {
        // Errors from the settings code know nothing of the manifest, so they are reported again
        // here with its name in front.
        Fail(std::string("settings: ") + e.what());
    }
}

// Refusing unknown keys makes a misspelt option an error instead of a setting that silently has no
// effect.
void CheckKeys(const ManifestReader& reader, const Json& object, const std::set<std::string>& known,
               const std::string& where) {
    for (const auto& [key, value] : object.items())
        if (!known.count(key)) reader.Fail(where + "unknown key \"" + key + "\"");
}

// A colour as [red, green, blue] or "#RRGGBB", as a Windows colour value (0x00BBGGRR).
std::uint32_t SkinColour(const ManifestReader& reader, const Json& value, const std::string& where) {
    const std::string problem = where + ": expects [red, green, blue] or \"#RRGGBB\"";
    std::uint32_t channels[3] = {};
    if (value.is_array() && value.size() == 3) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The integer test comes first because get would throw on a text, and it also turns
            // away fractions such as 127.5.
            if (!value[i].is_number_integer() || value[i].get<std::int64_t>() < 0 ||
                value[i].get<std::int64_t>() > 255)
                reader.Fail(problem);
            channels[i] = static_cast<std::uint32_t>(value[i].get<std::int64_t>());
        }
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Length, the leading # and the digits are checked before the conversion below, so stoul
        // always gets two hexadecimal digits and cannot throw.
        if (text.size() != 7 || text[0] != '#' ||
            text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            reader.Fail(problem);
        for (std::size_t i = 0; i < 3; ++i)
            channels[i] = static_cast<std::uint32_t>(std::stoul(text.substr(1 + 2 * i, 2), nullptr, 16));
    } else {
        reader.Fail(problem);
    }
    // Red goes into the lowest byte, the reverse of the written order: "#FF8000" gives the
    // channels 255, 128 and 0, and the value 0x000080FF.
    return channels[0] | channels[1] << 8 | channels[2] << 16;
}

// The path kept beside the bytes is the resolved one. A file that cannot be read is reported by
// ReadWholeFile under its own path, not the manifest's.
SkinPicture SkinPictureFile(const ManifestReader& reader, const Json& value, const std::string& where) {
    if (!value.is_string()) reader.Fail(where + ": expects a path");
    const std::filesystem::path path = reader.Resolve(value.get<std::string>());
    return {path.string(), ReadWholeFile(path)};
}

std::vector<SessionItem> SkinItems(const ManifestReader& reader, const Json& skin) {
    if (!skin.is_object()) reader.Fail("skin: expects an object");
    // The position in this list is also the index into source.border, so reordering the names
    // would assign pictures to other parts of the frame. The same list feeds the known keys below.
    static const char* const kBorder[] = {"background", "cornerTop",  "cornerBottom",
                                          "edgeTop",    "edgeBottom", "edgeSide"};
    std::set<std::string> known = {"name", "transparentColor", "tolerance", "transparent", "buttons"};
    known.insert(std::begin(kBorder), std::end(kBorder));
    CheckKeys(reader, skin, known, "skin: ");
    SkinSource source;
    if (skin.contains("name")) source.name = reader.Text(skin["name"], "skin: name");
    for (std::size_t i = 0; i < std::size(kBorder); ++i)
        if (skin.contains(kBorder[i]))
            source.border[i] = SkinPictureFile(reader, skin[kBorder[i]], std::string("skin: ") + kBorder[i]);
    if (skin.contains("transparentColor"))
        source.transparentColor = SkinColour(reader, skin["transparentColor"], "skin: transparentColor");
    if (skin.contains("tolerance"))
        source.tolerance = SkinColour(reader, skin["tolerance"], "skin: tolerance");
    if (skin.contains("transparent")) {
        if (!skin["transparent"].is_boolean()) reader.Fail("skin: transparent: expects true or false");
        source.transparent = skin["transparent"].get<bool>();
    }
    if (skin.contains("buttons")) {
        const Json& buttons = skin["buttons"];
        if (!buttons.is_object()) reader.Fail("skin: buttons: expects an object of button slots");
        for (const auto& [key, value] : buttons.items()) {
            // The slot number indexes source.buttons, so it must be checked before use; an unknown
            // key stops here.
            const std::optional<std::size_t> slot = SkinButtonSlot(key);
            if (!slot) reader.Fail("skin: buttons: unknown button \"" + key + "\"");
            source.buttons[*slot] = SkinPictureFile(reader, value, "skin: buttons: " + key);
        }
    }
    // Only PackSkin is inside the try, so its errors get the manifest's name and the "skin: "
    // checks above, which have it already, do not get it twice.
    try {
        return PackSkin(source);
    } catch (const PackError& e) {
        reader.Fail(e.what());
    }
}

} // namespace

// The order matters: ParseManifest takes the first candidate that is a regular file, so an engine
// beside the builder wins over one in the win/bin folder.
std::vector<std::filesystem::path> DefaultEngineCandidates(const std::filesystem::path& builderDir) {
    return {builderDir / "vantrope.exe", builderDir / ".." / ".." / "win" / "bin" / "vantrope.exe"};
}

// The hash is tested before anything is stored, so a refused password leaves the settings
// untouched. Only the hash is written to them, not the password itself.
void ApplyPassword(EngineSettings& settings, std::string_view password) {
    std::uint32_t check = PasswordHash(password);
    // The engine recognises a cancelled dialog by the hash of the cancel text; a password with the same
    // hash would let a cancel through.
    if (check == PasswordHash(kPasswordCancelText))
        throw PackError("password: cannot be told apart from a cancelled password dialog; choose another");
    settings.SetByName("PasswordRequired", 1);
    settings.SetByName("PasswordCheck", static_cast<std::int64_t>(check));
}

// The order of the sections is part of the behaviour. The settings come first, so that "password"
// overrides the password fields given there and the skin step can see whether UseSkin was chosen.
// Skin items go in ahead of the listed items. Relative paths start from baseDir, while builderDir
// serves only to find a default engine.
PackRequest ParseManifest(std::string_view json, const std::filesystem::path& manifestName,
                          const std::filesystem::path& baseDir, const std::filesystem::path& builderDir) {
    ManifestReader reader(manifestName, baseDir);
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::exception& e) {
        // Parse errors and numbers too large for any JSON number type alike.
        reader.Fail(std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) reader.Fail("expects a JSON object");
    CheckKeys(reader, root, {"engine", "movie", "session", "settings", "password", "items", "skin"}, "");

    PackRequest request;
    if (root.contains("engine")) {
        if (!root["engine"].is_string()) reader.Fail("engine: expects a path");
        request.engine = reader.Resolve(root["engine"].get<std::string>());
    } else {
        std::string looked;
        for (const std::filesystem::path& candidate : DefaultEngineCandidates(builderDir)) {
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) {
                request.engine = candidate;
                break;
            }
            // The paths tried are gathered for the error message, normalised so that the ".."
            // steps do not clutter it.
            looked += (looked.empty() ? "" : ", ") + candidate.lexically_normal().string();
        }
        if (request.engine.empty())
            reader.Fail("no \"engine\" given and none found (looked at " + looked + ")");
    }
    {
        std::error_code error;
        // A path given under "engine" has not been tested yet, so this check is what catches a
        // wrong one, before the movie is read.
        if (!std::filesystem::is_regular_file(request.engine, error))
            throw PackError(request.engine.string() + ": cannot read file (no such file)");
    }

    if (!root.contains("movie")) reader.Fail("no \"movie\" given");
    if (!root["movie"].is_string()) reader.Fail("movie: expects a path");
    std::filesystem::path movie = reader.Resolve(root["movie"].get<std::string>());
    request.movie = ReadWholeFile(movie);
    // Wrapping the file name in a Json value lets it pass through Text, so a movie whose name does
    // not fit code page 1252 is refused even though its contents were readable.
    request.movieName = reader.Text(Json(movie.filename().string()), "movie");
    request.movieFileTime = WindowsFileTime(movie);

    if (root.contains("session")) {
        // Without a "session" key the request keeps its default name; a key with an empty text is
        // an error.
        request.sessionName = reader.Text(root["session"], "session");
        if (request.sessionName.empty()) reader.Fail("session: expects a name");
    }

    if (root.contains("settings")) {
        const Json& settings = root["settings"];
        if (!settings.is_object()) reader.Fail("settings: expects an object of field names");
        // The JSON object hands out its members sorted by key, so the fields are set in that order
        // and not as written in the manifest.
        for (const auto& [name, value] : settings.items()) reader.Setting(request.settings, name, value);
    }

    if (root.contains("password")) {
        try {
            ApplyPassword(request.settings, reader.Text(root["password"], "password"));
        } catch (const PackError& e) {
            reader.Fail(e.what());
        }
    }

    // Whether set through "password" or through the fields themselves.
    if (request.settings.PasswordRequired() == 1 &&
        request.settings.PasswordCheck() == PasswordHash(kPasswordCancelText))
        reader.Fail("settings: PasswordCheck: equals the check number of a cancelled password dialog");

    if (root.contains("skin")) {
        std::vector<SessionItem> skin = SkinItems(reader, root["skin"]);
        request.items.insert(request.items.end(), std::make_move_iterator(skin.begin()),
                             std::make_move_iterator(skin.end()));
        // A skin is shown only with UseSkin on; a manifest that gives a skin wants it unless it says
        // otherwise.
        const bool useSkinGiven =
            root.contains("settings") && root["settings"].is_object() && root["settings"].contains("UseSkin");
        // This runs after the settings, so a plain assignment would undo the manifest's own
        // choice. "UseSkin": false beside a skin therefore stays off, and the skin's items are
        // still packed.
        if (!useSkinGiven) request.settings.SetByName("UseSkin", 1);
    }

    if (root.contains("items")) {
        const Json& items = root["items"];
        if (!items.is_array()) reader.Fail("items: expects a list");
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Json& entry = items[i];
            // The index is put into the messages counting from 0, so the second entry is reported
            // as items[1].
            std::string where = "items[" + std::to_string(i) + "]: ";
            if (!entry.is_object()) reader.Fail(where + "expects an object");
            CheckKeys(reader, entry, {"path", "tag", "name", "directory"}, where);
            if (!entry.contains("path")) reader.Fail(where + "no \"path\" given");
            if (!entry.contains("tag")) reader.Fail(where + "no \"tag\" given");
            if (!entry["path"].is_string()) reader.Fail(where + "path: expects a path");
            std::filesystem::path path = reader.Resolve(entry["path"].get<std::string>());
            SessionItem item;
            item.tag = reader.Text(entry["tag"], where + "tag");
            // Without a "name" the last part of the path is used, so "art/logo.png" is stored as
            // logo.png; the folder is not carried over into "directory". Either way the text must
            // fit the code page.
            item.fileName = entry.contains("name")
                                ? reader.Text(entry["name"], where + "name")
                                : reader.Text(Json(path.filename().string()), where + "name");
            if (entry.contains("directory"))
                item.directory = reader.Text(entry["directory"], where + "directory");
            item.data = ReadWholeFile(path);
            item.fileTime = WindowsFileTime(path);
            request.items.push_back(std::move(item));
        }
    }
    return request;
}

// Relative paths in the manifest start from its own folder, whatever the current directory is. For
// a bare name such as pack.json the parent path is empty, which makes the two the same. The view
// passed on borrows from bytes, which has to live until parsing is done.
PackRequest LoadManifest(const std::filesystem::path& manifest, const std::filesystem::path& builderDir) {
    std::vector<std::uint8_t> bytes = ReadWholeFile(manifest);
    return ParseManifest(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                         manifest, manifest.parent_path(), builderDir);
}

} // namespace vt
