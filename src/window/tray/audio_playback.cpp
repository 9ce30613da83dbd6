/*
 * Counts the plays of one audio file and drives the player: Start sets the count, and LoopStep,
 * meant for after a play has ended, uses it up.
 */
#include "window/tray/audio_playback.h"

namespace vt {

void AudioPlayback::Start(std::u16string_view audioFile, bool fileExists, std::int32_t audioOption) {
    if (!audioFile.empty() && player_.FileName() == audioFile) {
        player_.Play();
        return;
    }
    remainingPlays_ = PlayCountFor(audioOption);
    if (audioFile.empty() || !fileExists) return;
    if (player_.Open(audioFile)) player_.Play();
}

void AudioPlayback::LoopStep() {
    if (player_.CurrentMode() != MediaPlayer::Mode::Stopped) {
        player_.Stop();
        return;
    }
    player_.Rewind();
    // The play that just ended is still counted: at 2 one more follows and leaves 1, at 1 the
    // device closes.
    if (remainingPlays_ < 2) {
        player_.Close();
        return;
    }
    --remainingPlays_;
    player_.Play();
}

void AudioPlayback::Stop() {
    player_.Stop();
}

void AudioPlayback::StopIfPlaying() {
    if (player_.CurrentMode() == MediaPlayer::Mode::Playing) player_.Stop();
}

void AudioPlayback::Close() {
    player_.Close();
}

} // namespace vt
