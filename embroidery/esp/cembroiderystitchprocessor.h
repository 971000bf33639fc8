#pragma once

#include "embroidery/esp/iespdataprovider.h"
#include "embroidery/espi/iembroiderystitchprocessor.h"
#include "frame/thm/crunoncetask.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace MSBI {
class CRecalcStitchList;
}

namespace ESP {

// One recalculation on the run-once thread "WSP": feeds the engine the
// request's records in passes of at most 3x scale, collects its output,
// posts progress in tenths of the input and the result on the bus.
class CEmbroideryStitchProcessor : public ESPI::IEmbroideryStitchProcessor,
                                   public THM::CRunOnceTask,
                                   public IEspDataProvider {
public:
    struct CSettings {
        float scaleX = 1.0F;
        float scaleY = 1.0F;
        float length = 0.0F;
        float density = 1.0F;
    };

    // Takes a reference of the input. Without input the result without
    // stitch data is posted at once and the task is not to be started.
    CEmbroideryStitchProcessor(std::int32_t key, MSBI::CRecalcStitchList* input, const CSettings& settings);

    std::int32_t getRequestKey() const override { return mKey; }
    void abort() override { mAbort.store(true); }
    std::int32_t getRunState() const override { return mRunState.load(); }
    bool hasInput() const { return mHasInput; }

    bool getNextStitch(std::int32_t& dx, std::int32_t& dy, CStitchAttributes& attributes) override;
    void putStitch(const std::int32_t& dx, const std::int32_t& dy, const std::int32_t& kind) override;

    // The low-heap query every so many appended records.
    static constexpr std::int32_t kHeapCheckInterval = 1000;

protected:
    ~CEmbroideryStitchProcessor() override;
    void run() override;
    // One engine pass over the input at these scales.
    virtual void runPass(float scaleX, float scaleY);

private:
    void releaseInput();
    void releaseOutput();
    void postProgress(std::int32_t percent);
    void postResult(MSBI::CRecalcStitchList* data);

    const float mMaxScale = 3.0F;
    std::atomic<bool> mAbort { false };
    bool mIntermediate = false;
    std::int32_t mPercent = 0;
    MSBI::CRecalcStitchList* mInput = nullptr;
    MSBI::CRecalcStitchList* mOutput = nullptr;
    std::int32_t mLeft = 0;
    std::int32_t mStep = 1;
    const std::int32_t mKey;
    float mScaleX;
    float mScaleY;
    float mLength;
    float mDensity;
    std::atomic<std::int32_t> mRunState { 0 };
    std::size_t mRead = 0;
    bool mPendingJump = false;
    bool mHasInput = false;
    // This task found the heap low: its result goes without stitch data.
    bool mLowHeap = false;
};

} // namespace ESP
