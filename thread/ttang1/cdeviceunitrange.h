#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <limits>

namespace TTANG1 {

// The tension stepper's usable range. A calibrated end that lies outside
// the configured range (past its own end, or past the other one) is pulled
// back to the configured end by a change request, once per distinct
// calibrated value.
class CDeviceUnitRange : public SERI::IComplexType,
                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                         public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
public:
    static constexpr const char* kClassName = "TTA_DeviceUnitRange";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::int32_t getMax();
    std::int32_t getMin();
    // False when the value had to be pulled into [getMin, getMax].
    bool clamp(std::int32_t& steps);
    std::int32_t getSpan() const { return mMax - mMin; }

    std::int32_t mMin = 0;
    std::int32_t mMax = 0;

private:
    // The calibrated end, or the configured one (asked for again) when the
    // calibrated one lies outside the configured range.
    std::int32_t calibratedEnd(PARI::PARAM_ID id, bool upper, std::int32_t& lastSeen);

    std::uint16_t mObjectId = 0;
    std::int32_t mLastCalibratedMax = std::numeric_limits<std::int32_t>::max();
    std::int32_t mLastCalibratedMin = std::numeric_limits<std::int32_t>::min();
};

} // namespace TTANG1
