/*
 * Keeps the identity values of the foot and sends each one out as it is set. A setter stores its
 * value first, then wraps the same value in a variant and a parameter, which goes out as a
 * parameter-changed message. Nothing compares old and new, so setting an unchanged value publishes
 * it again.
 */
#include "asl/asl/cvsrversions.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

namespace ASL {

void CVsrVersions::publish(std::int32_t id, const std::string& text)
{
    send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(text))));
}

void CVsrVersions::publish(std::int32_t id, float value)
{
    send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

void CVsrVersions::setSerialNumber(const std::string& text)
{
    mSerialNumber = text;
    publish(PARI::VSR_SERIALNUMBER, text);
}

void CVsrVersions::setChassisNumber(const std::string& text)
{
    mChassisNumber = text;
    publish(PARI::VSR_CHASSISNUMBER, text);
}

void CVsrVersions::setProductionDate(const std::string& text)
{
    mProductionDate = text;
    publish(PARI::VSR_PRODUCTIONDATE, text);
}

void CVsrVersions::setBootloaderVersion(const std::string& text)
{
    mBootloaderVersion = text;
    publish(PARI::VSR_BOOTLOADERVERSION, text);
}

void CVsrVersions::setApplicationVersion(const std::string& text)
{
    mApplicationVersion = text;
    publish(PARI::VSR_APPLICATIONVERSION, text);
}

void CVsrVersions::setHardwareRevision(const std::string& text)
{
    mHardwareRevision = text;
    publish(PARI::VSR_HARDWAREREVISION, text);
}

void CVsrVersions::setResolutionX(float value)
{
    mResolutionX = value;
    publish(PARI::VSR_SENSORRESOLUTION_X, value);
}

void CVsrVersions::setResolutionY(float value)
{
    mResolutionY = value;
    publish(PARI::VSR_SENSORRESOLUTION_Y, value);
}

// The reset goes through the setters instead of assigning the members, so receivers learn that the
// old identity is gone. A value added to the class needs its setter call here too, or it survives
// a reset.
void CVsrVersions::clear()
{
    setSerialNumber(std::string());
    setChassisNumber(std::string());
    setProductionDate(std::string());
    setBootloaderVersion(std::string());
    setApplicationVersion(std::string());
    setResolutionX(0.0F);
    setResolutionY(0.0F);
    setHardwareRevision(std::string());
}

} // namespace ASL
