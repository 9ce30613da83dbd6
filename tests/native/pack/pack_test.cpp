/*
 * Tests the builder both in-process, through manifest parsing and BuildProjector, and as a spawned
 * command whose output and exit code are compared. The fixture gives each test its own folder with
 * a small engine, a movie and extra files, and most tests add a manifest. A manifest becomes a
 * request, the request an output file, and the session in that file is listed and unpacked again
 * to compare it with the inputs. Failure cases also look at the folder, since a failed build must
 * leave no new output and no altered old one.
 */
#include "base/file_stream.h"
#include "config/engine_settings.h"
#include "engine/password_hash.h"
#include "session/session_listing.h"
#include "tools/pack/file_helpers.h"
#include "tools/pack/manifest.h"
#include "tools/pack/pack_builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace vt {
namespace {

namespace fs = std::filesystem;

struct PackRun {
    // Stays -1 when the process could not be started; a child killed by a signal gives -1 as well.
    int exitCode = -1;
    std::string out;
};

// Runs the builder as a process; stderr goes to a file so stdout stays what the command printed.
PackRun RunPack(const std::string& args, const fs::path& errors) {
    // args reaches the shell as written, so callers quote their own paths. The redirect empties
    // the error file on each run, which leaves only the latest command's messages in it.
    std::string command = std::string("'") + VT_PACK_EXE + "' " + args + " 2>'" + errors.string() + "'";
    PackRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Keeps empty columns, so a column's index stays the same when the directory is empty: "a\t\tb"
// gives "a", "" and "b". A line without a tab comes back as one part.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        parts.push_back(line.substr(start, tab - start));
    parts.push_back(line.substr(start));
    return parts;
}

class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("vt-pack-test-" + std::to_string(random()));
        fs::create_directories(dir_);
        // The length 21 is 18 characters of text plus three bytes; without it the string would end
        // at the zero byte.
        Write("engine.exe", std::string("MZ engine stand-in\0\x01\x02", 21));
        // Four bytes here and 300 from the loop give the 304 that the round trip expects. From i =
        // 37 on, i * 7 exceeds 255 and the cast keeps its low byte.
        std::string movie = "FWS\x06";
        for (int i = 0; i < 300; ++i) movie += static_cast<char>(i * 7);
        Write("movie.swf", movie);
        Write("skin.bsc", std::string(500, 'k'));
        Write("tiny.txt", "a=1");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const std::string& name, const std::string& content) {
        // Lets a name carry folders, such as tree/win/bin/vantrope.exe; for a plain name the
        // folder already exists and the call does nothing.
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }
    std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every file left in the folder other than the inputs the fixture wrote.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            // old.exe is left out because tests compare its content themselves. Only the top level
            // is searched, and errors.txt from a spawned run does count.
            if (name != "engine.exe" && name != "movie.swf" && name != "skin.bsc" && name != "tiny.txt" &&
                name != "manifest.json" && name != "old.exe")
                names.push_back(name);
        }
        return names;
    }

    fs::path dir_;
};

