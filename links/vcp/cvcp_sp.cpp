#include "links/vcp/cvcp_sp.h"

#include "drive/ussi/cmsgussstate.h"
#include "links/vcp/cvcplogger.h"
#include "links/vcp/vcptrace.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"

#include <cstdio>

namespace VCP {

namespace {
    constexpr std::uint8_t kCommandRead = 0;
    constexpr std::uint8_t kCommandWrite = 1;
    constexpr std::uint8_t kCommandExecute = 2;
    // Session and command.
    constexpr std::int32_t kCommandBytes = 3;
    // Session, command and parameter id.
    constexpr std::int32_t kParameterBytes = 5;

    constexpr std::int32_t kNeedleItem = 21;
    constexpr std::int32_t kUpperThreadItem = 34;
    constexpr std::int32_t kLowerThreadItem = 36;
    constexpr std::int32_t kPresserFootIsUp = 54;
    constexpr std::int32_t kFeedDogIsUp = 55;

    std::int32_t sessionOf(const VCPI::CVCPPackage& package)
    {
        return package.getPayloadByte(0) * 128 + package.getPayloadByte(1);
    }

    std::int32_t parameterIdOf(const VCPI::CVCPPackage& package)
    {
        return package.getPayloadByte(3) * 128 + package.getPayloadByte(4);
    }

    // The payload from the index up to a 0 byte or the payload's end.
    std::string textFrom(const VCPI::CVCPPackage& package, std::int32_t from)
    {
        std::string text;
        const std::int32_t length = package.getPayloadLength();
        for (std::int32_t i = from; i < length; ++i) {
            const std::uint8_t byte = package.getPayloadByte(i);
            if (byte == 0)
                break;
            text.push_back(static_cast<char>(byte));
        }
        return text;
    }

    // The latest published value, or none.
    PARI::CVariant* latestValue(const PARI::CParameterPtr& parameter)
    {
        if (parameter.isNull())
            return nullptr;
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr && !value->isEmpty() ? value : nullptr;
    }

    bool isTrue(std::int32_t id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        const PARI::CVariant* value = latestValue(parameter);
        return value != nullptr && (value->isBool() || value->isNumeric()) && value->getBool();
    }

    bool isKnownId(std::int32_t id) { return id >= 1 && id <= PARI::kHighestParameterId; }

    // The text form without the quotes of a string.
    std::string valueText(const PARI::CVariant& value)
    {
        std::string text;
        value.toText(text);
        if (!text.empty() && text.front() == '"')
            text.erase(0, 1);
        const std::size_t quote = text.find_last_of('"');
        if (quote != std::string::npos && text.find_first_not_of(' ', quote + 1) == std::string::npos)
            text.erase(quote, 1);
        return text;
    }
} // namespace

std::string buildSPAnswer(const VCPI::CVCPPackage& request, bool done, const std::string* text)
{
    const std::int32_t session = sessionOf(request);
    const std::int32_t source = request.getSource();
    std::string payload;
    payload.push_back(static_cast<char>(session / 128));
    payload.push_back(static_cast<char>(session % 128));
    payload.push_back(static_cast<char>(request.getPayloadByte(2) | 0x40));
    payload.push_back(done ? '\x00' : '\x01');
    if (text != nullptr) {
        // The start byte cannot travel inside a package: the peer would cut
        // the answer there.
        bool replaced = false;
        for (char c : *text) {
            if (static_cast<std::uint8_t>(c) == VCPI::CVCPPackage::kStartByte) {
                payload.push_back('?');
                replaced = true;
            } else {
                payload.push_back(c);
            }
        }
        if (replaced)
            traceText(TCSI::eTraceInfo, "SP: StartOfPackage-Byte in answer text sent as ?");
        payload.push_back('\x00');
    }
    const auto length = static_cast<std::int32_t>(payload.size());
    std::string bytes { '\xAA', '\x21' };
    bytes.push_back(static_cast<char>(length / 128));
    bytes.push_back(static_cast<char>(length % 128));
    bytes.append({ '\x00', '\x00' });
    bytes.push_back(static_cast<char>(source / 128));
    bytes.push_back(static_cast<char>(source % 128));
    return bytes + payload;
}

CVCP_SP::CVCP_SP(TWriteRequests& writeRequests, TScriptAnswers& scriptAnswers, OMThread* thread)
    : mWriteRequests(writeRequests)
    , mScriptAnswers(scriptAnswers)
    , mThread(thread)
{
}

void CVCP_SP::answer(const VCPI::CVCPPackage& request, bool done, const std::string* text)
{
    publish(buildSPAnswer(request, done, text));
}

void CVCP_SP::handle(const VCPI::CVCPPackagePtr& package)
{
    if (package.isNull() || !package->isValid()) {
        traceText(TCSI::eTraceError, "SP Protocol is not valid");
        return;
    }
    // Without a command byte there is nothing to answer with.
    if (package->getPayloadLength() < kCommandBytes)
        return;
    switch (package->getPayloadByte(2)) {
    case kCommandRead:
        readParameter(package);
        break;
    case kCommandWrite:
        writeParameter(package);
        break;
    case kCommandExecute:
        executeScript(package);
        break;
    default:
        break;
    }
}

std::int32_t CVCP_SP::computeStatusFlags()
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    std::int32_t flags = 0;
    if (CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(kNeedleItem))
        flags |= 1 << 0;
    if (isTrue(kPresserFootIsUp))
        flags |= 1 << 1;
    if (CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(kUpperThreadItem))
        flags |= 1 << 2;
    if (CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(kLowerThreadItem))
        flags |= 1 << 3;
    if (subMode != kInterfaceSerialSubMode)
        flags |= 1 << 4;
    if (USSI::CMsgUSSState::getLastActive())
        flags |= 1 << 5;
    if (isTrue(kFeedDogIsUp))
        flags |= 1 << 7;
    return flags;
}

