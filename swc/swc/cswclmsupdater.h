#pragma once

#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cparameter.h"
#include "swc/swc/aswcobject.h"

#include <cstdint>

namespace USPI {
class IUniversalSewingProcessor;
}

namespace SWC {

// Adds each measured length to the SEW_LMS_CURRENT_LENGTH control link of
// the recordable segment being sewn and asks for the segment change when
// the length reaches the cutting space. One per process; SWC thread only.
class CSwcLMSUpdater : public OMReactive,
                       public ASwcObject,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    // A second call keeps the first instance (and answers null).
    static CSwcLMSUpdater* createInstance(OMThread* thread);
    // Null (and an assertion report) when there is none.
    static CSwcLMSUpdater* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    explicit CSwcLMSUpdater(OMThread* thread);
    ~CSwcLMSUpdater() override;

    void toSwcActivateLms();
    void toSwcDeactivateLms();
    void toSwcUpdateLMSValue(PARI::CParameterPtr length);
    void enterRecordableSegment();
    void exitRecordableSegment();

    bool isActive() const;
    bool isRecording() const;
    std::int32_t getRecordedPattern() const { return mRecordedPattern; }
    std::int32_t getRecordedSegment() const { return mRecordedSegment; }
    // Back to the delay of a fresh process.
    static void resetSegmentCounter();

private:
    struct Chart;
    friend struct Chart;

    void updateLMSValue(const PARI::CParameterPtr& length);
    void trackSegment();
    // Asks for SEW_SEGMENT_CHANGE when the measured length reaches the
    // pattern's cutting space.
    void testSegmentChange(USPI::IUniversalSewingProcessor& processor, PARI::CParameter& length);

    std::int32_t mRecordedPattern = -1;
    std::int32_t mRecordedSegment = -1;
    OMChartPtr<Chart> mChart;
};

} // namespace SWC