TEST_F(PackTest, ManifestErrorsNameTheProblemAndLeaveNoOutput) {
    const std::string head = R"({"engine": "engine.exe", "movie": "movie.swf", )";
    // Several values sit just past a limit: 256 does not fit a byte, -2147483649 is one below the
    // smallest signed 32-bit number, and 18446744073709551615 must not be cut down to 32 bits and
    // accepted. 1e400 follows the JSON grammar but is too large for a double. The check value
    // 4275733696 is refused with the same message as the password CanCel, so the rule holds for
    // both ways of setting it.
    const struct {
        std::string manifest;
        std::string expected; // in the error message, after the file's name
    } cases[] = {
        {R"({"engine": "engine.exe", "movie": )", "not valid JSON"},
        {R"({"engine": 1e400})", "not valid JSON"},
        {R"([1, 2])", "expects a JSON object"},
        {head + R"("settings": {"NoSuchField": 1}})", "NoSuchField: unknown field"},
        {head + R"("settings": {"ClickToMove": 256}})", "ClickToMove: 256 is out of range"},
        {head + R"("settings": {"WindowWidth": -2147483649}})", "WindowWidth: -2147483649 is out of range"},
        {head + R"("settings": {"PasswordCheck": 18446744073709551615}})", "PasswordCheck"},
        {head + R"("settings": {"WindowWidth": 1.5}})", "WindowWidth: expects a whole number"},
        {head + R"("settings": {"Title": 5}})", "Title: expects a text"},
        {head + R"("settings": {"Quality": 5}})", "Quality: unknown field"},
        {head + R"("settings": {"Quality[0]": "high"}})", "Quality[0]: expects a number"},
        {head + R"("settings": {"Quality": [1, 2, 3]}})", "Quality: the list has 3 entries, the field has 2"},
        {head + R"("settings": {"Title": ["a"]}})", "Title: not a multi-part field"},
        {head + R"("settings": {"MenuItems": {"CloseCaptoin": "x"}}})",
         "MenuItems.CloseCaptoin: unknown field"},
        {head + R"("settings": {"SetupFonts": [{"Size": 8}, {"Name": 3}]}})", "SetupFonts[1].Name"},
        {head + R"("settings": {"VersionText": "12345678901"}})", "VersionText: text of 11 characters"},
        {head + R"("settings": {"Title": "\u6f22"}})", "Title: text has characters"},
        {head + R"("settings": {"JoystickKeys[0]": [1, 256]}})", "JoystickKeys[0]: expects byte values"},
        {head + R"("settings": {"SplashSeconds": null}})", "SplashSeconds: expects a number"},
        {head + R"("password": "CanCel"})", "cancelled password dialog"},
        {head + R"("password": 1234})", "password: expects a text"},
        {head + R"("settings": {"PasswordRequired": 1, "PasswordCheck": 4275733696}})",
         "cancelled password dialog"},
        {head + R"("items": [{"path": "gone.bin", "tag": "x"}]})", "gone.bin: cannot read file"},
        {head + R"("items": [{"path": "skin.bsc"}]})", "items[0]: no \"tag\" given"},
        {head + R"("items": [{"path": "skin.bsc", "tag": "x", "dir": ""}]})",
         "items[0]: unknown key \"dir\""},
        {head + R"("movei": "x"})", "unknown key \"movei\""},
        {R"({"engine": "engine.exe"})", "no \"movie\" given"},
        {R"({"engine": "engine.exe", "movie": "nope.swf"})", "nope.swf: cannot read file"},
        {R"({"engine": "noengine.exe", "movie": "movie.swf"})", "noengine.exe: cannot read file"},
    };
    Write("old.exe", "old");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest);
        Write("manifest.json", c.manifest);
        try {
            // The error may come from the load or from a build, and the rest of the block is then
            // skipped. The failure line is reached only when all three calls succeed.
            PackRequest request = LoadManifest(dir_ / "manifest.json", dir_);
            BuildProjector(request, dir_ / "out.exe");
            BuildProjector(request, dir_ / "old.exe");
            ADD_FAILURE() << "built";
        } catch (const PackError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            // The message must also say where to look: the manifest for its keys and values, or
            // the input file by name, such as "gone.bin: ".
            bool namesManifest = message.find("manifest.json: ") != std::string::npos;
            bool namesInput = message.find(".bin: ") != std::string::npos ||
                              message.find(".swf: ") != std::string::npos ||
                              message.find(".exe: ") != std::string::npos;
            EXPECT_TRUE(namesManifest || namesInput) << message;
        }
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
        EXPECT_EQ(Read(dir_ / "old.exe"), "old");
    }
}

