/*
 * Describes a fabric thickness range and a main-shaft window to the serializer, and on apply()
 * hands that window to the attached trigger. apply() doesn't test the range, which is left to
 * covers(), and without a trigger it does nothing.
 */
#include "axes/npxom2/csteppercmdtriggerthickness.h"

#include "io/uhd/csteppercmdtriggerumsrestricted.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace NPXOM2 {

void CStepperCmdTriggerThickness::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> window("UMSWindow", &mUMSWindow);
    sink.addSimpleAttribute(window);
    SERI::CSimpleAttribute<float> min("FabricThicknessMin", &mFabricThicknessMin);
    sink.addSimpleAttribute(min);
    SERI::CSimpleAttribute<float> max("FabricThicknessMax", &mFabricThicknessMax);
    sink.addSimpleAttribute(max);
}

void CStepperCmdTriggerThickness::apply()
{
    if (mTrigger != nullptr)
        mTrigger->setWindow(mUMSWindow);
}

} // namespace NPXOM2
