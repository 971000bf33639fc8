#pragma once

#include "parameters/pdu/cadjustmenttableentry.h"
#include "parameters/pdu/ctableobject.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace PDU {

// Index / input / output triples with a range and an optional step of the
// input values.
class CAdjustmentTable : public CTableObject {
public:
    static constexpr const char* kClassName = "CAdjustmentTable";

    CAdjustmentTable() = default;
    ~CAdjustmentTable() override { deleteAll(mEntries); }
    CAdjustmentTable(const CAdjustmentTable&) = delete;
    CAdjustmentTable& operator=(const CAdjustmentTable&) = delete;

    // The entries read replace those held.
    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return kClassName; }
    // "Resolution" is written as 0 without a value; 0 read means none.
    void describe(SERI::ISerContext& sink) override;

    std::optional<std::int32_t> getResolution() const { return mResolution; }
    std::int32_t getMin() const { return mMin; }
    std::int32_t getMax() const { return mMax; }
    const std::vector<CAdjustmentTableEntry*>& getEntries() const { return mEntries; }

private:
    std::optional<std::int32_t> mResolution;
    std::int32_t mMin = 0;
    std::int32_t mMax = 0;
    std::vector<CAdjustmentTableEntry*> mEntries;
};

} // namespace PDU