TEST_F(PackTest, FailureWhileWritingTheSessionLeavesNothingBehind) {
    // The 300-character name must pass LoadManifest, which stands outside the EXPECT_THROW lines,
    // and be refused only in BuildProjector. That puts the failure past the parsing stage.
    Write("manifest.json", R"({"engine": "engine.exe", "movie": "movie.swf",
                              "items": [{"path": "skin.bsc", "tag": "x", "name": ")" +
                               std::string(300, 'n') + R"("}]})");
    Write("old.exe", "old");
    PackRequest request = LoadManifest(dir_ / "manifest.json", dir_);
    EXPECT_THROW(BuildProjector(request, dir_ / "old.exe"), PackError);
    EXPECT_THROW(BuildProjector(request, dir_ / "out.exe"), PackError);
    EXPECT_EQ(Read(dir_ / "old.exe"), "old");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(PackTest, CommandLineErrorExitsNonZeroWithoutOutput) {
    Write("manifest.json", R"({"engine": "engine.exe", "movie": "movie.swf", "settings": {"Bogus": 1}})");
    PackRun run =
        RunPack("build '" + (dir_ / "manifest.json").string() + "' -o '" + (dir_ / "out.exe").string() + "'",
                dir_ / "errors.txt");
    EXPECT_EQ(run.exitCode, 1);
    std::string errors = Read(dir_ / "errors.txt");
    EXPECT_NE(errors.find("manifest.json: settings: Bogus: unknown field"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir_ / "out.exe"));
    // Exit code 2 marks a command line that cannot be used, here build without arguments and an
    // unknown command; 1 marks a usable command whose work failed.
    EXPECT_EQ(RunPack("build", dir_ / "errors.txt").exitCode, 2);
    EXPECT_EQ(RunPack("frobnicate", dir_ / "errors.txt").exitCode, 2);
}

