#pragma once

#include "swc/swc/cswcttcorrection.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace SWC {

// The two-key value of a one-key correction table that holds, for each
// whole band of key 1, a run of key-2 points at key 2 + 10 x band: the two
// bands around key 1 blended by its fraction. False (value untouched)
// without a loaded table; traced at Info under the caller's name.
bool getTwoKeyValue(const CSwcTTCorrection* table, double key1, double key2, double& value, const char* traceName);

// A thread-tension look-up by two keys.
class ISwcThreadTensionTable {
public:
    virtual ~ISwcThreadTensionTable() = default;
    virtual bool getCorrespondingThreadTensionValue(double, double, double&) { return false; }
};

// The two-key look-up folded into one correction table.
class CSwcFakedTwoDimensionTable : public ISwcThreadTensionTable {
public:
    // Not loaded until its strategy reads the configuration; going without
    // a table (a boot that ends before that step) is no fault.
    CSwcFakedTwoDimensionTable() = default;

    // The correction table of the name; always true (a missing table only
    // leaves the look-ups without a value).
    bool load(const std::string& tableName);
    // True also without a table (the value then stays).
    bool getCorrespondingThreadTensionValue(double key1, double key2, double& value) override;
    const CSwcTTCorrection* getTable() const { return mCorrection.get(); }

private:
    std::unique_ptr<CSwcTTCorrection> mCorrection;
};

// The stored key/value table "SWC_TTARegPractical" the table strategies
// carry beside their look-up table.
class CSwcThreadTensionTable : public SERI::IComplexType, public ISwcThreadTensionTable {
public:
    static constexpr const char* kClassName = "SWC_TTARegPractical";
    using CTable = std::multimap<float, float>;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Traces its keys and has no value.
    bool getCorrespondingThreadTensionValue(double key1, double key2, double& value) override;
    CTable& getTable() { return mTable; }

private:
    std::uint16_t mObjectId = 0;
    CTable mTable;
};

} // namespace SWC
