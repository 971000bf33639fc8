#pragma once

#include "asl/asl/cvsrsinglecommand.h"
#include "frame/symi/cconfirmationtoken.h"
#include "oxf/OMReactive.h"

namespace ASL {

// Stops the sensor's stream ('J'); the answer is judged on the command's
// own thread, after the stream's records that were still queued.
class CStopMeasurement : public OMReactive, public CVsrSingleCommand {
public:
    CStopMeasurement(OMThread* thread, CVSRReader* reader, CVSRWriter* writer);
    ~CStopMeasurement() override;

    void onStreamReceived() override;
    void evaluate() override;
    void prepareTerminate(SYMI::CConfirmationTokenPtr token);
    bool isTerminationPrepared() const;

private:
    struct Chart;
    std::uint8_t mRequestByte = 'J';
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
