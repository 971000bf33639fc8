/*
 * Feeds stitch records to the scaling engine and turns its output into progress and result
 * messages. In each pass the engine gets this object as its data provider, pulling records with
 * getNextStitch and handing back output with putStitch. A scale above mMaxScale is spread over
 * several passes, the output list of one becoming the input list of the next. The end record of
 * the last pass posts the result, so an aborted run, whose output is dropped, posts none.
 */
#include "embroidery/esp/cembroiderystitchprocessor.h"

#include "embroidery/esp/esptrace.h"
#include "embroidery/esp/recalculatescaledstitches.h"
#include "frame/exmi/iexmmgr.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataprogress.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataresult.h"
#include "messaging/msbi/crecalcstitchlist.h"
#include "messaging/msbi/imsgbus.h"
#include "messaging/msbi/imsgbusmgr.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace ESP {

namespace {

    // Shared by every task: appended records since the last heap query, and
    // the latch of a low heap, which holds until the task that found it ends.
    std::atomic<std::int32_t> gPutCount { 0 };
    std::atomic<bool> gLowHeap { false };

    constexpr std::uint8_t kStop = 4;
    constexpr std::int32_t kJump = 88;
    constexpr std::int32_t kTrim = 89;

    // Takes freshly made messages. Without a bus, addRef and release take and drop a reference, so
    // that the message does not stay behind.
    bool send(MSBI::IMsg* message)
    {
        MSBI::IMsgBus* bus = MSBI::findBus();
        if (bus == nullptr) {
            message->addRef();
            message->release();
            return false;
        }
        bus->send(message);
        return true;
    }

} // namespace

CEmbroideryStitchProcessor::CEmbroideryStitchProcessor(
    std::int32_t key, MSBI::CRecalcStitchList* input, const CSettings& settings)
    : THM::CRunOnceTask("WSP")
    , mKey(key)
    , mScaleX(settings.scaleX)
    , mScaleY(settings.scaleY)
    , mLength(settings.length)
    , mDensity(settings.density)
{
    if (input == nullptr) {
        postResult(nullptr);
        return;
    }
    mHasInput = true;
    mInput = input;
    mInput->addRef();
    const auto count = static_cast<std::int32_t>(mInput->getStitches().size());
    mLeft = count;
    // At least 1, since getNextStitch divides by it: 7 records would otherwise give 0. 5001
    // records give 500.
    mStep = std::max(count / 10, 1);
    mOutput = new MSBI::CRecalcStitchList(0);
    mOutput->addRef();
    ZEL_ASSERT(MSBI::findBus() != nullptr);
}

CEmbroideryStitchProcessor::~CEmbroideryStitchProcessor()
{
    releaseInput();
    releaseOutput();
}

void CEmbroideryStitchProcessor::releaseInput()
{
    if (mInput != nullptr)
        mInput->release();
    mInput = nullptr;
}

void CEmbroideryStitchProcessor::releaseOutput()
{
    if (mOutput != nullptr)
        mOutput->release();
    mOutput = nullptr;
}

void CEmbroideryStitchProcessor::postProgress(std::int32_t percent)
{
    send(new MSBI::CMsgEbyRecalculateStitchDataProgress(percent, static_cast<std::uintptr_t>(mKey)));
}

void CEmbroideryStitchProcessor::postResult(MSBI::CRecalcStitchList* data)
{
    send(new MSBI::CMsgEbyRecalculateStitchDataResult(static_cast<std::uintptr_t>(mKey), data));
}

void CEmbroideryStitchProcessor::run()
{
    mRunState.store(1);
    ZEL_ASSERT(mInput != nullptr && mOutput != nullptr);
    if (mInput != nullptr && mOutput != nullptr) {
        postProgress(mPercent);
        // Both axes share the passes: 10 by 10 runs as 3, 3 and 10/9, while 2 by 10 spends its
        // whole x scale in the first pass and goes on with 1 in x.
        while (!mAbort.load() && (mScaleX > mMaxScale || mScaleY > mMaxScale)) {
            mIntermediate = true;
            runPass(std::min(mScaleX, mMaxScale), std::min(mScaleY, mMaxScale));
            // The pass's output is the next pass's input.
            releaseInput();
            // The reference held on the output moves over to mInput, so no addRef is needed here;
            // the new list gets its own.
            mInput = mOutput;
            mOutput = new MSBI::CRecalcStitchList(0);
            mOutput->addRef();
            mRead = 0;
            mPendingJump = false;
            mScaleX = mScaleX > mMaxScale ? mScaleX / mMaxScale : 1.0F;
            mScaleY = mScaleY > mMaxScale ? mScaleY / mMaxScale : 1.0F;
        }
        mIntermediate = false;
        if (!mAbort.load())
            runPass(mScaleX, mScaleY);
    }
    releaseInput();
    releaseOutput();
    if (mLowHeap)
        gLowHeap.store(false);
    // Stored last: whoever reads 2 finds the lists released and the low-heap latch already dealt
    // with.
    mRunState.store(2);
}

