/*
 * Holds what the picture decoders share: buffered input, finished frames, and the events sent to
 * the callback. readImage runs the derived class's decode, which pulls bytes with needData and
 * consume and reports through addFrame, endImage or fail. The callback answers a data request by
 * calling offer, and it can stop the run by returning false. Frames own their bitmaps until
 * takeBitmap hands them out.
 */
#include "peg/PegImageConvert.h"

#include <algorithm>

#include "peg/PegBitmap.h"

PegImageConvert::PegImageConvert() = default;

PegImageConvert::~PegImageConvert()
{
    for (Frame& f : mFrames)
        PegBitmap::destroy(f.bitmap);
}

void PegImageConvert::configure(int, int inputSize, int)
{
    mInputSize = inputSize > 0 ? static_cast<std::size_t>(inputSize) : defaultInputSize;
}

void PegImageConvert::setCallback(Callback callback) { mCallback = std::move(callback); }

std::size_t PegImageConvert::offer(const std::uint8_t* data, std::size_t count)
{
    if (!data || mInputEnded)
        return 0;
    // One call takes at most mInputSize bytes, and the caller must offer the remainder again,
    // going by the returned count.
    const std::size_t take = std::min(count, mInputSize);
    mInput.insert(mInput.end(), data, data + take);
    return take;
}

void PegImageConvert::endInput() { mInputEnded = true; }

void PegImageConvert::consume(std::size_t n) { mUsed = std::min(mInput.size(), mUsed + n); }

bool PegImageConvert::needData()
{
    if (mInputEnded)
        return false;
    // Used bytes are dropped only here, which shifts the buffer and invalidates earlier pointers
    // into it.
    if (mUsed > 0) {
        mInput.erase(mInput.begin(), mInput.begin() + static_cast<std::ptrdiff_t>(mUsed));
        mUsed = 0;
    }
    const std::size_t before = mInput.size();
    if (!raise(Event::dataRequest))
        mInputEnded = true;
    // A callback that hands over nothing has nothing more to give.
    if (mInput.size() == before)
        mInputEnded = true;
    // Bytes offered during the request count even if the callback returned false; the end then
    // shows at the next request.
    return mInput.size() > before;
}

// With no callback a data request fails, while the other events are treated as accepted.
bool PegImageConvert::raise(Event event) { return mCallback ? mCallback(*this, event) : event != Event::dataRequest; }

bool PegImageConvert::fail(const std::string& text)
{
    // The first error is kept and raised once. The result is false so that decoders can write
    // return fail(...).
    if (!mFailed) {
        mFailed = true;
        mError = text;
        raise(Event::error);
    }
    return false;
}

bool PegImageConvert::addFrame(PegBitmap* bitmap, const FrameInfo& info, std::vector<std::uint32_t> colors)
{
    // The frame is stored before the event is raised, so the callback can already look it up or
    // take its bitmap.
    mFrames.push_back(Frame { bitmap, info, std::move(colors) });
    ++mDoneInRead;
    --mWanted;
    if (!raise(Event::frameDone))
        mStopped = true;
    return true;
}

bool PegImageConvert::endImage()
{
    mEnded = true;
    if (!raise(Event::imageDone))
        mStopped = true;
    return true;
}

int PegImageConvert::readImage(int frames)
{
    if (mFailed || mEnded || frames <= 0)
        return 0;
    mWanted = frames;
    mDoneInRead = 0;
    mStopped = false;
    const bool ok = decode();
    mWanted = 0;
    // Reaching the end of the image without a new frame counts as no success.
    return ok && !mFailed && mDoneInRead > 0 ? 1 : 0;
}

void PegImageConvert::complete()
{
    for (Frame& f : mFrames) {
        // Skips bitmaps that were taken or already have a palette, so repeated calls do no harm.
        if (f.bitmap && f.bitmap->bitsPerPixel == 8 && !f.colors.empty() && !f.bitmap->palette)
            f.bitmap->ownPalette(f.colors.data(), static_cast<int>(f.colors.size()));
    }
}

PegBitmap* PegImageConvert::bitmap(int frame) const
{
    return frame >= 0 && frame < frameCount() ? mFrames[frame].bitmap : nullptr;
}

PegBitmap* PegImageConvert::takeBitmap(int frame)
{
    if (frame < 0 || frame >= frameCount())
        return nullptr;
    PegBitmap* b = mFrames[frame].bitmap;
    // The slot stays in the list with a null bitmap, so frame numbers and frame info remain valid
    // and the destructor has nothing to delete for it.
    mFrames[frame].bitmap = nullptr;
    return b;
}

const PegImageConvert::FrameInfo* PegImageConvert::frameInfo(int frame) const
{
    return frame >= 0 && frame < frameCount() ? &mFrames[frame].info : nullptr;
}
