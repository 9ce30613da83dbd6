#include "tests/win/engine_render/render_run.h"

#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/window_finder.h"

#include <algorithm>

namespace vt::e2e {

void AddRectangle(swf::MovieWriter& movie, const RECT& r) {
    swf::ShapeWriter shape;
    const int fill = shape.AddSolidFill({0, 0, 255, 255});
    shape.Rectangle(r.left * 20, r.top * 20, (r.right - r.left) * 20, (r.bottom - r.top) * 20, fill);
    movie.DefineShape(1, shape).Place(1, 1);
}

std::vector<std::uint8_t> ShapeMovie(const RECT& shape, int version) {
    swf::MovieWriter movie(version, kStageWidth * 20, kStageHeight * 20, 12);
    movie.SetBackgroundColor(255, 0, 0);
    AddRectangle(movie, shape);
    movie.DoAction(swf::ActionWriter().Stop().FsCommand("done", "")).ShowFrame();
    return movie.Finish();
}

PackRequest RenderRequest(const std::string& title, std::vector<std::uint8_t> movie, int opaquePlayer,
                          int transparentWindow) {
    PackRequest request = FreeRequest(title, std::move(movie));
    request.settings.SetByName("NoWindowFrame", 1);
    request.settings.SetByName("OpaquePlayer", opaquePlayer);
    request.settings.SetByName("TransparentWindow", transparentWindow);
    return request;
}

EngineUnderTest::EngineUnderTest(const PackRequest& request,
                                 std::vector<std::pair<std::wstring, std::wstring>> env)
    : projector_(request) {
    LaunchOptions options = projector_.Options();
    for (auto& variable : env) options.environment.push_back(std::move(variable));
    process_.emplace(Process::Start(options));
    if (auto found =
            WaitForWindow(*process_, {.className = kMainWindowClass, .visibleOnly = true}, kEngineTimeout))
        window_ = found->handle;
}

EngineUnderTest::~EngineUnderTest() {
    if (process_) process_->Kill();
}

std::vector<std::string> EngineUnderTest::Trace() const {
    return ReadLines(projector_.TracePath());
}

bool EngineUnderTest::MovieDone() const {
    return WaitUntil(
        [&] {
            const std::vector<std::string> lines = ReadLines(projector_.TracePath());
            return std::any_of(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.starts_with("fscommand\tdone"); });
        },
        kEngineTimeout);
}

std::optional<DWORD> EngineUnderTest::Close() {
    ::PostMessageW(window_, WM_CLOSE, 0, 0);
    return process_->WaitOrKill(kEngineTimeout);
}

void BringToTop(HWND window, int x, int y) {
    ::SetWindowPos(window, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

} // namespace vt::e2e
