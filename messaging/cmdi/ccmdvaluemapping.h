#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/icmdcontext.h"

#include <cstdint>
#include <map>
#include <string>

namespace CMDI {

// A table from keys to values, entered under Name into the session's
// mapping context when it runs. In a script the table follows the
// attributes as one Size element and then Key and Value elements in turn.
class CCmdValueMapping : public CTypedCmd<CCmdValueMapping> {
public:
    ZEL_COMMAND(CCmdValueMapping)

    // The mappings of one session by name (not owned).
    class CValueMappingContext : public ICmdContext {
    public:
        using TMappings = std::map<std::string, CCmdValueMapping*>;

        void setMapping(const std::string& name, CCmdValueMapping* mapping) { mMappings[name] = mapping; }
        // Only when the name still stands for that mapping.
        void removeMapping(const std::string& name, const CCmdValueMapping* mapping);
        CCmdValueMapping* findMapping(const std::string& name) const;
        const TMappings& getMappings() const { return mMappings; }

    private:
        TMappings mMappings;
    };

    using TTable = std::map<double, double>;

    static auto attributes()
    {
        return std::make_tuple(
            attribute("Name", &CCmdValueMapping::mName), attribute("Type", &CCmdValueMapping::mType));
    }

    ~CCmdValueMapping() override;

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override;
    void doExecute() override;
    void onCancel() override;

    // The value of the key that equals the value exactly.
    bool mapValue(double value, double& mapped) const;
    TTable& getTable() { return mTable; }

    std::string mName;
    std::int32_t mType = 0;

private:
    void leaveContext();

    TTable mTable;
    CValueMappingContext* mEnteredIn = nullptr;
};

// Variable2 = the mapping MappingName applied to Variable1.
class CCmdMapVariableValues : public CTypedCmd<CCmdMapVariableValues> {
public:
    ZEL_COMMAND(CCmdMapVariableValues)

    static auto attributes()
    {
        return std::make_tuple(attribute("MappingName", &CCmdMapVariableValues::mMappingName),
            attribute("Variable1", &CCmdMapVariableValues::mVariable1),
            attribute("Variable2", &CCmdMapVariableValues::mVariable2));
    }

    void doExecute() override;

    std::string mMappingName;
    std::string mVariable1;
    std::string mVariable2;

private:
    // Found at the first run and kept for the later ones.
    CCmdValueMapping* mMapping = nullptr;
};

} // namespace CMDI
