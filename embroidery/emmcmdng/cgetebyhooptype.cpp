#include "embroidery/emmcmdng/cgetebyhooptype.h"

#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/imoduleeepromparameters.h"
#include "embroidery/emmcmd/emovestate.h"
#include "embroidery/emmcmdng/emmcmdngtrace.h"

#include <utility>

namespace EMMCmdNG {

CGetEbyHoopType::CGetEbyHoopType()
    : CGetEbyHoopType("F", 2)
{
}

CGetEbyHoopType::CGetEbyHoopType(std::string command, std::int32_t answerSize)
    : mCommand(std::move(command))
    , mAnswerSize(answerSize)
{
}

void CGetEbyHoopType::requestHoopType() { mRequestId.store(static_cast<std::int32_t>(send(mCommand, mAnswerSize))); }

std::int32_t CGetEbyHoopType::applyHoopType(std::uint8_t type)
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    EMMCmd::IModuleEepromParameters* parameters = EMMCmd::IModuleEepromParameters::getInstance();
    if (hoop == nullptr || parameters == nullptr)
        return EMMCmd::eFailed;
    hoop->onModuleHoopCode(type);
    if (type != mLastHoopType) {
        mLastHoopType = type;
        parameters->publishCorrectionOffsets();
    }
    return EMMCmd::eDone;
}

std::int32_t CGetEbyHoopType::evaluateResponse(const std::string& answer, std::int32_t id)
{
    if (!isOwnAnswer(id))
        return EMMCmd::ePending;
    if (answer.size() < 2 || answer[0] != 'f')
        return EMMCmd::eFailed;
    return applyHoopType(static_cast<std::uint8_t>(answer[1]) & 0x0F);
}

CGetExtEbyHoopType::CGetExtEbyHoopType()
    : CGetEbyHoopType("K", 3)
{
}

std::int32_t CGetExtEbyHoopType::evaluateResponse(const std::string& answer, std::int32_t id)
{
    if (!isOwnAnswer(id))
        return EMMCmd::ePending;
    if (answer.size() < 3 || answer[0] != 'k')
        return EMMCmd::eFailed;
    std::uint8_t type = static_cast<std::uint8_t>(answer[1]) & 0x0F;
    const auto magnets = static_cast<std::uint8_t>(answer[2]);
    if (type != 0) {
        if ((magnets & 0x04) != 0) {
            traceText(TCSI::eTraceError, "Hoop detection failed. Magnets have different polarity");
            type = 0;
        } else {
            type = static_cast<std::uint8_t>(type | ((magnets & 0x03) << 4));
        }
    }
    return applyHoopType(type);
}

} // namespace EMMCmdNG
