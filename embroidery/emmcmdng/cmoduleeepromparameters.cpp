#include "embroidery/emmcmdng/cmoduleeepromparameters.h"

#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmdng/cebymodule.h"
#include "embroidery/emmcmdng/emmcmdngtrace.h"
#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"

#include <cmath>
#include <vector>
#include <utility>

namespace EMMCmdNG {

namespace {

    constexpr std::uint8_t kAck = 0x06;
    constexpr std::uint8_t kAddressOffsetX = 6;
    constexpr std::uint8_t kAddressOffsetY = 7;
    constexpr std::uint8_t kAddressValue = 9;

    std::uint8_t byteAt(const std::string& bytes, std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); }

    std::uint8_t xorOf(const std::string& bytes, std::size_t from, std::size_t to)
    {
        std::uint8_t check = 0;
        for (std::size_t i = from; i < to; ++i)
            check ^= byteAt(bytes, i);
        return check;
    }

} // namespace

CModuleEepromParameters::CModuleEepromParameters()
{
    const std::pair<std::int32_t, std::vector<const char*>> groups[] = {
        { 0, { "Jumbo", "Maxi", "ClampMB", "Mag-L", "Mag-MB", "Mag-M" } },
        { 1, { "JumboXL" } },
        { 2, { "Midi", "Oval", "L-FA", "Medium", "Small", "ClampM", "ClampS", "S-Std", "S-Mini" } },
        { 3, { "Mega" } },
    };
    for (const auto& [group, names] : groups) {
        mGroups[static_cast<std::size_t>(group)].mGroup = group;
        for (const char* name : names)
            mGroupOfHoop[name] = &mGroups[static_cast<std::size_t>(group)];
    }
}

std::uint8_t CModuleEepromParameters::encodeOffset(std::int32_t offset)
{
    if (offset < -63 || offset > 63)
        return 0;
    return static_cast<std::uint8_t>(offset < 0 ? 3 - 4 * offset : 4 * offset + 1);
}

std::optional<std::int32_t> CModuleEepromParameters::decodeOffset(std::uint8_t code)
{
    if ((code & 0x01) == 0)
        return std::nullopt;
    const std::int32_t magnitude = code >> 2;
    return (code & 0x02) != 0 ? -magnitude : magnitude;
}

CModuleEepromParameters::SGroup* CModuleEepromParameters::findGroup(const std::string& hoopName)
{
    const auto found = mGroupOfHoop.find(hoopName);
    return found != mGroupOfHoop.end() ? found->second : nullptr;
}

CModuleEepromParameters::SGroup* CModuleEepromParameters::currentGroup()
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (hoop == nullptr)
        return nullptr;
    const HGD::CHoop* definition = HGD::CHoopMgr::getInstance().getHoop(hoop->getHoopType());
    if (definition == nullptr || definition->getHoopName() == "Undef")
        return nullptr;
    return findGroup(definition->getHoopName());
}

bool CModuleEepromParameters::loadModuleParameterList()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    return persistence != nullptr && persistence->loadObject(*this);
}

void CModuleEepromParameters::sendRequest(const std::string& frame, std::int32_t responseSize)
{
    mRequestId.store(
        static_cast<std::int32_t>(EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send(frame, responseSize)));
}

void CModuleEepromParameters::requestRead(const std::string& address, std::uint32_t length)
{
    sendRequest("L" + address.substr(0, 1), static_cast<std::int32_t>(length) + 4);
}

void CModuleEepromParameters::requestWriteValue(const std::string& address, std::int32_t value)
{
    if (address.empty())
        return;
    std::string frame = "E" + address.substr(0, 1);
    const std::uint8_t kind = byteAt(address, 0);
    if (kind == kAddressOffsetX || kind == kAddressOffsetY) {
        SGroup* group = currentGroup();
        if (group == nullptr)
            return;
        (kind == kAddressOffsetX ? group->mCodeX : group->mCodeY) = encodeOffset(value);
        for (const SGroup& each : mGroups)
            frame += static_cast<char>(kind == kAddressOffsetX ? each.mCodeX : each.mCodeY);
    } else if (kind == kAddressValue) {
        for (std::int32_t shift = 24; shift >= 0; shift -= 8)
            frame += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
    } else {
        return;
    }
    frame += static_cast<char>(xorOf(frame, 2, frame.size()));
    sendRequest(frame, 4);
}

