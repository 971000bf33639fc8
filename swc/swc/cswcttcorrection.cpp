/*
 * Wraps a stored correction table so that look-ups work only on checked numbers. The constructor
 * inspects the pairs once and sets the loaded flag last, so each early return leaves the object
 * answering 0.
 */
#include "swc/swc/cswcttcorrection.h"

#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace SWC {

CSwcTTCorrection::CSwcTTCorrection(const std::string& tableName)
    : mName(tableName)
    , mCorrection(tableName, 1)
{
    if (!mCorrection.isLoaded())
        return;
    const std::vector<PDU::CCorrectionTable::CKeyValuePair*>& pairs = mCorrection.getTable().getPairs();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const PDU::CCorrectionTable::CKeyValuePair* pair = pairs[i];
        if (pair == nullptr || !std::isfinite(pair->mTarget) || !std::isfinite(pair->mSetting)) {
            traceText(TCSI::eTraceError,
                "CSwcTTCorrection: table " + mName + " refused, pair " + std::to_string(i) + " is not numeric");
            return;
        }
    }
    mLoaded = true;
}

// The cases go from no table to no points to one point, because a line needs two points; a single
// point therefore answers its setting for whatever key is asked.
double CSwcTTCorrection::correct(double key) const
{
    if (!mLoaded)
        return 0.0;
    const std::vector<PDU::CCorrectionTable::CKeyValuePair*>& pairs = mCorrection.getTable().getPairs();
    if (pairs.empty())
        return 0.0;
    if (pairs.size() == 1)
        return pairs.front()->mSetting;
    return mCorrection.correct(key);
}

} // namespace SWC