void CVCP_SP::readParameter(const VCPI::CVCPPackagePtr& package)
{
    if (package->getPayloadLength() < kParameterBytes) {
        answer(*package, false);
        return;
    }
    const std::int32_t session = sessionOf(*package);
    const std::int32_t id = parameterIdOf(*package);
    std::string text;
    if (id != 0) {
        traceText(TCSI::eTraceInfo,
            std::string("SP:readParameter: ") + PARI::getParameterName(id) + " SessionId: " + std::to_string(session));
        const PARI::CParameterPtr parameter = isKnownId(id) ? PARI::getParameter(id) : PARI::CParameterPtr();
        if (const PARI::CVariant* value = latestValue(parameter))
            text = valueText(*value);
        traceText(TCSI::eTraceInfo, "SP:Value " + text);
    } else {
        traceText(TCSI::eTraceWarning, "SP:readParameter: StatusFlags SessionID: " + std::to_string(session));
        logEntry("Read Statusflags");
        const std::int32_t flags = computeStatusFlags();
        const auto bit = [flags](int n) { return std::to_string((flags >> n) & 1); };
        traceText(TCSI::eTraceWarning,
            "SP:Value Needle " + bit(0) + " Foot " + bit(1) + " UThread " + bit(2) + " LThread " + bit(3) + " Busy "
                + bit(4) + " SafetyCircuit " + bit(5) + " Drive 0 FeedDog " + bit(7));
        text = std::to_string(flags);
    }
    answer(*package, true, &text);
}

void CVCP_SP::writeParameter(const VCPI::CVCPPackagePtr& package)
{
    if (package->getPayloadLength() < kParameterBytes) {
        answer(*package, false);
        return;
    }
    const std::int32_t id = parameterIdOf(*package);
    bool refused = false;
    for (auto it = mWriteRequests.begin(); it != mWriteRequests.end();) {
        if ((*it)->isAnswered()) {
            it = mWriteRequests.erase(it);
            continue;
        }
        if ((*it)->getParameterId() == id)
            refused = true;
        ++it;
    }
    if (refused) {
        if (isKnownId(id))
            traceText(TCSI::eTraceWarning,
                std::string("SP:writeParameter: ") + PARI::getParameterName(id) + " already pending");
        else
            traceText(TCSI::eTraceError, "SP:writeParameter: unknown ID already pending");
        return;
    }
    mWriteRequests.push_back(std::make_unique<CVCP_SP_ChangeParam>(package));
    mWriteRequests.back()->start();
}

void CVCP_SP::executeScript(const VCPI::CVCPPackagePtr& package)
{
    std::string file = textFrom(*package, 3);
    if (file.find(".xml") == std::string::npos)
        file += ".xml";
    if (const std::size_t colon = file.find(':'); colon != std::string::npos)
        file = file.substr(0, colon) + "scripts.zip|" + file.substr(colon + 1);
    traceText(TCSI::eTraceInfo, "SP: execute script: " + file);
    logEntry(file.c_str());
    auto* executer = new CMDI::CCmdExecuter(mThread);
    if (executer->loadScriptFile(file)) {
        executer->executeScript(new CScriptCB(package, file, *executer, mScriptAnswers), true);
        return;
    }
    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(
        std::int32_t { 1 }, "Failed to load script: " + file);
    executer->terminateScript();
    answer(*package, false);
}

CVCP_SP::CScriptCB::CScriptCB(
    const VCPI::CVCPPackagePtr& request, const std::string& file, CMDI::CCmdExecuter& executer, TScriptAnswers& running)
    : mRequest(request)
    , mFile(file)
    , mExecuter(executer)
    , mRunning(running)
{
    mRunning.push_back(this);
}

CVCP_SP::CScriptCB::~CScriptCB() { mRunning.remove(this); }

