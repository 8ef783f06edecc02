#pragma once
// The display configuration and the app's metadata.
namespace lumeko::config {

// The logical content area in portrait terms; the app runs in landscape, so
// every scene lays out on a stage of 800 by 480 points centred at (400, 240).
inline constexpr int kContentWidth = 480;
inline constexpr int kContentHeight = 800;
inline constexpr int kStageWidth = kContentHeight;
inline constexpr int kStageHeight = kContentWidth;
inline constexpr double kStageCenterX = kStageWidth / 2.0;
inline constexpr double kStageCenterY = kStageHeight / 2.0;

// The stage is stretched to fill the whole screen, with different factors
// along x and y when the screen's aspect differs from 800:480; the aspect
// factors `dxScale` and `dyScale` of `global` undo this for pictures.
inline constexpr const char* kScale = "zoomStretch";
inline constexpr const char* kXAlign = "center";
inline constexpr const char* kYAlign = "center";
inline constexpr int kFps = 30;

// The channels of the audio plan, each with its own user: 1 the question
// voice (and the sticker reward's voices), 2 to 6 a lesson's words, 9 the
// mascot, 10 menu music, 11 lesson music, 12 chimes, 13 the reward's loop,
// 14 bubble pops, 32 clicks.
inline constexpr int kPlannedChannels[] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 32};
inline constexpr int kMascotChannel = 9;
// What a lesson plays on any other channel (a free one included) may be a
// word: only the mascot, the music, the chimes, the reward's loop, the pops
// and the clicks have channels of their own.
inline constexpr bool lessonWordChannel(int channel) {
    return channel != kMascotChannel && (channel < 10 || channel > 14) && channel != 32;
}

struct Metadata {
    const char* displayName;
    const char* version;
    const char* packageId;
    const char* buildTag;
    bool release;
};
inline constexpr Metadata kMetadata = {"Lumeko", "1.0", "org.lumeko.kids", "dev", false};

}  // namespace lumeko::config
