#include "axes/ffyi/cstepperaxisrange.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace FFYI {

namespace {

    template <class T> void add(SERI::ISerContext& sink, const char* name, T* field)
    {
        SERI::CSimpleAttribute<T> attribute(name, field);
        sink.addSimpleAttribute(attribute);
    }

} // namespace

void CStepperAxisRange::describeRange(SERI::ISerContext& sink)
{
    add(sink, "LogicalUnitRangeMin", &mLogicalUnitRangeMin);
    add(sink, "LogicalUnitRangeMax", &mLogicalUnitRangeMax);
    add(sink, "LogicalUnitMappingOrigin", &mLogicalUnitMappingOrigin);
    add(sink, "DeviceUnitRangeMin", &mDeviceUnitRangeMin);
    add(sink, "DeviceUnitRangeMax", &mDeviceUnitRangeMax);
    add(sink, "DeviceUnitMappingOrigin", &mDeviceUnitMappingOrigin);
    add(sink, "CalibrationSteps", &mCalibrationSteps);
    add(sink, "StepPositionAfterCalibration", &mStepPositionAfterCalibration);
}

} // namespace FFYI
