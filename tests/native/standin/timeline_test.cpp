/*
 * Plays small movies built in memory and checks which frame scripts run, and in what order. Each
 * frame of CountingMovie traces "f" and its index, so the host's trace list is a log of the
 * scripts that ran. A Fixture joins a fresh runtime to a recording host. Tests load a movie, move
 * the playhead by ticks or direct calls, then compare the log, the frame index and the playing
 * state. Loading alone runs no script; the first tick runs frame 0.
 */
#include "recording_host.h"

#include <gtest/gtest.h>

namespace {

using vt::swf::ActionWriter;
using vt::swf::MovieWriter;

// Frames that trace their own number; frame 2 is labelled "two".
std::vector<std::uint8_t> CountingMovie(int frames,
                                        const std::function<void(int, ActionWriter&)>& extra = {}) {
    MovieWriter w(8, 2000, 2000, 12);
    for (int f = 0; f < frames; ++f) {
        // Frames count from 0, so only movies of three or more frames have this label.
        if (f == 2) w.FrameLabel("two");
        ActionWriter a;
        a.TraceString("f" + std::to_string(f));
        // The extra actions follow the trace in the same script, so a frame logs itself before it
        // stops or jumps.
        if (extra) extra(f, a);
        w.DoAction(a).ShowFrame();
    }
    return w.Finish();
}

struct Fixture {
    // Declared before the runtime, which is built from it; members are destroyed in reverse order,
    // so the host outlives the runtime.
    RecordingHost host;
    standin::Runtime runtime{host};
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick();
    }
};

TEST(Timeline, FirstTickShowsFrameZeroThenEachTickAdvancesAndLoops) {
    Fixture t;
    ASSERT_TRUE(t.runtime.Load(CountingMovie(3)));
    EXPECT_EQ(t.runtime.FrameCount(), 3);
    EXPECT_TRUE(t.host.traces.empty());
    t.Ticks(5);
    EXPECT_EQ(t.host.traces, (std::vector<std::string>{"f0", "f1", "f2", "f0", "f1"}));
    EXPECT_EQ(t.runtime.CurrentFrame(), 1);
    EXPECT_TRUE(t.runtime.Playing());
}

TEST(Timeline, WithoutLoopPlaybackStopsOnTheLastFrame) {
    Fixture t;
    ASSERT_TRUE(t.runtime.Load(CountingMovie(2)));
    // Looping is on unless switched off. Ticks 3 and 4 then leave the playhead on index 1 and
    // trace nothing.
    t.runtime.SetLoop(false);
    t.Ticks(4);
    EXPECT_EQ(t.host.traces, (std::vector<std::string>{"f0", "f1"}));
    EXPECT_FALSE(t.runtime.Playing());
    EXPECT_EQ(t.runtime.CurrentFrame(), 1);
}

TEST(Timeline, OneFrameMovieRunsItsScriptOnce) {
    Fixture t;
    ASSERT_TRUE(t.runtime.Load(CountingMovie(1)));
    t.Ticks(3);
    // Looping back to the only frame does not count as entering it, so ticks 2 and 3 add no trace.
    EXPECT_EQ(t.host.traces, std::vector<std::string>{"f0"});
}

TEST(Timeline, HostControlsStopPlayAndMove) {
    Fixture t;
    ASSERT_TRUE(t.runtime.Load(CountingMovie(4)));
    t.runtime.Tick();
    t.runtime.Stop();
    t.Ticks(2);
    EXPECT_EQ(t.runtime.CurrentFrame(), 0);
    t.runtime.Play();
    t.runtime.Tick();
    EXPECT_EQ(t.runtime.CurrentFrame(), 1);
    // Forward, Back and Rewind stop playback, while GotoFrame keeps the playing state. Their
    // target's script runs at once, without a tick.
    t.runtime.Forward();
    EXPECT_EQ(t.runtime.CurrentFrame(), 2);
    EXPECT_FALSE(t.runtime.Playing());
    t.runtime.Back();
    EXPECT_EQ(t.runtime.CurrentFrame(), 1);
    t.runtime.Play();
    t.runtime.GotoFrame(3);
    EXPECT_TRUE(t.runtime.Playing());
    // A target past the end is cut to the last frame, index 3. The playhead is already there, so
    // the log has only one "f3".
    t.runtime.GotoFrame(99);
    EXPECT_EQ(t.runtime.CurrentFrame(), 3);
    t.runtime.Rewind();
    EXPECT_EQ(t.runtime.CurrentFrame(), 0);
    EXPECT_FALSE(t.runtime.Playing());
    EXPECT_EQ(t.host.traces, (std::vector<std::string>{"f0", "f1", "f2", "f1", "f3", "f0"}));
}

TEST(Timeline, FrameScriptsMoveThePlayhead) {
    Fixture t;
    // Frame 0 stops; frame 1 jumps to the label; frame 2 goes to frame 0 and plays on.
    ASSERT_TRUE(t.runtime.Load(CountingMovie(4, [](int f, ActionWriter& a) {
        if (f == 0) a.Stop();
        if (f == 1) a.GotoLabel("two");
        if (f == 2) a.GotoFrame(3).Play();
    })));
    t.Ticks(2);
    EXPECT_EQ(t.host.traces, std::vector<std::string>{"f0"});
    t.runtime.Play();
    // A single tick runs three scripts here: frame 1 jumps to the label on frame 2, which goes to
    // frame 3 and plays.
    t.runtime.Tick();
    EXPECT_EQ(t.host.traces, (std::vector<std::string>{"f0", "f1", "f2", "f3"}));
    EXPECT_EQ(t.runtime.CurrentFrame(), 3);
    EXPECT_TRUE(t.runtime.Playing());
}

