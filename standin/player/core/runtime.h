#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

// BGRA pixels (0xAARRGGBB as 32-bit values). pixels points at the top row; stride is the distance
// in pixels from one row to the one below it, negative for bottom-up bitmaps.
struct Surface {
    std::uint32_t* pixels;
    int width;
    int height;
    int stride;
};

enum class ScaleMode { ShowAll, NoScale };

struct RenderOptions {
    PixelRect bounds;                        // where the stage goes on the surface
    ScaleMode scale = ScaleMode::ShowAll;    // NoScale: 1 twip = 1/20 px, stage centred in bounds
    bool transparent = false;                // no background
    std::optional<std::uint32_t> background; // 0x00RRGGBB overriding the movie's own
    // Zoomed view of the stage; none = whole stage. ShowAll fits it to the bounds; NoScale magnifies
    // by how much smaller than the stage it is, around its centre.
    std::optional<PixelRect> viewTwips;
};

// A system font to draw text in: the name a movie asks for (a font's name, or "_sans", "_serif",
// "_typewriter"), its em height in pixels, bold and italic.
struct FontChoice {
    std::string name;
    double pixels = 12;
    bool bold = false, italic = false;
};

struct FontMetrics {
    double ascent = 0, descent = 0; // pixels above and below the baseline
};

// How much of each pixel one line of text covers (0..255), row by row, its baseline's left end at
// (0, baseline).
struct TextCoverage {
    int width = 0, height = 0;
    int baseline = 0;
    std::vector<std::uint8_t> alpha;
};

// Text in fonts a movie does not carry itself is drawn with the system's fonts through these.
class DeviceFonts {
public:
    virtual ~DeviceFonts() = default;
    virtual FontMetrics Metrics(const FontChoice& font) const = 0;
    virtual double Width(const FontChoice& font, std::u16string_view text) const = 0; // pixels
    // The line's coverage, at most maxWidth pixels of it from its start; false when nothing shows.
    virtual bool Draw(const FontChoice& font, std::u16string_view text, int maxWidth,
                      TextCoverage& out) const = 0;
};

// What the runtime asks of the control around it. Callbacks may call back into the Runtime
// (SetVariable, GetVariable, Play, Stop, GotoFrame, ...); a Load from a callback ends the scripts
// of the movie it replaces.
class RuntimeHost {
public:
    virtual ~RuntimeHost() = default;
    virtual void FsCommand(const std::string& command, const std::string& args) = 0;
    virtual void Trace(const std::string& text) = 0;   // the Trace action
    virtual void Skipped(const std::string& what) = 0; // something unreadable was skipped
    // A GetURL2 with the variables flag: the host opens and reads the file; nullopt when it cannot.
    virtual std::optional<std::string> LoadVariables(const std::string& url) = 0;
    virtual void Probe(const std::string& name, const std::string& arg) = 0; // GetURL "standin:NAME[:ARG]"
    virtual void Invalidate() = 0;                                           // the picture changed
    // Text of movies before version 6 is in the system code page; the host turns it into UTF-8.
    // Without a host of its own the code page is Windows-1252.
    virtual std::string AnsiToUtf8(std::string_view text);
    // The system's fonts; without them text in fonts the movie does not carry is not drawn, and is
    // measured as half an em a character.
    virtual const DeviceFonts* Fonts() const { return nullptr; }
};

// What one movie may make the player do, so that a hostile movie cannot hang or exhaust it.
struct RuntimeLimits {
    std::size_t actionsPerTick = 2000000; // actions; strings cost one more a kilobyte, objects one each
    std::size_t maxObjects = 1000000;     // live script objects
    std::size_t maxDisplayObjects = 20000;
    int maxCallDepth = 256;
    std::size_t maxEdgesPerFrame = 4000000; // edges drawn by one Render
};

// Strings longer than this are cut.
inline constexpr std::size_t kMaxStringBytes = 1u << 20;

class Vm;

// One movie: its timelines, display list, scripts and what the host sees of them.
class Runtime {
public:
    explicit Runtime(RuntimeHost& host, RuntimeLimits limits = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Parses the movie and resets the playhead, the display list and the variables. Unreadable parts
    // are reported through RuntimeHost::Skipped. False when nothing playable was read (no valid header).
    bool Load(std::span<const std::uint8_t> swf);
    bool Loaded() const;

    int Version() const;
    double FrameRate() const; // frames per second as stored (may be 0)
    PixelRect FrameTwips() const;
    std::uint32_t BackgroundRgb() const; // the movie's SetBackgroundColor, white when it has none
    int FrameCount() const;              // frames actually read (at least 1 once loaded)
    int HeaderFrameCount() const;        // the count the header claims
    int CurrentFrame() const;            // 0-based
    bool Quit() const;                   // the movie asked to quit

    // One timer tick: one frame's worth of movie time. The first tick after Load shows frame 0 and
    // runs its actions; later ticks advance every playing timeline one frame (the root: after its
    // last frame back to 0 when Loop, else it stops) and run the scripts and events that are due.
    void Tick();

    void Play();
    void Stop();
    bool Playing() const;
    void Rewind();  // first frame, stopped
    void Forward(); // next frame, stopped
    void Back();    // previous frame, stopped
    void SetLoop(bool on);
    bool Loop() const;

    // Shows that frame (clamped to the movie) and runs its actions; the playing state is kept.
    void GotoFrame(int frame);
    // Runs the actions of the labelled frame of the root timeline now, without moving the playhead.
    // False when the target is not the root timeline or no frame has that label.
    bool CallLabel(const std::string& target, const std::string& label);

    void SetVariable(const std::string& name, const std::string& value);
    std::string GetVariable(const std::string& name) const; // "" when unset

    // Input, in stage twips for the pointer: buttons and clips that act like buttons answer it.
    void MouseMove(double x, double y);
    void MouseButton(bool down);
    void Key(bool down, int keyCode, int charCode);
    bool HandCursor() const; // the pointer is over something that shows the hand
    // The stage point (twips) under a pixel of a surface drawn with these options.
    void StagePoint(const RenderOptions& options, double px, double py, double& x, double& y) const;

    void Render(Surface& surface, const RenderOptions& options) const;

private:
    RuntimeHost& host_;
    RuntimeLimits limits_;
    // Shared so that a script still running keeps its machine alive if a callback loads another movie.
    std::shared_ptr<Vm> vm_;
};

} // namespace standin
