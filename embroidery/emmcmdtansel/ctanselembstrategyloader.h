#pragma once

#include "embroidery/emmcmdtansel/drivespeedkernel.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace EMMCmdTansel {

// The stored parameter table "EMBSRampStrategy" of the drive-speed kernel:
// exactly 2737 values under "Data"; any other count fails the read and
// leaves the table as it was.
class CTanselEMBStrategyLoader : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "EMBSRampStrategy";
    using TTable = double[kKernelTableSize];

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override;

    // None before the first read.
    const TTable* getTable() const { return mTable ? &mTable->values : nullptr; }

private:
    std::uint16_t mObjectId = 1;
    std::vector<double> mData;
    struct STable {
        TTable values;
    };
    std::unique_ptr<STable> mTable;
};

} // namespace EMMCmdTansel
