#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>

namespace PFROstra2 {

// One row of the detection's table: the raw optical code and the foot id
// published for it.
class CSensor2Id : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CSensor2Id";

    CSensor2Id() = default;
    CSensor2Id(std::int32_t sensor, std::int32_t id)
        : mSensor(sensor)
        , mId(id)
    {
    }

    const char* getClassName() const override { return kClassName; }
    // "Sensor", "Id".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::int32_t mSensor = 0;
    std::int32_t mId = 0;

private:
    std::uint16_t mObjectId = 1;
};

} // namespace PFROstra2
