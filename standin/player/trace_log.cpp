#include "standin/player/trace_log.h"

#include "standin/player/player_settings.h"

#include <mutex>
#include <windows.h>

namespace standin {

namespace {

// The open trace file, kept open between lines: opening it per line costs more than the events it
// records. Writes go straight to the system, so every line is in the file once written. The file is
// opened through a looked-up CreateFileW so the trace never goes through imports a host redirects, and
// with delete sharing so a reader may remove it while the player still runs.
class TraceWriter {
public:
    TraceWriter() = default;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    ~TraceWriter() { Close(); }

    void Write(const std::wstring& path, const std::string& line) {
        std::lock_guard lock(mutex_);
        if (path != path_) {
            Close();
            path_ = path;
            file_ = Open(path);
        }
        if (file_ == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }

private:
    using CreateFileFunction = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                               HANDLE);

    static HANDLE Open(const std::wstring& path) {
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        auto create = kernel ? reinterpret_cast<CreateFileFunction>(
                                   reinterpret_cast<void*>(GetProcAddress(kernel, "CreateFileW")))
                             : nullptr;
        if (!create) return INVALID_HANDLE_VALUE;
        return create(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    void Close() {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        path_.clear();
    }

    std::mutex mutex_;
    std::wstring path_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

TraceWriter g_writer;

} // namespace

void TraceLine(std::initializer_list<std::string_view> fields) {
    const std::wstring path = TracePathSetting();
    if (path.empty()) return;
    std::string line;
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) line.push_back('\t');
        first = false;
        for (char c : field) line.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
    }
    line.push_back('\n');
    g_writer.Write(path, line);
}

} // namespace standin
