#pragma once

#include "swc/swc/cswcparameteraxis.h"

namespace SWC {

// The upper thread's tension, sent as ZEL_THREAD_TENSION in 0..1: the
// pattern's tension value with the shifters' offset and emphasis, the
// user's offset and the combination's offset.
class CSwcAxisThreadTension : public CSwcParameterAxis {
public:
    explicit CSwcAxisThreadTension(const char* name);

    // Recomputes the tension and sends it.
    void doMove() override;
    // Sends the value as it is.
    void doMove(float aValue) override;
    float getEmphasis() override { return mEmphasis; }
    void getEmphasis(float& emphasis) override { emphasis = mEmphasis; }
    void setEmphasis(float emphasis) override { mEmphasis = emphasis; }
    float getOffset() override { return mOffset; }
    void setOffset(float offset) override { mOffset = offset; }
    void resetCorrection() override;
    float getMyCalculatedValue() override { return mCalculatedValue; }
    float getMyParamPtrThreadTension() override { return mTension; }
    void setMyThreadTension(float tension) override { mTension = tension; }
    void setMyThreadTensionValue(float value) override { mTensionValue = value; }

    // The tension to send for the calculated value c: the two offsets
    // added, mapped onto the ZEL range when mapping is active, within 0..1.
    float toZelTension(float calculated);

private:
    float mCalculatedValue = -1.0F;
    float mTension = -1.0F;
    float mEmphasis = 1.0F;
    float mOffset = 0.0F;
    float mTensionValue = 0.0F;
};

} // namespace SWC
