#pragma once

#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/imovemoduleoffset.h"
#include "embroidery/emmcmd/emovestate.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>

namespace EMMCmd {

// Moves the module by a new correction offset. The serial variant ends it
// on the module's answer; without one it fails after a second.
template <class Derived> class CCmdEMMMoveModuleOffset : public CMDI::CTypedCmd<Derived> {
public:
    static constexpr std::int32_t kTimeoutMs = 1000;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute<Derived, std::int32_t>("OffsetX", &Derived::mOffsetX),
            CMDI::attribute<Derived, std::int32_t>("OffsetY", &Derived::mOffsetY));
    }

    void prepare() override
    {
        IModuleCmdCreator* creator = IModuleCmdCreator::getInstance();
        mMove.reset(creator != nullptr ? creator->createMoveModuleOffset() : nullptr);
    }
    void onCancel() override { mMove.reset(); }
    void onTimeout() override { this->notifyFailed(); }
    void doExecute() override
    {
        if (!mMove) {
            this->notifyFailed();
            return;
        }
        // Done at once means no new offset was taken: a failure too.
        const std::int32_t result = mMove->executeCmd(mOffsetX, mOffsetY);
        if (result == eDone || result == eFailed)
            this->notifyFailed();
        else if (result == ePending)
            this->startTimeout(kTimeoutMs);
    }

    IMoveModuleOffset* getMove() const { return mMove.get(); }

    std::int32_t mOffsetX = 0;
    std::int32_t mOffsetY = 0;

protected:
    CCmdEMMMoveModuleOffset() = default;

private:
    std::unique_ptr<IMoveModuleOffset> mMove;
};

} // namespace EMMCmd