void CVCP_SP::CScriptCB::answer(bool done)
{
    send(VCPI::makePackage(buildSPAnswer(*mRequest, done)));
    delete this;
}

void CVCP_SP::CScriptCB::onCmdExecuterSuccessful()
{
    traceSPText(TCSI::eTraceInfo, "Script: " + mFile + " finished successfully");
    answer(true);
}

void CVCP_SP::CScriptCB::onCmdExecuterFailed()
{
    traceSPText(TCSI::eTraceError, "Script: " + mFile + " failed");
    answer(false);
}

void CVCP_SP::CScriptCB::abandon()
{
    mExecuter.terminateScript();
    delete this;
}

CVCP_SP_ChangeParam::CVCP_SP_ChangeParam(const VCPI::CVCPPackagePtr& request)
    : mRequest(request)
    , mParameterId(parameterIdOf(*request))
    , mSessionId(sessionOf(*request))
{
}

CVCP_SP_ChangeParam::~CVCP_SP_ChangeParam()
{
    if (mListening)
        listenToParameter(mParameterId, false);
    stopTimer();
}

std::string CVCP_SP_ChangeParam::name() const { return PARI::getParameterName(mParameterId); }

void CVCP_SP_ChangeParam::start()
{
    const std::int32_t id = mParameterId;
    if (!isKnownId(id)) {
        traceText(TCSI::eTraceError, "SP:writeParameter invalid Parameter ID: " + std::to_string(id));
        answer(false);
        return;
    }
    if (PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::getReceiverCount(id) == 0) {
        answer(false);
        return;
    }
    if (mRequest->getPayloadLength() - kParameterBytes < 1) {
        traceText(TCSI::eTraceError, "SP:writeParameter: " + name() + " has empty value");
        answer(false);
        return;
    }
    const std::string text = textFrom(*mRequest, kParameterBytes);
    traceText(TCSI::eTraceInfo,
        "SP:writeParameter: " + name() + " value: " + text + " SessionId: " + std::to_string(mSessionId));

    const std::int32_t type = PARI::getParameterType(id);
    const PARI::CParameterPtr latest = PARI::getParameter(id);
    const PARI::CVariant* current = latestValue(latest);
    bool same = false;
    PARI::CParameterPtr request;
    switch (type) {
    case PARI::BOOL: {
        const bool value = text.empty() || text.front() != '0';
        same = current != nullptr && current->isBool() && current->getBool() == value;
        request = PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
        break;
    }
    case PARI::LONG: {
        long value = 0;
        if (std::sscanf(text.c_str(), "%li", &value) != 1) {
            answer(false);
            return;
        }
        const auto number = static_cast<std::int32_t>(value);
        same = current != nullptr && current->isInt() && current->getInt() == number;
        request = PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(number)));
        break;
    }
    case PARI::FLOAT: {
        float value = 0.0F;
        if (std::sscanf(text.c_str(), "%e", &value) != 1) {
            answer(false);
            return;
        }
        same = current != nullptr && current->isFloat() && current->getFloat() == value;
        request = PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
        break;
    }
    case PARI::STRING:
        request = PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(text)));
        break;
    default:
        answer(false);
        return;
    }
    if (same) {
        traceText(TCSI::eTraceInfo, "SP:writeParameter: value is already set");
        answer(true);
        return;
    }
    mListening = listenToParameter(id, true);
    startTimerOnce(kTimeoutMs);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::send(request);
}

void CVCP_SP_ChangeParam::onMessage(const PARI::CMsgPARParameterChanged&)
{
    if (!mAnswered)
        answer(true);
}

void CVCP_SP_ChangeParam::onMessage(const MSGI::CMsgTimer&)
{
    if (mAnswered)
        return;
    traceText(TCSI::eTraceError, "SP:writeParameter: failed with timeout");
    answer(false);
}

void CVCP_SP_ChangeParam::answer(bool done)
{
    if (mAnswered)
        return;
    if (mListening) {
        listenToParameter(mParameterId, false);
        mListening = false;
    }
    stopTimer();
    VCPI::CMsgVCPPackage::CMsgVCPPackageSender::send(VCPI::makePackage(buildSPAnswer(*mRequest, done)));
    mAnswered = true;
    const bool known = isKnownId(mParameterId);
    if (done) {
        traceText(TCSI::eTraceInfo,
            known ? "SP:writeParameter: " + name() + " changed successfully."
                    + " SessionID: " + std::to_string(mSessionId)
                  : std::string("SP:writeParameter: unknown ID  changed successfully"));
    } else {
        traceText(TCSI::eTraceError,
            known ? "SP:writeParameter: " + name() + " failed" + " SessionID: " + std::to_string(mSessionId)
                  : std::string("SP:writeParameter: unknown ID failed"));
    }
}

} // namespace VCP
