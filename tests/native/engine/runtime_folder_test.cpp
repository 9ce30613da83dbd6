#include "engine/runtime_folder.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace vt {
namespace {

// Folders and mutexes of an imaginary machine, shared by the copies that start on it.
struct Machine {
    std::set<std::string> folders;
    std::set<std::string> busyFolders; // hold a file another program keeps open
    std::set<std::string> undeletable; // deletion fails although no file is in use
    std::set<std::string> failCreate;  // creation fails (no such drive, access denied)
    std::set<std::string> notPlain;    // a file, a link or a junction stands where a folder would
    std::set<std::string> mutexes;
    std::vector<std::string> deleted;
};

class FakeSystem : public RuntimeFolderSystem {
public:
    explicit FakeSystem(Machine& machine) : m_(machine) {}

    CreateResult CreateFolder(const std::string& path) override {
        if (m_.failCreate.contains(path)) return CreateResult::Failed;
        return m_.folders.insert(path).second ? CreateResult::Created : CreateResult::AlreadyExists;
    }
    bool IsPlainFolder(const std::string& path) override { return !m_.notPlain.contains(path); }
    bool ClaimMutex(const std::string& name) override { return m_.mutexes.insert(name).second; }
    void ReleaseMutex(const std::string& name) override { m_.mutexes.erase(name); }
    bool AllFilesFree(const std::string& path) override { return !m_.busyFolders.contains(path); }
    bool DeleteFolder(const std::string& path) override {
        if (m_.undeletable.contains(path)) return false;
        m_.deleted.push_back(path);
        m_.folders.erase(path);
        return true;
    }

private:
    Machine& m_;
};

TEST(RuntimeFolderNames, FolderMarkerAndMutex) {
    EXPECT_EQ(RuntimeFolderPath("C:\\Temp\\", 0), "C:\\Temp\\Wdx_Rt");
    EXPECT_EQ(RuntimeFolderPath("C:\\Temp", 3), "C:\\Temp\\Wdx_Rt3");
    EXPECT_EQ(RuntimeMarkerName(0), "_WDX_RT");
    EXPECT_EQ(RuntimeMarkerName(1), "_WDX_RT1");
    EXPECT_EQ(RuntimeMutexName("C:\\Temp\\Wdx_Rt1"), "C:/Temp/Wdx_Rt1");
}

TEST(CreateRuntimeFolder, FirstCopyTakesWdxRtAndHoldsItsMutex) {
    Machine machine;
    FakeSystem system(machine);
    RuntimeFolder folder = CreateRuntimeFolder(system, "C:\\Temp\\");
    EXPECT_EQ(folder.path, "C:\\Temp\\Wdx_Rt");
    EXPECT_EQ(folder.Dir(), "C:\\Temp\\Wdx_Rt\\");
    EXPECT_EQ(folder.MarkerName(), "_WDX_RT");
    EXPECT_EQ(machine.mutexes, std::set<std::string>{"C:/Temp/Wdx_Rt"});
}

TEST(CreateRuntimeFolder, SecondCopyUsesTheNextNumberWhileTheFirstRuns) {
    Machine machine;
    FakeSystem first(machine);
    FakeSystem second(machine);
    CreateRuntimeFolder(first, "C:\\Temp\\");
    RuntimeFolder folder = CreateRuntimeFolder(second, "C:\\Temp\\");
    EXPECT_EQ(folder.path, "C:\\Temp\\Wdx_Rt1");
    EXPECT_EQ(folder.MarkerName(), "_WDX_RT1");
    EXPECT_TRUE(machine.deleted.empty()); // the first copy's folder is never touched
}

TEST(CreateRuntimeFolder, AStaleFolderIsDeletedAndMadeAgain) {
    Machine machine;
    machine.folders = {"C:\\Temp\\Wdx_Rt"};
    FakeSystem system(machine);
    RuntimeFolder folder = CreateRuntimeFolder(system, "C:\\Temp\\");
    EXPECT_EQ(folder.number, 0);
    EXPECT_EQ(machine.deleted, std::vector<std::string>{"C:\\Temp\\Wdx_Rt"});
    EXPECT_TRUE(machine.folders.contains("C:\\Temp\\Wdx_Rt"));
}

TEST(CreateRuntimeFolder, AStaleFolderWithABusyFileIsLeftAloneAndItsMutexReleased) {
    Machine machine;
    machine.folders = {"C:\\Temp\\Wdx_Rt"};
    machine.busyFolders = {"C:\\Temp\\Wdx_Rt"};
    FakeSystem system(machine);
    RuntimeFolder folder = CreateRuntimeFolder(system, "C:\\Temp\\");
    EXPECT_EQ(folder.path, "C:\\Temp\\Wdx_Rt1");
    EXPECT_TRUE(machine.deleted.empty());
    EXPECT_EQ(machine.mutexes, std::set<std::string>{"C:/Temp/Wdx_Rt1"});
}

// A link planted in the folder's place leads to somebody else's folder: neither it nor what it leads to
// may be deleted, so the chooser goes on to the next number, letting go of the mutex it claimed.
TEST(CreateRuntimeFolder, WhatIsNoPlainFolderIsSkippedAndNeverDeleted) {
    Machine machine;
    machine.folders = {"C:\\Temp\\Wdx_Rt", "C:\\Temp\\Wdx_Rt1"};
    machine.notPlain = {"C:\\Temp\\Wdx_Rt", "C:\\Temp\\Wdx_Rt1"};
    FakeSystem system(machine);
    RuntimeFolder folder = CreateRuntimeFolder(system, "C:\\Temp\\");
    EXPECT_EQ(folder.number, 2);
    EXPECT_TRUE(machine.deleted.empty());
    EXPECT_EQ(machine.mutexes, std::set<std::string>{"C:/Temp/Wdx_Rt2"});
}

TEST(CreateRuntimeFolder, AFolderThatWillNotGoIsSkipped) {
    Machine machine;
    machine.folders = {"C:\\Temp\\Wdx_Rt", "C:\\Temp\\Wdx_Rt1"};
    machine.undeletable = {"C:\\Temp\\Wdx_Rt"};
    FakeSystem system(machine);
    EXPECT_EQ(CreateRuntimeFolder(system, "C:\\Temp\\").number, 1);
}

TEST(CreateRuntimeFolder, OtherCreationFailuresAreAnError) {
    Machine machine;
    machine.failCreate = {"Q:\\Temp\\Wdx_Rt"};
    FakeSystem system(machine);
    try {
        CreateRuntimeFolder(system, "Q:\\Temp\\");
        FAIL() << "no error";
    } catch (const RuntimeFolderError& e) {
        EXPECT_EQ(std::string(e.what()), "Can't create dir Q:\\Temp\\Wdx_Rt");
    }
    EXPECT_TRUE(machine.mutexes.empty());
}

// A system whose folder deletion claims success but leaves the folder: the chooser must move on.
class StubbornSystem : public FakeSystem {
public:
    using FakeSystem::FakeSystem;
    bool DeleteFolder(const std::string&) override { return true; }
};

TEST(CreateRuntimeFolder, ADeletionThatLeavesTheFolderDoesNotLoop) {
    Machine machine;
    machine.folders = {"C:\\Temp\\Wdx_Rt"};
    StubbornSystem system(machine);
    EXPECT_EQ(CreateRuntimeFolder(system, "C:\\Temp\\").number, 1);
}

} // namespace
} // namespace vt
