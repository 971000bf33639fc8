#include "ui/uif/cuifanimatedgifprovider.h"

#include <algorithm>

#include "peg/PegBitmap.h"
#include "peg/PegImageConvert.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "ui/uif/cuifalignment.h"
#include "ui/uif/cuifbitmapcbregistry.h"
#include "ui/uif/cuifbitmapdrawer.h"
#include "ui/uif/cuifimageerror.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

namespace UIF {

namespace {

    // The most a GIF held in memory may take: what the kit takes of a picture.
    constexpr std::size_t kMaxLength = PegBitmap::maxBytes;

    // Through the kit, so that a tick already queued finds nothing.
    void destroyThing(PegThing* thing)
    {
        if (PegPresentationManager* root = PegThing::presentationManager())
            root->destroy(thing);
        else
            delete thing;
    }

} // namespace

CUIFAnimatedGifProvider::CTimer::CTimer(CUIFAnimatedGifProvider* provider)
    : mProvider(provider)
{
}

int CUIFAnimatedGifProvider::CTimer::message(const PegMessage& msg)
{
    if (msg.type == PegMessage::timer && msg.data == kTimerId) {
        if (mProvider != nullptr)
            mProvider->onTimer();
        return 0;
    }
    return PegThing::message(msg);
}

CUIFAnimatedGifProvider::CUIFAnimatedGifProvider(IUIFBitmapProvider* owner)
    : mOwner(owner)
{
}

CUIFAnimatedGifProvider::~CUIFAnimatedGifProvider()
{
    unload();
    dropReference(mPauseIcon);
    dropReference(mPlayIcon);
}

int CUIFAnimatedGifProvider::delayTicks(int hundredths) { return std::max(1, (hundredths * 10 + 49) / 50); }

void CUIFAnimatedGifProvider::unload()
{
    stopTimer();
    mConverter.reset();
    if (mFrame != nullptr) {
        PegBitmap::destroy(mFrame);
        mFrame = nullptr;
    }
    mHasPalette = false;
    mChunks.clear();
    mLength = 0;
    mChunk = 0;
    mChunkPos = 0;
    mFrameIndex = -1;
    mEnded = false;
}

bool CUIFAnimatedGifProvider::load(IUIFStreamReader* reader)
{
    unload();
    if (reader == nullptr)
        return false;
    // Only what the reader delivers is kept: its stated size decides nothing.
    for (;;) {
        std::vector<std::uint8_t> chunk(kChunkSize);
        const std::uint32_t n = reader->read(chunk.data(), static_cast<std::uint32_t>(chunk.size()));
        if (n == 0)
            break;
        chunk.resize(std::min<std::size_t>(n, kChunkSize));
        mLength += chunk.size();
        mChunks.push_back(std::move(chunk));
        if (mLength >= kMaxLength)
            break;
    }
    delete reader;
    return restart();
}

int CUIFAnimatedGifProvider::frameDelay(int frame) const
{
    if (!mConverter)
        return 0;
    const PegImageConvert::FrameInfo* info = mConverter->frameInfo(frame);
    return info != nullptr ? info->delay : 0;
}

void CUIFAnimatedGifProvider::preparePicture(PegBitmap* bitmap, int frame) const
{
    if (bitmap == nullptr)
        return;
    if (mHasPalette) {
        bitmap->ownPalette(mPalette.data());
        bitmap->bitsPerPixel = 8;
    }
    const PegImageConvert::FrameInfo* info = mConverter->frameInfo(frame);
    if (info != nullptr && info->hasTransparency) {
        bitmap->flags |= PegBitmap::flagTransparent;
        bitmap->transparentColor = static_cast<std::uint32_t>(info->transparentIndex);
    } else {
        bitmap->flags &= static_cast<std::uint8_t>(~PegBitmap::flagTransparent);
    }
}

bool CUIFAnimatedGifProvider::restart()
{
    if (mFrame != nullptr) {
        PegBitmap::destroy(mFrame);
        mFrame = nullptr;
    }
    mHasPalette = false;
    mChunk = 0;
    mChunkPos = 0;
    mFrameIndex = -1;
    mEnded = false;
    mConverter = std::make_unique<PegGifConvert>();
    mConverter->configure(0, 1600, 0);
    mConverter->setCallback([this](PegImageConvert& c, PegImageConvert::Event event) {
        switch (event) {
        case PegImageConvert::Event::dataRequest: {
            while (mChunk < mChunks.size() && mChunkPos >= mChunks[mChunk].size()) {
                ++mChunk;
                mChunkPos = 0;
            }
            if (mChunk >= mChunks.size())
                return false;
            const std::vector<std::uint8_t>& chunk = mChunks[mChunk];
            mChunkPos += c.offer(chunk.data() + mChunkPos, chunk.size() - mChunkPos);
            return true;
        }
        case PegImageConvert::Event::frameDone:
            frameStep();
            return true;
        case PegImageConvert::Event::imageDone:
            frameStep();
            mEnded = true;
            if (mTimer != nullptr)
                armTimer(1);
            return true;
        case PegImageConvert::Event::error:
            reportImageError(c.errorText());
            return false;
        }
        return false;
    });
    const bool ok = mConverter->readImage(1) == 1;
    if (!ok)
        return false;
    if (mConverter->hasGlobalColorTable()) {
        const std::vector<std::uint8_t>& table = mConverter->globalColorTable();
        for (std::size_t i = 0; i < 256 && 3 * i + 2 < table.size(); ++i)
            mPalette[i]
                = (std::uint32_t { table[3 * i] } << 16) | (std::uint32_t { table[3 * i + 1] } << 8) | table[3 * i + 2];
        mHasPalette = true;
    } else {
        mConverter->complete();
    }
    mFrame = mConverter->takeBitmap(0);
    preparePicture(mFrame, 0);
    if (mTimer != nullptr) {
        armTimer(delayTicks(frameDelay(0)));
        CUIFBitmapCBRegistry::notifyChanged(owner());
    }
    return true;
}

void CUIFAnimatedGifProvider::frameStep()
{
    ++mFrameIndex;
    if (mFrameIndex >= mConverter->frameCount() || mFrame == nullptr)
        return;
    PegBitmap* next = mConverter->takeBitmap(mFrameIndex);
    if (next == nullptr)
        return;
    preparePicture(next, mFrameIndex);
    const PegImageConvert::FrameInfo* info = mConverter->frameInfo(mFrameIndex);
    compose(mFrame, info != nullptr ? info->left : 0, info != nullptr ? info->top : 0, next);
    PegBitmap::destroy(next);
    if (mTimer != nullptr)
        armTimer(delayTicks(frameDelay(mFrameIndex)));
}

void CUIFAnimatedGifProvider::armTimer(int ticks)
{
    if (mTimer == nullptr)
        return;
    if (PegMessageQueue* queue = PegThing::messageQueue())
        queue->setTimer(mTimer, kTimerId, ticks, 0);
}

void CUIFAnimatedGifProvider::startTimer(int ticks)
{
    if (mTimer == nullptr)
        mTimer = new CTimer(this);
    armTimer(ticks);
}

void CUIFAnimatedGifProvider::stopTimer()
{
    if (mTimer == nullptr)
        return;
    mTimer->detach();
    destroyThing(mTimer);
    mTimer = nullptr;
}

void CUIFAnimatedGifProvider::onTimer()
{
    if (!mConverter)
        return;
    if (!CUIFBitmapCBRegistry::notifyChanged(owner())) {
        // Nobody shows the picture any more.
        stopTimer();
        return;
    }
    if (mEnded) {
        restart();
        return;
    }
    mConverter->readImage(1);
}

bool CUIFAnimatedGifProvider::isAnimated() { return mConverter && mConverter->isAnimated() && frameDelay(0) != 0; }

void CUIFAnimatedGifProvider::startAnimation(IUIFBitmapCB*)
{
    if (mTimer == nullptr && !mPaused && isAnimated())
        startTimer(delayTicks(frameDelay(std::max(0, mFrameIndex))));
}

void CUIFAnimatedGifProvider::togglePlayPause(IUIFBitmapCB*)
{
    if (!CUIFBitmapCBRegistry::askDecoration(owner()))
        return;
    if (mTimer != nullptr) {
        stopTimer();
        mPaused = true;
        CUIFBitmapCBRegistry::notifyChanged(owner());
    } else if (isAnimated()) {
        mPaused = false;
        startTimer(1);
    }
}

void CUIFAnimatedGifProvider::draw(
    PegThing* thing, const CUIFAlignment& alignment, std::int32_t drawMode, const PegRect& clip, PegRect& placed)
{
    if (mFrame == nullptr) {
        IUIFBitmapProvider::draw(thing, alignment, drawMode, clip, placed);
        return;
    }
    placed = alignment.place(clip, mFrame->width, mFrame->height);
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr)
        return;
    screen->bitmap(PegPoint { placed.left, placed.top }, mFrame, 0);
    if (!isAnimated() || !CUIFBitmapCBRegistry::askDecoration(owner()))
        return;
    if (mFrame->width <= kDecorationSize && mFrame->height <= kDecorationSize)
        return;
    CUIFLoadableBitmapProvider*& icon = mTimer != nullptr ? mPauseIcon : mPlayIcon;
    if (icon == nullptr) {
        assignReference(icon, CUIFLoadableBitmapProvider::getByName(mTimer != nullptr ? "pause_movie" : "play_movie"));
        icon->setTransparentColor(255, 255, 255);
    }
    if (PegBitmap* picture = icon->getBitmap()) {
        const PegPoint at { placed.right - kIconInset - picture->width + 1,
            placed.bottom - kIconInset - picture->height + 1 };
        screen->bitmap(at, picture, 0);
    }
}

} // namespace UIF
