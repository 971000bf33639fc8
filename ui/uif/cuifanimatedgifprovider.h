#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "peg/PegThing.h"
#include "ui/uif/iuifbitmapprovider.h"
#include "ui/uif/iuifstreamreader.h"

class PegGifConvert;
struct PegBitmap;

namespace UIF {

class CUIFLoadableBitmapProvider;

// Plays a GIF frame by frame for its owner provider: the file is held
// compressed in memory and decoded one frame at a time, each frame composed
// onto the current picture, on the kit timer 60 of a thing of its own that
// exists only while the animation plays and somebody shows the picture.
class CUIFAnimatedGifProvider : public IUIFBitmapProvider {
public:
    static constexpr std::uint16_t kTimerId = 60;
    static constexpr std::size_t kChunkSize = 32000;
    // Frames over this size in either direction get the play/pause icon.
    static constexpr int kDecorationSize = 130;
    static constexpr int kIconInset = 5;

    // The frame timer: a kit thing that tells its provider of timer 60.
    // Destroyed through the kit, so a tick already queued finds it detached.
    class CTimer : public PegThing {
    public:
        explicit CTimer(CUIFAnimatedGifProvider* provider);
        int message(const PegMessage& msg) override;
        void detach() { mProvider = nullptr; }

    private:
        CUIFAnimatedGifProvider* mProvider;
    };

    // owner: the provider the holders show; none: itself.
    explicit CUIFAnimatedGifProvider(IUIFBitmapProvider* owner = nullptr);
    ~CUIFAnimatedGifProvider() override;

    // Reads the reader whole (deleting it) and decodes the first frame.
    bool load(IUIFStreamReader* reader);
    bool restart();

    bool isAnimated() override;
    void draw(PegThing* thing, const CUIFAlignment& alignment, std::int32_t drawMode, const PegRect& clip,
        PegRect& placed) override;
    PegBitmap* getBitmap() override { return mFrame; }
    bool freeMemory() override { return false; }
    void startAnimation(IUIFBitmapCB* callback) override;
    void togglePlayPause(IUIFBitmapCB* callback) override;

    // A GIF delay in hundredths of a second in ticks of 50 ms, at least 1.
    static int delayTicks(int hundredths);

    bool isPlaying() const { return mTimer != nullptr; }
    bool isPaused() const { return mPaused; }
    int getFrameIndex() const { return mFrameIndex; }
    bool hasEnded() const { return mEnded; }
    std::size_t getLength() const { return mLength; }
    CTimer* getTimer() const { return mTimer; }

private:
    void unload();
    void onTimer();
    void frameStep();
    void armTimer(int ticks);
    void startTimer(int ticks);
    void stopTimer();
    int frameDelay(int frame) const;
    void preparePicture(PegBitmap* bitmap, int frame) const;
    IUIFBitmapProvider* owner() { return mOwner != nullptr ? mOwner : this; }

    IUIFBitmapProvider* mOwner;
    std::unique_ptr<PegGifConvert> mConverter;
    PegBitmap* mFrame = nullptr;
    std::array<std::uint32_t, 256> mPalette {};
    bool mHasPalette = false;
    int mFrameIndex = -1;
    bool mEnded = false;
    CTimer* mTimer = nullptr;
    // Paused by the user: a holder's next draw does not start it again.
    bool mPaused = false;
    std::vector<std::vector<std::uint8_t>> mChunks;
    std::size_t mChunk = 0;
    std::size_t mChunkPos = 0;
    std::size_t mLength = 0;
    CUIFLoadableBitmapProvider* mPauseIcon = nullptr;
    CUIFLoadableBitmapProvider* mPlayIcon = nullptr;
};

} // namespace UIF