// Cuts the item's stored bytes out of the built file and inflates them if needed. dataOffset
// counts from the start of the whole file, engine included, so no session start has to be added.
std::vector<std::uint8_t> ItemData(const fs::path& file, const ListedItem& item) {
    std::string all;
    {
        std::ifstream in(file, std::ios::binary);
        all.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::uint8_t> stored(all.begin() + static_cast<std::ptrdiff_t>(item.dataOffset),
                                     all.begin() +
                                         static_cast<std::ptrdiff_t>(item.dataOffset + item.storedSize));
    if (!item.compressed) return stored;
    std::vector<std::uint8_t> data(item.size);
    // On entry length is the room in the buffer, on return the bytes written. Data longer than
    // item.size makes uncompress fail, but shorter data still gives Z_OK, so the length is checked
    // as well.
    uLongf length = item.size;
    EXPECT_EQ(uncompress(data.data(), &length, stored.data(), stored.size()), Z_OK);
    EXPECT_EQ(length, item.size);
    return data;
}

TEST_F(PackTest, BuildThenInspectRoundTrip) {
    Write("manifest.json", R"({
        "engine": "engine.exe",
        "movie": "movie.swf",
        "session": "Quorlith",
        "settings": {
            "Title": "Caf\u00e9 \u20ac",
            "Quality": [2, 3],
            "BackgroundColor": 536870911,
            "PlayAtStart": true,
            "MenuItems": {"CloseCaption": "Quit", "StartupSwitch": 1},
            "SetupFonts": [{}, {}, {"Name": "Tahoma", "Size": 9}],
            "SetupFonts[9].Style": 1,
            "JoystickKeys[3]": [37, 38, 39, 40]
        },
        "password": "  secret ",
        "items": [
            {"path": "skin.bsc", "tag": "Frame scheme"},
            {"path": "tiny.txt", "tag": "In memory", "name": "data.txt", "directory": "sub\\"}
        ]
    })");
    fs::path out = dir_ / "out.exe";
    PackRun build = RunPack("build '" + (dir_ / "manifest.json").string() + "' -o '" + out.string() + "'",
                            dir_ / "errors.txt");
    ASSERT_EQ(build.exitCode, 0) << Read(dir_ / "errors.txt");
    EXPECT_EQ(Leftovers(), std::vector<std::string>({"errors.txt", "out.exe"}));
    EXPECT_EQ(Read(out).substr(0, 21), Read(dir_ / "engine.exe"));

    FileStream file(out, FileStream::Mode::Read);
    std::vector<ListedSession> sessions = ListSessions(file, out.string());
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].name, "Quorlith");
    ASSERT_EQ(sessions[0].items.size(), 4u);
    const ListedItem& movie = sessions[0].items[0];
    EXPECT_EQ(movie.tag, "Main Flash Movie");
    EXPECT_EQ(movie.fileName, "movie.swf");
    EXPECT_EQ(movie.directory, "");
    EXPECT_EQ(movie.size, 304u);
    EXPECT_EQ(movie.fileTime, WindowsFileTime(dir_ / "movie.swf"));
    // Two zeros would pass the comparison above, so the time must also be set.
    EXPECT_NE(movie.fileTime, 0u);
    EXPECT_EQ(ItemData(out, movie), ReadWholeFile(dir_ / "movie.swf"));

    const ListedItem& settingsItem = sessions[0].items[1];
    EXPECT_EQ(settingsItem.tag, "Ini information");
    EXPECT_EQ(settingsItem.directory, "");
    // Generated by the builder rather than read from a file, so there is no time to record.
    EXPECT_EQ(settingsItem.fileTime, 0u);
    ASSERT_EQ(settingsItem.size, EngineSettings::kSize);
    EngineSettings settings = EngineSettings::FromBytes(ItemData(out, settingsItem));
    // Text is stored in single bytes as in Windows-1252: U+00E9 becomes E9 and U+20AC becomes 80.
    EXPECT_EQ(settings.Title(), "Caf\xE9 \x80");
    EXPECT_EQ(settings.Quality(0), 2);
    EXPECT_EQ(settings.Quality(1), 3);
    EXPECT_EQ(settings.BackgroundColor(), 0x1FFFFFFFu);
    EXPECT_EQ(settings.PlayAtStart(), 1);
    EXPECT_EQ(settings.MenuItems().CloseCaption(), "Quit");
    EXPECT_EQ(settings.MenuItems().StartupSwitch(), 1);
    EXPECT_EQ(settings.SetupFonts(2).Name(), "Tahoma");
    EXPECT_EQ(settings.SetupFonts(2).Size(), 9);
    EXPECT_EQ(settings.SetupFonts(9).Style(), 1);
    // JoystickKeys[3] holds four keys, which this accessor numbers 44 to 47: 44 is the first
    // value, 37, and 47 the last, 40.
    EXPECT_EQ(settings.JoystickKey(44), 37);
    EXPECT_EQ(settings.JoystickKey(47), 40);
    // The manifest sets only a password, and that alone switches PasswordRequired on. The blanks
    // around "  secret " do not count towards the hash.
    EXPECT_EQ(settings.PasswordRequired(), 1);
    EXPECT_EQ(settings.PasswordCheck(), PasswordHash("secret"));

    EXPECT_EQ(sessions[0].items[2].fileName, "skin.bsc");
    EXPECT_EQ(sessions[0].items[2].tag, "Frame scheme");
    EXPECT_EQ(sessions[0].items[3].fileName, "data.txt");
    EXPECT_EQ(sessions[0].items[3].directory, "sub\\");
    EXPECT_EQ(ItemData(out, sessions[0].items[3]), ReadWholeFile(dir_ / "tiny.txt"));

    PackRun inspect = RunPack("inspect '" + out.string() + "'", dir_ / "errors.txt");
    ASSERT_EQ(inspect.exitCode, 0) << Read(dir_ / "errors.txt");
    std::vector<std::string> lines = Lines(inspect.out);
    ASSERT_EQ(lines.size(), 5u) << inspect.out;
    EXPECT_EQ(Split(lines[0])[0], "session");
    EXPECT_EQ(Split(lines[0])[1], "Quorlith");
    std::vector<std::string> movieLine = Split(lines[1]);
    ASSERT_EQ(movieLine.size(), 8u);
    EXPECT_EQ(movieLine[0], "item");
    EXPECT_EQ(movieLine[1], "movie.swf");
    EXPECT_EQ(movieLine[2], "");
    EXPECT_EQ(movieLine[3], "Main Flash Movie");
    EXPECT_EQ(movieLine[4], "304");
    EXPECT_EQ(movieLine[5], std::to_string(movie.storedSize));
    EXPECT_EQ(movieLine[6], std::to_string(movie.fileTime));
    // Whether the movie was compressed is not fixed here; the column only has to agree with the
    // listing read above.
    EXPECT_EQ(movieLine[7], movie.compressed ? "zlib" : "raw");
    EXPECT_EQ(Split(lines[2])[3], "Ini information");
    EXPECT_EQ(Split(lines[2])[4], "50272");
    EXPECT_EQ(Split(lines[4])[7], "raw"); // three bytes are stored as they are
}

