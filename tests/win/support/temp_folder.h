#pragma once

#include <filesystem>
#include <string>

namespace vt::e2e {

// The system's temporary folder of this process (GetTempPathW).
std::filesystem::path SystemTempFolder();

// A fresh, empty folder under the system's temporary folder, removed with all it holds when the
// object goes. The name carries the process id and a counter, so tests running side by side under
// one Wine prefix never share one.
class TempFolder {
public:
    explicit TempFolder(const std::wstring& prefix = L"vt_e2e");
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace vt::e2e
