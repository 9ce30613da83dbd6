#include "window/tray/audio_playback.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

std::string Narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

// A device that writes down what it is asked and ends each play when the test says so.
class RecordingPlayer : public MediaPlayer {
public:
    std::u16string FileName() const override { return file_; }
    bool Open(std::u16string_view file) override {
        Log("open " + Narrow(file));
        if (failOpen) return false;
        file_ = file;
        mode_ = Mode::Stopped;
        return true;
    }
    bool Play() override {
        Log("play");
        if (file_.empty()) return false;
        mode_ = Mode::Playing;
        ++plays;
        return true;
    }
    bool Stop() override {
        Log("stop");
        if (!file_.empty()) mode_ = Mode::Stopped;
        return !file_.empty();
    }
    bool Rewind() override {
        Log("rewind");
        return !file_.empty();
    }
    void Close() override {
        Log("close");
        file_.clear();
        mode_ = Mode::Closed;
    }
    Mode CurrentMode() override { return mode_; }

    // The play reaches the end of the file.
    void EndPlay() { mode_ = Mode::Stopped; }

    void Log(const std::string& line) { log += (log.empty() ? "" : ";") + line; }
    std::string log;
    bool failOpen = false;
    int plays = 0;

private:
    std::u16string file_;
    Mode mode_ = Mode::Closed;
};

// Plays to the end of each play, running the loop step while the settings ask for it; gives the
// number of plays the file got.
int PlayThrough(std::int32_t loopAudioFile, std::int32_t audioOption, int limit = 50) {
    RecordingPlayer player;
    AudioPlayback playback(player);
    playback.Start(u"C:\\run\\music.mid", true, audioOption);
    for (int i = 0; i < limit && player.CurrentMode() == MediaPlayer::Mode::Playing; ++i) {
        player.EndPlay();
        if (AudioPlayback::WantsLoopStep(loopAudioFile, 0)) playback.LoopStep();
    }
    return player.plays;
}

TEST(AudioPlayback, PlaysAsOftenAsTheSettingsSay) {
    const struct {
        std::int32_t loop, option;
        int plays;
    } cases[] = {
        {1, 3, 3}, {1, 1, 1}, {1, 2, 2}, {0, 3, 1}, {0, 0, 1}, {2, 5, 1}, {1, -4, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayThrough(c.loop, c.option), c.plays) << c.loop << "," << c.option;
    // Without end: still playing after many rounds.
    EXPECT_EQ(PlayThrough(1, 0, 40), 41);
}

TEST(AudioPlayback, ThreePlaysThenTheDeviceCloses) {
    RecordingPlayer player;
    AudioPlayback playback(player);
    playback.Start(u"a.wav", true, 3);
    for (int i = 0; i < 3; ++i) {
        player.EndPlay();
        playback.LoopStep();
    }
    EXPECT_EQ(player.log, "open a.wav;play;rewind;play;rewind;play;rewind;close");
    EXPECT_EQ(player.CurrentMode(), MediaPlayer::Mode::Closed);
}

TEST(AudioPlayback, StartingAgainPlaysOnOrOpensAfresh) {
    RecordingPlayer player;
    AudioPlayback playback(player);
    playback.Start(u"a.wav", false, 3);
    EXPECT_EQ(player.log, "");
    EXPECT_EQ(playback.RemainingPlays(), 3);

    playback.Start(u"a.wav", true, 3);
    playback.Stop();
    player.log.clear();
    // The device has the file: it plays again from where it stands, and the count is kept.
    playback.Start(u"a.wav", true, 7);
    EXPECT_EQ(player.log, "play");
    EXPECT_EQ(playback.RemainingPlays(), 3);

    // Once closed it opens the file afresh with a new count.
    playback.Close();
    player.log.clear();
    playback.Start(u"a.wav", true, 2);
    EXPECT_EQ(player.log, "open a.wav;play");
    EXPECT_EQ(playback.RemainingPlays(), 2);

    // A device that will not open is left alone.
    playback.Close();
    player.failOpen = true;
    player.log.clear();
    playback.Start(u"a.wav", true, 2);
    EXPECT_EQ(player.log, "open a.wav");
    EXPECT_EQ(player.plays, 3);
}

TEST(AudioPlayback, TheLoopStepStopsADeviceThatIsNotStopped) {
    RecordingPlayer player;
    AudioPlayback playback(player);
    playback.Start(u"a.wav", true, 5);
    player.log.clear();
    playback.LoopStep(); // still playing
    EXPECT_EQ(player.log, "stop");
    EXPECT_EQ(playback.RemainingPlays(), 5);
    player.log.clear();
    playback.StopIfPlaying();
    EXPECT_EQ(player.log, "");
}

TEST(AudioPlayback, TheLoopStepWaitsForLoopingAndUnmutedAudio) {
    const struct {
        std::int32_t loop, mute;
        bool wanted;
    } cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}, {2, 0, false}, {1, 2, true}};
    for (const auto& c : cases) EXPECT_EQ(AudioPlayback::WantsLoopStep(c.loop, c.mute), c.wanted);
}

} // namespace
} // namespace vt
