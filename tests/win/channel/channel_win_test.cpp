/*
 * Sends real window messages to a small window and checks what the receiving code stores and
 * answers. Deliver packs a byte block into a COPYDATASTRUCT, and SendMessageW runs
 * DeliveryWindow::HandleMessage, which passes it to ReceiveCopyData. An answer from there becomes
 * the message result, while no answer counts in defaults, so the tests can tell a refusal from
 * data of another kind. The last two tests check the registered query message and the conversion
 * of a client rectangle to screen coordinates.
 */
#include "commands/channel/channel_win.h"
#include "commands/channel/file_delivery.h"
#include "ui/window.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt {
namespace {

// Answers WM_COPYDATA as the main window does: deliveries into its table, other data to the default.
class DeliveryWindow : public ui::Window {
public:
    // Destroying the window here, while files and defaults still exist and the override still
    // applies, keeps messages sent during destruction from reaching a half-destroyed object.
    ~DeliveryWindow() override { Destroy(); }
    MemoryFileTable files;
    int defaults = 0;

protected:
    bool HandleMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) override {
        if (message != WM_COPYDATA) return false;
        if (const std::optional<LRESULT> answer = ReceiveCopyData(lParam, files)) {
            result = *answer;
        } else {
            ++defaults;
            result = 0;
        }
        return true;
    }
};

LRESULT Deliver(HWND window, ULONG_PTR kind, const std::vector<std::uint8_t>& block) {
    // lpData is not const, hence the cast. SendMessageW returns only after the window has handled
    // the message, so the local struct and the caller's block live long enough.
    COPYDATASTRUCT data{kind, static_cast<DWORD>(block.size()), const_cast<std::uint8_t*>(block.data())};
    return ::SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

class ChannelWinTest : public ::testing::Test {
protected:
    ui::WindowClass windowClass{L"VtChannelTest"};
    DeliveryWindow window;
    void SetUp() override { window.Create(windowClass, L"Channel", WS_POPUP, 0, {200, 150, 300, 200}); }
};

TEST_F(ChannelWinTest, DeliveryIsStoredAndAnsweredOne) {
    EXPECT_EQ(Deliver(window.Handle(), kFileDeliveryData, WriteFileDelivery("vars.txt", "a=1")), 1);
    EXPECT_EQ(window.files.FindMemoryFile("VARS.TXT"), "a=1");
    EXPECT_EQ(Deliver(window.Handle(), kFileDeliveryData, WriteFileDelivery("vars.txt", "a=2")), 1);
    EXPECT_EQ(window.files.FindMemoryFile("vars.txt"), "a=2") << "a second delivery replaces the first";
    EXPECT_EQ(window.files.Count(), 1u);
}

TEST_F(ChannelWinTest, LyingRecordIsRefusedAndStoresNothing) {
    std::vector<std::uint8_t> lying = WriteFileDelivery("vars.txt", "a=1");
    lying[0] = 200; // the name would run far past the block
    EXPECT_EQ(Deliver(window.Handle(), kFileDeliveryData, lying), 0);
    EXPECT_EQ(Deliver(window.Handle(), kFileDeliveryData, {1, 0, 0}), 0);
    EXPECT_EQ(Deliver(window.Handle(), kFileDeliveryData, {}), 0);
    EXPECT_EQ(window.files.Count(), 0u);
    // The default path also answers 0, so only this count shows that the three blocks were refused
    // by ReceiveCopyData itself.
    EXPECT_EQ(window.defaults, 0);
}

TEST_F(ChannelWinTest, OtherDataTakesTheDefaultHandling) {
    // The block is a valid delivery and only the kind differs, so the kind alone must keep it out
    // of the table.
    EXPECT_EQ(Deliver(window.Handle(), 112, WriteFileDelivery("vars.txt", "a=1")), 0);
    EXPECT_EQ(window.defaults, 1);
    EXPECT_EQ(window.files.Count(), 0u);
}

TEST_F(ChannelWinTest, QueryMessageIsTheRegisteredOne) {
    EXPECT_NE(QueryMessageId(), 0u);
    // Windows gives the same id for the same name within a session, so equal ids mean equal names.
    // The check above rules out two failed calls that both gave 0.
    EXPECT_EQ(QueryMessageId(), ::RegisterWindowMessageA("CorvaneSRunnerSvrMessage"));
}

TEST_F(ChannelWinTest, ClientRectangleOnTheScreen) {
    // The client origin in screen coordinates is the expected offset. With an origin of 200,150
    // the rectangle 10,20,90,40 becomes 210,170,290,190.
    POINT origin{0, 0};
    ::ClientToScreen(window.Handle(), &origin);
    EXPECT_EQ(ClientRectOnScreen(window.Handle(), {10, 20, 90, 40}),
              (Rect{origin.x + 10, origin.y + 20, origin.x + 90, origin.y + 40}));
}

} // namespace
} // namespace vt
