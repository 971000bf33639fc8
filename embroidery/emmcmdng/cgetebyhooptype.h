#pragma once

#include "embroidery/ebyi/cmsgebysenddata.h"
#include "embroidery/emmcmd/igetebyhooptype.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace EMMCmdNG {

// The hoop-type query "F": the module answers "f" and the hoop code. A new
// type sets the module hoop and publishes its correction offsets.
class CGetEbyHoopType : public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender, public EMMCmd::IGetEbyHoopType {
public:
    CGetEbyHoopType();

    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override;
    void requestHoopType() override;

    std::uint8_t getLastHoopType() const { return mLastHoopType; }

protected:
    CGetEbyHoopType(std::string command, std::int32_t answerSize);
    // Sets the type on the hoop; 1 without a hoop or EEPROM parameters.
    std::int32_t applyHoopType(std::uint8_t type);
    bool isOwnAnswer(std::int32_t id) const { return id == mRequestId.load(); }

private:
    std::string mCommand;
    std::int32_t mAnswerSize;
    std::uint8_t mLastHoopType = 0;
    std::atomic<std::int32_t> mRequestId { -1 };
};

// The extended query "K": the answer "k" adds the magnets' bits.
class CGetExtEbyHoopType : public CGetEbyHoopType {
public:
    CGetExtEbyHoopType();

    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override;
};

} // namespace EMMCmdNG
