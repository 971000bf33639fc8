#pragma once

#include "embroidery/emmcmd/iebystartpositionisinhooparea.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace EMMCmd {

// Succeeds when the start position lies in the current hoop; otherwise
// the variable names the hoop that would hold it (0 for none, also when
// it lies inside).
class CCmdEMMEbyStartPositionIsInHoopArea : public CMDI::CTypedCmd<CCmdEMMEbyStartPositionIsInHoopArea> {
public:
    ZEL_COMMAND(CCmdEMMEbyStartPositionIsInHoopArea)

    static auto attributes()
    {
        using C = CCmdEMMEbyStartPositionIsInHoopArea;
        return std::make_tuple(CMDI::attribute("HoopType", &C::mHoopType), CMDI::attribute("PositionX", &C::mPositionX),
            CMDI::attribute("PositionY", &C::mPositionY), CMDI::attribute("StitchIndex", &C::mStitchIndex));
    }

    void prepare() override;
    void onCancel() override { mCheck.reset(); }
    void doExecute() override;

    std::string mHoopType;
    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
    std::int32_t mStitchIndex = 0;

private:
    std::unique_ptr<IEbyStartPositionIsInHoopArea> mCheck;
};

} // namespace EMMCmd
