#include "embroidery/emmcmdng/cmodulequeries.h"

#include "embroidery/emmcmdng/cebymodule.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

namespace EMMCmdNG {

namespace {

    constexpr std::int32_t kErrorProtocol = 8;
    constexpr std::int32_t kErrorNoAnswer = 4;

    std::uint8_t byteAt(const std::string& bytes, std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); }

    std::int32_t signedWord(const std::string& answer)
    {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(byteAt(answer, 1) * 256 + byteAt(answer, 2)));
    }

} // namespace

bool readVersionAnswer(const std::string& answer, char letter, std::string& version)
{
    if (answer.size() < 2 || answer[0] != letter)
        return false;
    std::uint8_t check = 0;
    for (std::size_t i = 0; i + 1 < answer.size(); ++i)
        check ^= byteAt(answer, i);
    if (check != byteAt(answer, answer.size() - 1))
        return false;
    version = "V" + answer.substr(1, answer.size() - 2);
    for (std::size_t at : { 3, 6 })
        if (at <= version.size())
            version.insert(at, ".");
    return true;
}

void publishModuleVersion(
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender& sender, const std::string& version)
{
    sender.send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::EBY_MODULE_APPLICATIONVERSION, new PARI::CVariant(version))));
}

void clearModuleErrorCode(EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender& sender)
{
    const MMU::CRcPtr<const EBYI::CMsgEBYErrorCode> last = EBYI::CMsgEBYErrorCode::getLastMessage();
    if (!last || last->getErrorCode() != 0)
        sender.send(0);
}

void CCmdEMMGetModulePosition::doExecute()
{
    mRetried = false;
    request("V", 4, kTimeoutMs);
}

void CCmdEMMGetModulePosition::evaluate(const std::string& answer)
{
    const char letter = answer.empty() ? '\0' : answer[0];
    if ((letter == 'v' || letter == 'w') && answer.size() >= 3) {
        if (letter == 'v') {
            CEbyModule::getInstance().setCurrentX(signedWord(answer));
            sendFurther("W", 4);
            return;
        }
        CEbyModule::getInstance().setCurrentY(signedWord(answer));
        clearModuleErrorCode(*this);
        finish(true);
        return;
    }
    detachFromChannel();
    EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(kErrorProtocol);
    trace("CCmdEMMGetModulePosition::onMsgEBYReceiveData(): error == eProtocol", TCSI::eTraceError);
    notifyFailed();
}

void CCmdEMMGetModulePosition::onNoAnswer()
{
    if (!mRetried) {
        mRetried = true;
        sendFurther("V", 4);
        startTimeout(kTimeoutMs);
        return;
    }
    detachFromChannel();
    EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(kErrorNoAnswer);
    notifyFailed();
}

void CCmdEMMGetAndSetModuleSensorsState::evaluate(const std::string& answer)
{
    if (answer.size() < 2 || answer[0] != 's') {
        detachFromChannel();
        EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(kErrorProtocol);
        notifyFailed();
        return;
    }
    const bool calibrated = (byteAt(answer, 1) & 0x06) == 0x06;
    // An item never reported counts as fulfilled.
    if (calibrated != CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(kCalibratedItem))
        CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
            kCalibratedItem, calibrated, false);
    clearModuleErrorCode(*this);
    finish(true);
}

void CCmdEMMGetModuleSensorsActiveState::evaluate(const std::string& answer)
{
    if (answer.size() < 3 || answer[0] != 's') {
        detachFromChannel();
        EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(kErrorProtocol);
        notifyFailed();
        return;
    }
    const std::uint8_t status = byteAt(answer, 2);
    EBYI::CMsgEBYModuleSensorsActiveState::CMsgEBYModuleSensorsActiveStateSender::send(
        (status & 0x08) != 0, (status & 0x10) != 0);
    finish(true);
}

} // namespace EMMCmdNG
