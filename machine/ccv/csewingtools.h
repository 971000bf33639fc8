#pragma once

#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PARI {
class CParamSetPacker;
}

namespace CCV {

// Closed intervals b0, e0, b1, e1, ... as a flat list.
using TRangeList = std::vector<double>;

// Where two range lists overlap; touching intervals meet in one point.
TRangeList intersectRanges(const TRangeList& a, const TRangeList& b);

// From the width ranges of presser foot, stitch plate and needle: where the
// needle may pierce and where the needle bar may stand, and whether the
// tools fit ("AdequateSewingTool").
class CCCVSewingToolHandler : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                              public CCVI::CMsgCCVConditionItemStateChanged::Sender {
public:
    CCCVSewingToolHandler();

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    void publishRange(std::int32_t id, const TRangeList* values);
};

// Loads the stored parameter set of the mounted needle or stitch plate
// whenever its name changes, and publishes its parameters.
class CCVToolLoader : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    ~CCVToolLoader() override;

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

protected:
    CCVToolLoader(const char* prefix, std::int32_t nameId, const char* failure);

private:
    std::string mPrefix;
    std::int32_t mNameId;
    const char* mFailure;
    std::unique_ptr<PARI::CParamSetPacker> mPacker;
};

class CCVNeedleLoader : public CCVToolLoader {
public:
    CCVNeedleLoader();
};

class CCVStitchplateLoader : public CCVToolLoader {
public:
    CCVStitchplateLoader();
};

// Switches threadless stitching from the mounted tools, the embroidery layer
// mode and the run mode.
class CCVThreadlessHandler : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                             public MACI::CMsgMACSystemModeChanged::Receiver {
public:
    CCVThreadlessHandler();

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;

    static bool isThreadlessRequired(std::int32_t runMode);

private:
    std::int32_t mLastRunMode;
};

} // namespace CCV