TEST_F(PackTest, EngineDefaultsToTheOneBesideTheBuilderThenTheWindowsTree) {
    const std::string manifest = R"({"movie": "movie.swf"})";
    fs::path builderDir = dir_ / "tree" / "native" / "bin";
    fs::create_directories(builderDir);
    // No engine exists in either place yet; engine.exe in dir_ does not count, as it has another
    // name.
    EXPECT_THROW(ParseManifest(manifest, "m.json", dir_, builderDir), PackError);
    Write("tree/win/bin/vantrope.exe", "win engine");
    // equivalent compares the files rather than the path text, so a path through .. matches too.
    EXPECT_TRUE(fs::equivalent(ParseManifest(manifest, "m.json", dir_, builderDir).engine,
                               dir_ / "tree/win/bin/vantrope.exe"));
    // Both engines exist now, and the one beside the builder wins.
    Write("tree/native/bin/vantrope.exe", "beside");
    EXPECT_TRUE(fs::equivalent(ParseManifest(manifest, "m.json", dir_, builderDir).engine,
                               builderDir / "vantrope.exe"));
}

TEST_F(PackTest, FieldsListsTheRecordLayoutNameFirstOffsetSecond) {
    PackRun run = RunPack("fields", dir_ / "errors.txt");
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> lines = Lines(run.out);
    auto fields = EngineSettingsFields();
    ASSERT_EQ(lines.size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::vector<std::string> parts = Split(lines[i]);
        ASSERT_EQ(parts.size(), 4u) << lines[i];
        EXPECT_EQ(parts[0], fields[i].name);
        EXPECT_EQ(parts[1], std::to_string(fields[i].offset));
        EXPECT_EQ(parts[2], FieldTypeName(fields[i].type));
        EXPECT_EQ(parts[3], std::to_string(fields[i].size));
    }
    // The loop above takes its expectations from the field table itself, so a shifted layout could
    // pass it. These lines fix some offsets by hand: JoystickKeys[3] covers bytes 50266 to 50269
    // of the 50272.
    const std::vector<std::string> known = {"Title\t20\ttext\t1024",
                                            "PasswordCheck\t6840\tu32\t4",
                                            "MenuSwitches[3]\t4608\ti32\t4",
                                            "SetupFonts[9].Style\t46068\tu8\t1",
                                            "MenuItems.StartupSwitch\t34560\ti32\t4",
                                            "JoystickKeys[3]\t50266\tbytes\t4"};
    for (const std::string& line : known)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST_F(PackTest, HashAgreesWithTheEngine) {
    for (const std::string& text : {std::string("secret"), std::string("CanCel"), std::string("p4ss w0rd")}) {
        PackRun run = RunPack("hash '" + text + "'", dir_ / "errors.txt");
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, std::to_string(PasswordHash(text)) + "\n") << text;
    }
    // The argument is UTF-8, C3 A9 for one letter, while the hash is taken over the single byte
    // E9.
    PackRun accented = RunPack("hash '\xC3\xA9t\xC3\xA9'", dir_ / "errors.txt");
    EXPECT_EQ(accented.out, std::to_string(PasswordHash("\xE9t\xE9")) + "\n");
}

} // namespace
} // namespace vt