void CModuleEepromParameters::requestWriteText(const std::string& address, const std::string& text)
{
    std::string frame = "E" + address.substr(0, 1);
    for (char c : text)
        if (c >= '0' && c <= '9')
            frame += c;
    frame += static_cast<char>(xorOf(frame, 2, frame.size()));
    sendRequest(frame, 4);
}

void CModuleEepromParameters::onMsgEBYReceiveData(const EBYI::CMsgEBYReceiveData& message)
{
    if (message.getSenderId() != mRequestId.load())
        return;
    const std::string& answer = message.getDataReceived();
    if (answer.empty() || byteAt(answer, 0) != kAck) {
        EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(3);
        return;
    }
    const char kind = answer.size() > 1 ? answer[1] : '\0';
    if (kind == 'l' && answer.size() >= 4) {
        evaluateData(answer);
    } else if (kind == 'e' && answer.size() >= 4) {
        evaluateStatus(answer);
    } else {
        EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(8);
        traceText(TCSI::eTraceError, "CModuleEepromParameters::onMsgEBYReceiveData(): error == eProtocol");
    }
}

void CModuleEepromParameters::evaluateData(const std::string& answer)
{
    const std::size_t n = answer.size();
    const std::string payload = answer.substr(3, n - 4);
    if (xorOf(payload, 0, payload.size()) != byteAt(answer, n - 1)) {
        EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(2);
        return;
    }
    const std::int32_t id = getCurrentParameterId();
    if (id == PARI::EBY_MODULE_CORRECTION_OFFSET_X || id == PARI::EBY_MODULE_CORRECTION_OFFSET_Y) {
        const bool x = id == PARI::EBY_MODULE_CORRECTION_OFFSET_X;
        for (std::size_t i = 0; i < mGroups.size() && i < payload.size(); ++i)
            (x ? mGroups[i].mCodeX : mGroups[i].mCodeY) = byteAt(payload, i);
        const SGroup* group = currentGroup();
        const std::optional<std::int32_t> offset
            = group != nullptr ? decodeOffset(x ? group->mCodeX : group->mCodeY) : std::nullopt;
        publishInt(id, offset.value_or(0));
    } else if (id == PARI::EBY_MODULE_SERIAL_NUMBER) {
        publishText(id, payload);
    } else if (id == PARI::EBY_MODULE_PURCHASE_DATE) {
        std::string date;
        if (!payload.empty() && (byteAt(payload, 0) & 0x0F) != 0x0F) {
            // The module gives the digits either as numbers or as characters.
            for (char c : payload)
                date += static_cast<std::uint8_t>(c) < 10 ? static_cast<char>('0' + c) : c;
            if (date.size() > 4)
                date.insert(4, ".");
            if (date.size() > 2)
                date.insert(2, ".");
        }
        publishText(id, date);
    } else if (id == PARI::EBY_MODULE_TIME_POWER_ON || id == PARI::EBY_MODULE_TIME_WORKING) {
        const double seconds = readBigEndian32(payload);
        publishInt(id, static_cast<std::int32_t>(seconds / 60.0 + 0.5));
        publishStandbyTime();
    }
}

void CModuleEepromParameters::evaluateStatus(const std::string& answer)
{
    const std::int32_t code = byteAt(answer, 2) * 256 + byteAt(answer, 3);
    if (code != 0) {
        CEbyModule::getInstance().traceModuleError(code);
        return;
    }
    const std::int32_t id = getCurrentParameterId();
    if (id == PARI::EBY_MODULE_CORRECTION_OFFSET_X || id == PARI::EBY_MODULE_CORRECTION_OFFSET_Y
        || id == PARI::EBY_MODULE_TIME_POWER_ON) {
        std::int32_t value = 0;
        if (PARI::getIntParameterValue(static_cast<PARI::PARAM_ID>(id), value))
            publishInt(id, value);
    } else if (id == PARI::EBY_MODULE_PURCHASE_DATE) {
        std::string date;
        if (PARI::getStringParameterValue(static_cast<PARI::PARAM_ID>(id), date))
            publishText(id, date);
    }
}

void CModuleEepromParameters::publishCorrectionOffsets()
{
    const SGroup* group = currentGroup();
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (group != nullptr) {
        x = decodeOffset(group->mCodeX).value_or(0);
        y = decodeOffset(group->mCodeY).value_or(0);
    }
    publishInt(PARI::EBY_MODULE_CORRECTION_OFFSET_X, x);
    publishInt(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, y);
}

void CModuleEepromParameters::publishInt(std::int32_t id, std::int32_t value)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

void CModuleEepromParameters::publishText(std::int32_t id, const std::string& text)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(text))));
}

} // namespace EMMCmdNG