void CEmbroideryStitchProcessor::runPass(float scaleX, float scaleY)
{
    RecalculateScaledStitches(scaleX, scaleY, mDensity, mLength, *this);
}

bool CEmbroideryStitchProcessor::getNextStitch(std::int32_t& dx, std::int32_t& dy, CStitchAttributes& attributes)
{
    // An abort gives up the input, and the branch below then reports the end to the engine with
    // kind 3.
    if (mAbort.load())
        releaseInput();
    if (mInput == nullptr) {
        attributes = CStitchAttributes {};
        attributes.words[0] = 3;
        return false;
    }
    const std::vector<MSBI::CRecalcStitch>& records = mInput->getStitches();
    if (mRead >= records.size()) {
        releaseInput();
        return false;
    }
    const MSBI::CRecalcStitch& record = records[mRead];
    // The byte holds a signed offset: 0xEC is read as -20.
    dx = static_cast<std::int8_t>(record.x);
    dy = static_cast<std::int8_t>(record.y);
    attributes = CStitchAttributes {};
    // Set by a stop on the record before. The switch may still override it: a stop and a stitch
    // give 88, 88, but a stop and a trim give 88, 89.
    if (mPendingJump) {
        mPendingJump = false;
        attributes.words[0] = kJump;
    }
    switch (record.kind) {
    case 1:
        attributes.words[0] = kJump;
        break;
    case 2:
        attributes.words[0] = 2;
        break;
    case 3:
        attributes.words[0] = 3;
        break;
    case 5:
        attributes.words[0] = kTrim;
        break;
    case kStop:
        attributes.words[0] = kJump;
        mPendingJump = true;
        break;
    default:
        break;
    }
    ++mRead;
    // mLeft is not refilled between passes, so the tenths follow the request's own records. With
    // 100 records the step is 10 and 10 to 90 are posted here; 100 is left to putStitch.
    if (mLeft > 0) {
        if (mLeft % mStep == 0) {
            mPercent += 10;
            if (mPercent < 100)
                postProgress(mPercent);
        }
        --mLeft;
    }
    return true;
}

void CEmbroideryStitchProcessor::putStitch(const std::int32_t& dx, const std::int32_t& dy, const std::int32_t& kind)
{
    if (mAbort.load())
        return;
    // The 1001st record since the last query asks the heap. The exchange lets one task alone trace
    // the alarm until the latch is cleared.
    if (gPutCount.fetch_add(1) + 1 > kHeapCheckInterval) {
        gPutCount.store(0);
        EXMI::IExmMGR* exm = EXMI::IExmMGR::peekInstance();
        if (exm != nullptr && exm->isHeapAlarmRaised() && !gLowHeap.exchange(true)) {
            TCSI::CTraceArea& area = getTraceArea();
            area.traceText(TCSI::eTraceError, "Allocate ESP::StitchCoord failed! Not enough Memory!");
        }
    }
    if (gLowHeap.load()) {
        mLowHeap = true;
    } else if (mOutput != nullptr) {
        // Undoes the mapping of getNextStitch for jumps and trims; a stop has become two jumps by
        // then and is not restored.
        const std::int32_t written = kind == kJump ? 1 : (kind == kTrim ? 5 : kind);
        mOutput->getStitches().push_back({ static_cast<std::uint8_t>(dx & 0xFF), static_cast<std::uint8_t>(dy & 0xFF),
            static_cast<std::uint8_t>(written & 0xFF) });
    }
    // In an intermediate pass the end record is merely stored, as input for the next pass.
    // Releasing the output here makes a second end record post nothing.
    if (kind == 3 && !mIntermediate && mOutput != nullptr) {
        postProgress(100);
        mPercent = 0;
        // A cut result must not replace a design's stitches.
        postResult(mLowHeap ? nullptr : mOutput);
        releaseOutput();
    }
}

} // namespace ESP
