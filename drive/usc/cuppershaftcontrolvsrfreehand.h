#pragma once

#include "drive/usc/cuppershaftcontrolswc.h"

namespace USC {

// Free-hand sewing with the stitch-regulator foot: the sewing chart with a
// needle-stop setting of its own.
class CUpperShaftControlVSRFreeHand : public CUpperShaftControlSWC {
public:
    explicit CUpperShaftControlVSRFreeHand(OMThread* context);

    // Free-hand sewing knows no soft stop: a soft request is a fault of the
    // caller.
    void stopAtStopPosition(bool softStop) override;

protected:
    PARI::PARAM_ID getStopPositionParameter() const override;
};

} // namespace USC
