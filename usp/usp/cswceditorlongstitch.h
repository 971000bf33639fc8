#pragma once

// The two long-stitch forms of a segment: the classic one keeps every
// stitch and marks the skipped ones, the smart one merges each run of
// skipped stitches into one stitch.

#include "parameters/pari/cparameter.h"
#include "usp/usp/ioperand.h"

namespace USP {

class IElementFactory;

class CSwcEditorLongstitchClassic {
public:
    CSwcEditorLongstitchClassic() = default;
    virtual ~CSwcEditorLongstitchClassic() = default;
    CSwcEditorLongstitchClassic(const CSwcEditorLongstitchClassic&) = delete;
    CSwcEditorLongstitchClassic& operator=(const CSwcEditorLongstitchClassic&) = delete;

    virtual bool mergeLongStitches(const RcElementPtr& segment, const PARI::CParameterPtr& skipCount, double& offsetX);
    // Child 0 sewn, then k skipped, one sewn, and so on.
    virtual bool markSkippedStitches(
        const RcElementPtr& segment, const PARI::CParameterPtr& skipCount, double& offsetX);
    virtual void setElementFactory(IElementFactory* factory) { mFactory = factory; }

protected:
    IElementFactory* mFactory = nullptr;
};

class CSwcEditorLongstitchSmart : public CSwcEditorLongstitchClassic {
public:
    // The first and the last stitch stay; each one between stands for k + 1
    // stitches (per-stitch mode: the marked stitches add to the next one).
    bool mergeLongStitches(const RcElementPtr& segment, const PARI::CParameterPtr& skipCount, double& offsetX) override;
    bool markSkippedStitches(const RcElementPtr&, const PARI::CParameterPtr&, double&) override { return true; }
};

// A bool property of the action (true), added to its set or in a new one.
void setActionFlag(AElement& action, PARI::PARAM_ID id, bool value);
bool hasTrueFlag(const AElement* element, PARI::PARAM_ID id);

} // namespace USP
