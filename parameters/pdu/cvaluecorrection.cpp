#include "parameters/pdu/cvaluecorrection.h"

#include "persistence/plai/ipersistencemgr.h"
#include "trace/tcsi/tcsiassert.h"

namespace PDU {

CValueCorrection::CValueCorrection(const std::string& className, std::int16_t objectId)
    : mTable(className, objectId)
{
    if (objectId == 0)
        TCSI::assertFailed("cvaluecorrection", 30);
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
        mLoaded = persistence->loadObject(mTable);
}

double CValueCorrection::correct(double target) const
{
    if (!isLoaded())
        return 0;
    const std::vector<CCorrectionTable::CKeyValuePair*>& pairs = mTable.getPairs();
    const auto count = static_cast<std::int32_t>(pairs.size());
    if (count < 2) {
        // Too few pairs for a segment: a fault of the stored table.
        TCSI::assertFailed("ccorrectiontable", 198);
        return count == 1 ? pairs.front()->mSetting : 0;
    }
    std::int32_t index = mTable.findInterval(target);
    if (index <= 0)
        index = 0;
    if (index >= count - 1)
        index = count - 2;
    const CCorrectionTable::CKeyValuePair* p = mTable.getPair(index);
    const CCorrectionTable::CKeyValuePair* q = mTable.getPair(index + 1);
    if (q->mSetting == p->mSetting)
        return p->mSetting;
    return p->mSetting + (target - p->mTarget) * (q->mSetting - p->mSetting) / (q->mTarget - p->mTarget);
}

} // namespace PDU
