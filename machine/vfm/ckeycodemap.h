#pragma once

#include "machine/vfm/ckeycodemapentry.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <vector>

namespace VFM {

// The virtual functions of the machine's keys, stored as "VFM::CKeyCodeMap":
// one per process, loaded on first use and sorted by function code.
class CKeyCodeMap : public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "VFM::CKeyCodeMap";

    CKeyCodeMap() = default;
    ~CKeyCodeMap() override;
    CKeyCodeMap(const CKeyCodeMap&) = delete;
    CKeyCodeMap& operator=(const CKeyCodeMap&) = delete;

    // Made and loaded through the persistence manager at the first call; a
    // failed load leaves it empty.
    static CKeyCodeMap& getInstance();
    // Whether a use has made it and no release has taken it since.
    static bool exists();
    // Gone; the next use loads it again. The process calls it at its end;
    // tests do between cases.
    static void release();

    // Loads the stored map; false (and empty) when that fails.
    bool load();
    // Ascending by function code.
    void sort();

    // Binary search; null when the function has no entry.
    const CKeyCodeMapEntry* findEntry(std::uint16_t functionCode) const;
    // Whether an entry of the function lists the key.
    bool isKeyOfFunction(std::uint16_t functionCode, std::uint16_t keyCode) const;
    const std::vector<CKeyCodeMapEntry*>& getEntries() const { return mEntries; }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    // Entries only. An element of another class is stored data of the wrong
    // kind: read into a stand-in that the load then drops, with an Error
    // line.
    SERI::IComplexType* create(const char* className) override;

private:
    void clear();
    void dropRefused();

    std::uint16_t mObjectId = 1;
    std::vector<CKeyCodeMapEntry*> mEntries;
};

} // namespace VFM
