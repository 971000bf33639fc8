/*
 * Keeps the serial number in the EEPROM and in the stored configuration in step, judged by the
 * valid range that the configuration holds. reconcile comes first: it loads the object, lets a
 * valid EEPROM number win and otherwise repairs the EEPROM from the configuration. Change requests
 * and resets then arrive as messages. All three paths end by publishing the number in force, so
 * listeners also hear the outcome of a refused request.
 */
#include "parameters/idm/cserialnumbercontrol.h"

#include "parameters/idm/idmtrace.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/plai/caccesssynch.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <string>

namespace IDM {

void CSerialNumberControl::describe(SERI::ISerContext& sink)
{
    // The sink gets pointers to the fields, so one description serves loading and storing.
    // Renaming an attribute would cut the tie to configurations already stored.
    SERI::CSimpleAttribute<std::int32_t> serial("Serial", &mSerial);
    sink.addSimpleAttribute(serial);
    SERI::CSimpleAttribute<std::int32_t> begin("ValidBegin", &mValidBegin);
    sink.addSimpleAttribute(begin);
    SERI::CSimpleAttribute<std::int32_t> end("ValidEnd", &mValidEnd);
    sink.addSimpleAttribute(end);
}

bool CSerialNumberControl::reconcile()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(*this);
    // Without a loaded range there is nothing to judge a request by, so requests are not heard at
    // all.
    if (loaded)
        listenToParameter(kParameterId, true);

    std::uint32_t stored = 0;
    bool read = false;
    {
        // The block gives the EEPROM free right after the read, before the store below waits and
        // before writeSerialNumberToEeprom acquires it again.
        FSAI::IEepromDevice::CAcquire lock;
        if (FSAI::IEepromDevice::exists())
            read = FSAI::IEepromDevice::getInstance()->readSerialNumber(stored);
    }
    // A failed read counts as 0. The next test still asks for read, because 0 would be valid in
    // the range 0 to 0.
    const auto e = static_cast<std::int32_t>(read ? stored : 0);
    if (read && isValid(e)) {
        // The EEPROM wins: with the range 1000 to 1999, 1234 in the EEPROM and 1500 in the
        // configuration, 1234 is taken and stored.
        if (e != mSerial) {
            mSerial = e;
            storeConfiguration();
            trace(TCSI::eTraceWarning, "Write valid Serial Number " + std::to_string(e) + " to configuration");
        }
    } else {
        trace(TCSI::eTraceError, "Ivalid Serial Number " + std::to_string(e) + " in EEPROM");
        // Without its stored configuration the range is 0 to 0: a number of
        // that repairs nothing, and the EEPROM keeps what it holds.
        if (loaded && isValid(mSerial)) {
            writeSerialNumberToEeprom(mSerial);
            trace(TCSI::eTraceError, "Write valid Serial Number " + std::to_string(mSerial) + " to EEPROM");
        } else {
            trace(TCSI::eTraceError, "Refuse writin invalid Serial Number " + std::to_string(mSerial) + " to EEPROM");
        }
    }
    publishSerialNumber();
    return loaded;
}

void CSerialNumberControl::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    onMsgPARChangeParameter(message.getParameter());
}

void CSerialNumberControl::onMessage(const IDMI::CMsgIDMResetSerial&) { onMsgIDMResetSerial(); }

void CSerialNumberControl::onMsgPARChangeParameter(const PARI::CParameterPtr& requested)
{
    // A request without a parameter or with an empty value changes nothing; it only gets the
    // current number published.
    PARI::CVariant* value = requested ? requested->getValue(PARI::LAYER_TEMP, true) : nullptr;
    if (value != nullptr && !value->isEmpty()) {
        // A request from outside may carry a value that is no number.
        const bool numeric = value->convertsTo(PARI::LONG);
        const std::int32_t b = numeric ? value->getInt() : 0;
        if (!numeric) {
            trace(TCSI::eTraceError,
                "Unable to change " + std::string(isValid(mSerial) ? "valid" : "invalid") + " Serial Number ("
                    + std::to_string(mSerial) + ") to a value of type " + std::to_string(value->getType()));
        } else if (isValid(mSerial)) {
            trace(TCSI::eTraceError,
                "Unable to change valid Serial Number (" + std::to_string(mSerial) + ") to " + std::to_string(b));
        } else if (!isValid(b)) {
            trace(TCSI::eTraceError,
                "Unable to change invalid Serial Number (" + std::to_string(mSerial) + ") to invalid "
                    + std::to_string(b));
        } else if (writeSerialNumberToEeprom(b)) {
            // Reached only after the EEPROM took the number. After a failed write the old invalid
            // number stays, and a later request can try again.
            mSerial = b;
            storeConfiguration();
            trace(TCSI::eTraceWarning, "New Serial Number: " + std::to_string(b));
        }
    }
    publishSerialNumber();
}

void CSerialNumberControl::onMsgIDMResetSerial()
{
    trace(TCSI::eTraceWarning, "Reset Serial Number: " + std::to_string(mSerial));
    // 0 lies outside a range such as 1000 to 1999, so the next valid request is accepted again.
    mSerial = 0;
    {
        FSAI::IEepromDevice::CAcquire lock;
        if (FSAI::IEepromDevice::exists())
            FSAI::IEepromDevice::getInstance()->writeSerialNumber(0);
    }
    storeConfiguration();
    publishSerialNumber();
}

void CSerialNumberControl::publishSerialNumber()
{
    // An invalid number is published as a parameter with a null value, never as the number itself.
    PARI::CVariant* value = isValid(mSerial) ? new PARI::CVariant(mSerial) : nullptr;
    send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(kParameterId), value)));
}

bool CSerialNumberControl::storeConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr)
        return false;
    PLAI::CAccessSynch synch;
    persistence->storeObject(*this, &synch);
    // synch lives on this stack frame and receives the result through its pointer, so the function
    // must not return before the store has reported.
    synch.waitForCompletion();
    return synch.isSuccess();
}

bool CSerialNumberControl::writeSerialNumberToEeprom(std::int32_t number)
{
    // Held until the return, so it covers the check for a device as well as the write.
    FSAI::IEepromDevice::CAcquire lock;
    if (!FSAI::IEepromDevice::exists())
        return false;
    return FSAI::IEepromDevice::getInstance()->writeSerialNumber(static_cast<std::uint32_t>(number));
}

} // namespace IDM
