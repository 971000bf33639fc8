#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "thread/ltong1/ithreadbreakdetector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace LTONG1 {

// Bobbin increments per millimetre of thread: a break when the last three
// stitches' adjusted increments are nothing though thread was pulled.
class CTBDTirv : public IThreadBreakDetector {
public:
    static constexpr const char* kClassName = "TirvsThreadBreakDetector";

    // The last 60 stitches with the increments expected from the thread
    // pulled; publishes them as trace vectors while someone listens.
    class CRollingBuffer : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
    public:
        static constexpr std::size_t kCapacity = 60;
        struct CEntry {
            float adjustedIncrements = 0.0F;
            float avIncPerThreadMm = 0.0F;
            std::int32_t increments = 0;
            float inPool = 0.0F;
            float threadMm = 0.0F;
        };

        void reset();
        void add(float mm, std::int32_t increments);
        std::size_t count() const { return mFull ? kCapacity : mIndex; }
        // The entry `back` places before the newest (0: the newest).
        const CEntry& fromNewest(std::size_t back) const
        {
            return mEntries[(mIndex + kCapacity - 1 - back) % kCapacity];
        }
        float getAvIncPerThreadMm() const { return mAvIncPerThreadMm; }
        float getInPool() const { return mInPool; }

    private:
        void publish();

        std::array<CEntry, kCapacity> mEntries {};
        float mAvIncPerThreadMm = 1.5F;
        std::size_t mIndex = 0;
        bool mFull = false;
        float mInPool = 30.0F;
        std::int32_t mIncrementSum = 0;
        float mMmSum = 0.0F;
    };

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    void reset() override { mBuffer.reset(); }
    bool detect(std::int32_t increments, float dX, float dY, bool declutched, bool ignore) override;
    const CRollingBuffer& getBuffer() const { return mBuffer; }

    std::int32_t mObservingThreadMm = 0;
    std::int32_t mIncrementThreshold = 0;

private:
    float mDX = 0.0F;
    float mDY = 0.0F;
    std::int32_t mIncrements = 0;
    CRollingBuffer mBuffer;
};

} // namespace LTONG1
