/*
 * Turns a parameter name into an EEPROM request to the embroidery module and controls when the
 * receiver hears answers. A read or write looks the name up in the list, attaches the receiver,
 * records the parameter id and passes a one-byte address to the generation's request method;
 * setBusy(false) detaches the receiver again. The rest publishes the standby time, streams the
 * list, whose entries this object owns, and holds the installed instance in an atomic pointer.
 */
#include "embroidery/emmcmd/imoduleeepromparameters.h"

#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/ceepromparameter.h"
#include "embroidery/emmcmd/emmcmdtrace.h"
#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/ccomplexmap.h"

#include <cstring>

namespace EMMCmd {

namespace {

    constinit std::atomic<IModuleEepromParameters*> gParameters { nullptr };

} // namespace

IModuleEepromParameters::IModuleEepromParameters()
{
    // The module's answers count only from a request on.
    detachFromChannel();
}

IModuleEepromParameters::~IModuleEepromParameters()
{
    for (auto& entry : mParameters)
        delete entry.second;
}

const CEepromParameter* IModuleEepromParameters::beginRequest(const std::string& name, std::string& address)
{
    const auto found = mParameters.find(name);
    if (found == mParameters.end() || found->second == nullptr)
        return nullptr;
    // Listening starts and the id is set before the caller sends, so an answer that comes at once
    // is heard and matched to this parameter. An unlisted name has returned by now and changes
    // neither.
    attachToChannel();
    mCurrentParameterId.store(PARI::getParameterId(name.c_str()));
    // Only the low byte goes out: id 0x1A4 gives 0xA4, which is 164.
    address.assign(1, static_cast<char>(found->second->getId() & 0xFF));
    return found->second;
}

bool IModuleEepromParameters::readParameter(const std::string& name)
{
    std::string address;
    const CEepromParameter* entry = beginRequest(name, address);
    if (entry == nullptr)
        return false;
    requestRead(address, entry->getDataLength());
    return true;
}

bool IModuleEepromParameters::writeParameter(const std::string& name, std::int32_t value)
{
    std::string address;
    if (beginRequest(name, address) == nullptr)
        return false;
    requestWriteValue(address, value);
    return true;
}

void IModuleEepromParameters::setBusy(bool busy)
{
    // Detaching comes before the flag is cleared, so a thread that sees busy as false finds the
    // receiver already detached. Setting busy does not attach; beginRequest does that.
    if (!busy)
        detachFromChannel();
    mBusy.store(busy);
}

std::uint32_t IModuleEepromParameters::readBigEndian32(const std::string& bytes)
{
    if (bytes.size() < 4)
        return 0;
    std::uint32_t value = 0;
    // The unsigned cast keeps a byte such as 0xFF from sign-extending over the bytes already
    // shifted in.
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
    return value;
}

void IModuleEepromParameters::publishStandbyTime()
{
    // A time not yet known counts as 0: power-on 500 alone gives 500, and with 120 working it
    // gives 380.
    const std::int32_t standby = CDriveSpeedParameters::readInt(PARI::EBY_MODULE_TIME_POWER_ON, 0)
        - CDriveSpeedParameters::readInt(PARI::EBY_MODULE_TIME_WORKING, 0);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::EBY_MODULE_TIME_STANDBY, new PARI::CVariant(standby))));
}

void IModuleEepromParameters::describe(SERI::ISerContext& sink)
{
    SERI::CComplexMap<TParameters> parameters("EepromParameters", this, &mParameters);
    sink.addCollection(parameters);
}

SERI::IComplexType* IModuleEepromParameters::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CEepromParameter::kClassName) == 0)
        return new CEepromParameter();
    if (getTraceArea().isEnabled(TCSI::eTraceError))
        traceText(TCSI::eTraceError,
            std::string(kClassName) + ": " + (className != nullptr ? className : "") + " is no "
                + CEepromParameter::kClassName);
    return nullptr;
}

IModuleEepromParameters* IModuleEepromParameters::getInstance() { return gParameters.load(); }

void IModuleEepromParameters::setInstance(IModuleEepromParameters* parameters)
{
    if (parameters == nullptr)
        return;
    IModuleEepromParameters* expected = nullptr;
    if (!gParameters.compare_exchange_strong(expected, parameters))
        ZEL_ASSERT_AT("emmcmd\\defaultconfig\\imoduleeepromparameters", 157, false);
}

void IModuleEepromParameters::removeInstance() { delete gParameters.exchange(nullptr); }

} // namespace EMMCmd
