#pragma once

#include <filesystem>
#include <memory>

namespace vt::e2e {

// A symbolic link to a folder, for tests of what the engine does with a link planted where it expects
// a folder of its own. Going away, it removes the link itself, never what it leads to; it should go
// before its target and before the folder holding it, whose removal would walk through it.
class FolderLink {
public:
    // Makes link lead to the folder target; empty when this system makes no links. Where the system
    // makes none itself (Wine answers CreateSymbolicLinkW without making one), a link of the file system
    // underneath is made, which Wine shows as a reparse point.
    static std::unique_ptr<FolderLink> Make(const std::filesystem::path& link,
                                            const std::filesystem::path& target);

    ~FolderLink();
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;

    const std::filesystem::path& Path() const { return link_; }

private:
    explicit FolderLink(std::filesystem::path link) : link_(std::move(link)) {}

    std::filesystem::path link_;
};

// Whether the path names a reparse point (a link or junction) itself, without following it.
bool IsReparsePoint(const std::filesystem::path& path);

} // namespace vt::e2e
