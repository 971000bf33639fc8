#pragma once

#include "machine/vfm/ivirtualfunctioncb.h"

#include <cstdint>

namespace SWC {

class CInOperation;

// Runs one input operation of the operation table when its key function
// fires.
class COperationAdapter : public VFM::IVirtualFunctionCB {
public:
    // The operation must be given; the name is not copied.
    COperationAdapter(const char* name, CInOperation* operation, std::int32_t functionId);

    void onVirtualFunction() override { execute(); }
    void execute();
    std::int32_t getFunctionId() const { return mFunctionId; }
    void setFunctionId(std::int32_t id) { mFunctionId = id; }
    const char* getName() const { return mName; }
    CInOperation* getOperation() const { return mOperation; }

private:
    std::int32_t mFunctionId;
    const char* mName;
    CInOperation* mOperation;
};

} // namespace SWC
