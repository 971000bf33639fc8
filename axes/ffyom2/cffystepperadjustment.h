#pragma once

#include "parameters/pdu/csteptable.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>

namespace FFYOM2 {

// The stored table from the feed's steps (relative to the device origin)
// to its position in mm, for the feed without upper feed. Loaded by class
// name; a table that is not stored leaves the conversions to mm failing.
class CFFYStepperAdjustment : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CFFYStepperAdjustment";

    CFFYStepperAdjustment() = default;
    ~CFFYStepperAdjustment() override = default;
    CFFYStepperAdjustment(const CFFYStepperAdjustment&) = delete;
    CFFYStepperAdjustment& operator=(const CFFYStepperAdjustment&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    // Loads and prepares the table when the class is stored.
    void load();
    bool isLoaded() const { return mLoaded; }
    // The position of the row nearest to the step; false without a table.
    bool findPosition(std::int32_t step, double& positionMm);
    PDU::CStepTable& getTable() { return mTable; }

protected:
    // The attribute the table is stored under.
    virtual const char* getTableName() const { return "FFYStepperAdjustmentTable"; }

private:
    bool mLoaded = false;
    std::uint16_t mObjectId = 1;
    PDU::CStepTable mTable;
};

// The same while the upper feed is in use.
class CFFYStepperAdjustmentUFY : public CFFYStepperAdjustment {
public:
    static constexpr const char* kClassName = "CFFYStepperAdjustmentUFY";

    const char* getClassName() const override { return kClassName; }

protected:
    const char* getTableName() const override { return "FFYStepperAdjustmentTableUFY"; }
};

} // namespace FFYOM2
