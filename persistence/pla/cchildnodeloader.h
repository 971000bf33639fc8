#pragma once

#include "persistence/pcc/ichildnodefactory.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <string>

namespace PLA {

// The children of one folder as a stored object: a collection
// "FolderEntries" of catalogue nodes, each an "Element" made by the
// creator. Elements that are no catalogue node are dropped with a trace;
// the node list is not owned.
class CChildNodeLoader : public SERI::IComplexType {
public:
    // The creator must be given.
    CChildNodeLoader(
        PCC::IChildNodeFactory::TNodeList* nodes, std::string className, SERI::IComplexTypeFactory* creator);

    const char* getClassName() const override { return mClassName.c_str(); }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

private:
    PCC::IChildNodeFactory::TNodeList* mNodes;
    std::string mClassName;
    SERI::IComplexTypeFactory* mCreator;
    std::uint16_t mObjectId = 0;
};

} // namespace PLA
