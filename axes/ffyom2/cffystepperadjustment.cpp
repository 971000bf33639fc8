#include "axes/ffyom2/cffystepperadjustment.h"

#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isercontext.h"

namespace FFYOM2 {

void CFFYStepperAdjustment::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute table(getTableName(), &mTable);
    sink.addComplexAttribute(table);
}

void CFFYStepperAdjustment::load()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->hasClass(getClassName()))
        return;
    if (!persistence->loadObject(*this))
        return;
    mTable.prepare();
    mLoaded = true;
}

bool CFFYStepperAdjustment::findPosition(std::int32_t step, double& positionMm)
{
    return mLoaded && mTable.findPosition(step, positionMm);
}

} // namespace FFYOM2
