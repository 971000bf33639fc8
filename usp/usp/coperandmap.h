#pragma once

#include "trace/seri/icomplextype.h"
#include "usp/usp/ioperand.h"

#include <cstdint>
#include <map>
#include <string>

namespace PARI {
class CParamIdKeySet;
}

namespace USP {

class IOperandFactory;

// The reference properties of a segment: property operations keyed by
// parameter id, in ascending order, one per id. Stored as a collection named
// by the map's name ("OperandMap" unless renamed) of "Key" and "Value"; the
// XML envelope writer frames each entry with "<e>" and "</e>\r\n".
class COperandMap : public SERI::IComplexType {
public:
    using TEntries = std::map<std::uint32_t, IOperand*>;
    using const_iterator = TEntries::const_iterator;

    COperandMap();
    // Releases its own entries, then shares the other's and takes its name,
    // object id and operand factory.
    COperandMap(const COperandMap& other);
    COperandMap& operator=(const COperandMap& other);
    // Releases every operand.
    ~COperandMap() override;

    const char* getClassName() const override { return m_name.c_str(); }
    void describe(SERI::ISerContext& sink) override;
    // Needs the operand factory. A key read twice keeps its first operand;
    // an entry that is no property operation is dropped with an Error line.
    // Every operand read is counted once.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    std::int32_t getVersion() const override { return 0; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    void setVersion(std::int32_t) override {}

    // Counted, or null.
    RcOperandPtr find(std::uint32_t key) const;
    // Replaces the key's operand; false for null.
    bool set(std::uint32_t key, RcOperandPtr operand);
    // True when the key had an operand.
    bool remove(std::uint32_t key);
    void clear();
    // The ids of the entries' parameters; every entry must be a property
    // operation.
    void collectParameterIds(PARI::CParamIdKeySet& ids) const;
    // Hands the element to every operand.
    void attachToTree(AElement* element);
    std::int32_t size() const { return static_cast<std::int32_t>(mEntries.size()); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    IOperandFactory* getOperandFactory() const { return mFactory; }
    void setOperandFactory(IOperandFactory* factory) { mFactory = factory; }

private:
    void takeOver(const COperandMap& other);

    std::string m_name = "OperandMap";
    std::uint16_t mObjectId = 0;
    TEntries mEntries;
    IOperandFactory* mFactory = nullptr;
};

} // namespace USP
