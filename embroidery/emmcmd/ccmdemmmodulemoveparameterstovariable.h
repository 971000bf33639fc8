#pragma once

#include "embroidery/emmcmd/imodulemoveparameters.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace EMMCmd {

// The front item's move parameters into the variables, after the speeds
// are brought up to date; its row goes to the items' CSV trace.
class CCmdEMMModuleMoveParametersToVariable : public CMDI::CTypedCmd<CCmdEMMModuleMoveParametersToVariable> {
public:
    ZEL_COMMAND(CCmdEMMModuleMoveParametersToVariable)

    static auto attributes()
    {
        using C = CCmdEMMModuleMoveParametersToVariable;
        return std::make_tuple(CMDI::attribute("DriveSpeed", &C::mDriveSpeed),
            CMDI::attribute("EfRelease", &C::mEfRelease), CMDI::attribute("EfStop", &C::mEfStop),
            CMDI::attribute("UseExtMoveCmd", &C::mUseExtMoveCmd), CMDI::attribute("RampSetId", &C::mRampSetId));
    }

    void prepare() override;
    void onCancel() override { mParameters.reset(); }
    void doExecute() override;

    std::string mDriveSpeed;
    std::string mEfRelease;
    std::string mEfStop;
    std::string mUseExtMoveCmd;
    std::string mRampSetId;

private:
    std::unique_ptr<IModuleMoveParameters> mParameters;
    // The CSV header goes before the first row that is traced.
    bool mHeader = true;
};

} // namespace EMMCmd
