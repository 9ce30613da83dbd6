#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// The device that plays the session's audio file (the Win32 side drives it through MCI).
class MediaPlayer {
public:
    enum class Mode { Closed, NotReady, Stopped, Playing, Paused, Other };

    virtual ~MediaPlayer() = default;
    // The file the open device plays; empty while no device is open.
    virtual std::u16string FileName() const = 0;
    // Closes what is open, then opens the file with the device type its name implies. False on error.
    virtual bool Open(std::u16string_view file) = 0;
    // Starts playing from the current position and returns at once; the end of the play is reported
    // later (AudioPlayback::OnPlayFinished). False on error.
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual bool Rewind() = 0; // position 0
    virtual void Close() = 0;
    virtual Mode CurrentMode() = 0;
};

// The playback of the session's audio file: how often it plays and when it starts again. Errors of the
// device are ignored; the window stays usable without sound.
class AudioPlayback {
public:
    explicit AudioPlayback(MediaPlayer& player) : player_(player) {}

    // Starts the audio file. A device that has the file open plays again from where it stands;
    // otherwise the remaining plays become audioOption (0: without end) and, when the file exists,
    // it is opened and played.
    void Start(std::u16string_view audioFile, bool fileExists, std::int32_t audioOption);

    // A play came to its end: whether to post the loop step (only while the file loops and the audio
    // is not muted).
    static bool WantsLoopStep(std::int32_t loopAudioFile, std::int32_t audioMute) {
        return loopAudioFile == 1 && audioMute != 1;
    }
    // The loop step: a stopped device goes back to the start and plays again while plays remain, or
    // is closed after the last one; a device in any other state is stopped.
    void LoopStep();

    void Stop();
    void StopIfPlaying();
    void Close();

    std::int32_t RemainingPlays() const { return remainingPlays_; }

private:
    MediaPlayer& player_;
    std::int32_t remainingPlays_ = 0;
};

// The remaining plays of an AudioOption: 0 plays without end.
constexpr std::int32_t PlayCountFor(std::int32_t audioOption) {
    return audioOption == 0 ? INT32_MAX : audioOption;
}

} // namespace vt
