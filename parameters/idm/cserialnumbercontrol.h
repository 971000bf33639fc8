#pragma once

#include "parameters/idmi/cmsgidmresetserial.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>

namespace IDM {

// The machine's serial number, kept in the EEPROM and in the stored
// configuration object "CSerialNumberControl" with the range of valid
// numbers. Published as parameter 819; an invalid number may be replaced
// once by a valid one, a valid one never changes. Lives on the IDM thread.
class CSerialNumberControl : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                             public SERI::IComplexType,
                             public IDMI::CMsgIDMResetSerial::CMsgIDMResetSerialReceiver {
public:
    static constexpr const char* kClassName = "CSerialNumberControl";
    static constexpr std::int32_t kParameterId = 819;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // The read-configuration step: whether the configuration was loaded.
    bool reconcile();
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const IDMI::CMsgIDMResetSerial& message) override;
    void onMsgPARChangeParameter(const PARI::CParameterPtr& requested);
    void onMsgIDMResetSerial();

    void publishSerialNumber();
    bool storeConfiguration();
    bool writeSerialNumberToEeprom(std::int32_t number);
    bool isValid(std::int32_t number) const { return mValidBegin <= number && number <= mValidEnd; }

    std::int32_t getSerialNumber() const { return mSerial; }
    void set(std::int32_t serial, std::int32_t begin, std::int32_t end)
    {
        mSerial = serial;
        mValidBegin = begin;
        mValidEnd = end;
    }

private:
    std::uint16_t mObjectId = 1;
    std::int32_t mSerial = 0;
    std::int32_t mValidBegin = 0;
    std::int32_t mValidEnd = 0;
};

} // namespace IDM