TEST(Timeline, NextAndPreviousFrameStop) {
    Fixture t;
    ASSERT_TRUE(t.runtime.Load(CountingMovie(3, [](int f, ActionWriter& a) {
        if (f == 0) a.NextFrame();
        if (f == 1) a.PreviousFrame();
    })));
    t.runtime.Tick();
    // f0 goes to f1, whose script goes back to f0, whose script goes to f1 again ... each time
    // the frame changes, so the scripts run until the per-tick budget stops them.
    EXPECT_FALSE(t.runtime.Playing());
    // Only a lower bound is checked, so the size of the budget can change without touching this
    // test.
    EXPECT_GE(t.host.traces.size(), 3u);
    EXPECT_FALSE(t.host.skipped.empty());
}

TEST(Timeline, CallLabelRunsTheFrameScriptWithoutMoving) {
    Fixture t;
    ASSERT_TRUE(t.runtime.Load(CountingMovie(3)));
    t.runtime.Tick();
    // Both "/" and "_root" name the main timeline, and labels match whatever their case. An
    // unknown label or target gives false.
    EXPECT_TRUE(t.runtime.CallLabel("/", "two"));
    EXPECT_TRUE(t.runtime.CallLabel("_root", "TWO"));
    EXPECT_FALSE(t.runtime.CallLabel("/", "three"));
    EXPECT_FALSE(t.runtime.CallLabel("/clip", "two"));
    EXPECT_EQ(t.runtime.CurrentFrame(), 0);
    EXPECT_EQ(t.host.traces, (std::vector<std::string>{"f0", "f2", "f2"}));
}

TEST(Timeline, LoadResetsEverything) {
    Fixture t;
    ASSERT_TRUE(t.runtime.Load(CountingMovie(3)));
    t.runtime.SetVariable("v", "1");
    t.Ticks(2);
    t.runtime.Stop();
    ASSERT_TRUE(t.runtime.Load(CountingMovie(2)));
    EXPECT_EQ(t.runtime.GetVariable("v"), "");
    EXPECT_EQ(t.runtime.CurrentFrame(), 0);
    EXPECT_TRUE(t.runtime.Playing());
    // Drops what the first movie traced, so the log shows only the tick after the reload.
    t.host.traces.clear();
    t.runtime.Tick();
    EXPECT_EQ(t.host.traces, std::vector<std::string>{"f0"});
}

TEST(Timeline, ReloadFromACallbackDoesNotBreakTheRunningScript) {
    Fixture t;
    const auto second = CountingMovie(1);
    t.host.onFsCommand = [&](const std::string&, const std::string&) { t.runtime.Load(second); };
    ActionWriter a;
    a.FsCommand("reload", "").TraceString("still here");
    ASSERT_TRUE(t.runtime.Load(ScriptMovie(a)));
    t.runtime.Tick();
    t.runtime.Tick();
    // The script that caused the reload still runs to its end, so its trace comes first. The next
    // tick starts the new movie at frame 0.
    EXPECT_EQ(t.host.traces, (std::vector<std::string>{"still here", "f0"}));
}

TEST(Timeline, HeaderValuesAreReported) {
    Fixture t;
    MovieWriter w(9, 11000, 8000, 0);
    // The header claims 40 frames but only one is written, so the claimed count and the real count
    // can be told apart.
    w.SetFrameRect(-200, 11000, 100, 8000).SetFrameCount(40).SetBackgroundColor(0x12, 0x34, 0x56).ShowFrame();
    ASSERT_TRUE(t.runtime.Load(w.Finish(true)));
    EXPECT_EQ(t.runtime.Version(), 9);
    EXPECT_EQ(t.runtime.FrameRate(), 0);
    EXPECT_EQ(t.runtime.FrameTwips().left, -200);
    EXPECT_EQ(t.runtime.FrameTwips().top, 100);
    EXPECT_EQ(t.runtime.HeaderFrameCount(), 40);
    EXPECT_EQ(t.runtime.FrameCount(), 1);
    EXPECT_EQ(t.runtime.BackgroundRgb(), 0x123456u);
}

TEST(Timeline, FramePropertiesReadAsVariables) {
    Fixture t;
    ASSERT_TRUE(t.runtime.Load(CountingMovie(3, [](int, ActionWriter& a) {
        // The script joins the two properties with a slash. The current frame counts from 1 here,
        // so index 0 of three frames gives "1/3".
        a.PushString("_currentframe").GetVariable().PushString("/").StringAdd();
        a.PushString("_root._totalframes").GetVariable().StringAdd().Trace();
    })));
    t.Ticks(2);
    EXPECT_EQ(t.host.traces, (std::vector<std::string>{"f0", "1/3", "f1", "2/3"}));
    EXPECT_EQ(t.runtime.GetVariable("_currentframe"), "2");
    t.runtime.SetVariable("_totalframes", "mine"); // read-only
    EXPECT_EQ(t.runtime.GetVariable("_totalframes"), "3");
}

} // namespace
