#pragma once

#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"

#include <cstdint>
#include <string>

namespace SWC {

class ISewingController;

// What input and output operations share: the controller and the two
// condition-item senders, which only output operations send through.
class CSwcInOutOperation : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                           public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender {
public:
    explicit CSwcInOutOperation(ISewingController& controller);
    ~CSwcInOutOperation() override = default;
    CSwcInOutOperation(const CSwcInOutOperation&) = delete;
    CSwcInOutOperation& operator=(const CSwcInOutOperation&) = delete;

    ISewingController& getController() const { return mController; }

    // SEW_PATTERN_CUTTING_SPACE_WIDTH, SEW_SCALE_X and SEW_SCALE_Y on the grid
    // the configuration chooses: the resolution of the axes in use, else the
    // screen's step. Other parameters, and a grid that comes out empty, are
    // left as they are.
    void fitToResolution(PARI::CParameterPtr& parameter) const;
    // The processor's SEW_PATTERN_MIRROR_VERTICAL of the combination; false
    // without one.
    bool isPatternMirrorVertical() const;
    // Works out ZEL_PRESSER_FOOT_RECOMMENDATION and publishes it.
    void updatePresserFootRecommendation();
    void updateCurrentStitch(PARI::PARAM_ID id, bool immediately);
    // Below 0 the snapshot is reset, else restarted at the pattern.
    void refreshStitchSnapShot(std::int32_t pattern);
    void updateCurrentStitchAndSnapShot(std::int32_t pattern, PARI::PARAM_ID id, bool immediately);
    // The length on the step grid within the limits' range, as a new
    // parameter of the limits' id.
    static void roundTaperingLength(PARI::CParameterPtr& length, const PARI::CParameterPtr& limits, double step);
    // The processor's length step, 0.3 when it gives none that is positive.
    static double taperingLengthStep();
    void updateTaperingLengthLimits();

    // The published string of the parameter, or the fallback.
    static std::string publishedText(PARI::PARAM_ID id, const std::string& fallback);

private:
    ISewingController& mController;
};

} // namespace SWC
