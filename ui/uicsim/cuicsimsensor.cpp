/*
 * Compares an emulated item with the one reading that means true and publishes the result as a
 * bool parameter when it changes.
 */
#include "ui/uicsim/cuicsimsensor.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "ui/uicsim/cuicsimmodelpfeitem.h"

namespace UICSim {

CUICSimSensor::CUICSimSensor(const SSensor& sensor)
    : mSensor(sensor)
    , mItem(new CUICSimModelPFEItem(sensor.item))
{
    mItem->addRef();
    mItem->addListener(this);
}

CUICSimSensor::~CUICSimSensor()
{
    mItem->removeListener(this);
    mItem->release();
}

void CUICSimSensor::modelChanged()
{
    // An exact match: for the feed dog only 0 is true.
    const bool on = mItem->getValue() == mSensor.trueAt;
    // Empty until the first report, so either state is then sent.
    if (mPublished == on)
        return;
    mPublished = on;
    send(PARI::CParameterPtr(new PARI::CParameter(mSensor.parameter, new PARI::CVariant(on))));
}

} // namespace UICSim
