#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>

namespace UHD {
class CStepperCmdTriggerUMSRestricted;
}

namespace NPXOM2 {

// Ties a range of presser-foot positions to the main-shaft window the
// needle's moves are released in.
class CStepperCmdTriggerThickness : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CStepperCmdTriggerThickness";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    bool covers(float thickness) const { return mFabricThicknessMin <= thickness && thickness <= mFabricThicknessMax; }
    // Not owned; the handler's move trigger.
    void setTrigger(UHD::CStepperCmdTriggerUMSRestricted* trigger) { mTrigger = trigger; }
    // The move trigger's window becomes this one's.
    void apply();

    std::string mUMSWindow;
    float mFabricThicknessMin = 0.0F;
    float mFabricThicknessMax = 0.0F;

private:
    std::uint16_t mObjectId = 0;
    UHD::CStepperCmdTriggerUMSRestricted* mTrigger = nullptr;
};

} // namespace NPXOM2
