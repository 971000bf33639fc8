#include "links/vcp/cvcplogger.h"

#include "links/vcp/vcptrace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/iwriter.h"

#include <atomic>
#include <cstdio>

namespace VCP {

namespace {
    std::atomic<CVCPLogger*> gLog { nullptr };

    constexpr const char* kHeader = "Time\tUSSSet\tUSSStat\tDrStat\tRPM\tFootPos\tThreadTension\tComment\r\n";

    // The value of a request or notice, when it has one that is a number.
    const PARI::CVariant* numericValue(const PARI::CParameterPtr& parameter)
    {
        if (parameter.isNull())
            return nullptr;
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        if (value == nullptr || !(value->isBool() || value->isNumeric()))
            return nullptr;
        return value;
    }

    bool writeAll(FSAI::IWriter& writer, const std::string& text)
    {
        return writer.write(text.data(), static_cast<std::int32_t>(text.size()))
            == static_cast<std::int32_t>(text.size());
    }
} // namespace

void logEntry(const char* text)
{
    if (CVCPLogger* log = gLog.load(); log != nullptr && text != nullptr)
        log->addEntry(text);
}

CVCPLogger::CVCPLogger()
{
    mRows.reserve(1000);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(kLogData, true);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(kSpeed, true);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(kPresserFootIsUp, true);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(kThreadTension, true);
    gLog.store(this);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(kLogData, new PARI::CVariant(std::int32_t { 0 }))));
}

CVCPLogger::~CVCPLogger()
{
    CVCPLogger* self = this;
    gLog.compare_exchange_strong(self, nullptr);
    stopTimer();
}

void CVCPLogger::addEntry(const std::string& text)
{
    if (mRecording == 0)
        return;
    mSnapshot.mText = text;
    auto row = std::make_unique<CVCPLoggerItem>();
    *row = mSnapshot;
    mRows.push_back(std::move(row));
}

void CVCPLogger::writeFile()
{
    char name[64];
    std::snprintf(name, sizeof(name), "PC_CARD\\VCPLog%d.txt", static_cast<int>(mFileNumber));
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    std::unique_ptr<FSAI::IWriter> writer = factory != nullptr ? factory->createWriter(nullptr, name, true) : nullptr;
    if (writer == nullptr || !writer->isGood()) {
        traceText(TCSI::eTraceError, std::string("Failed to create LogFile: ") + name);
    } else {
        bool good = writeAll(*writer, kHeader);
        for (const auto& row : mRows) {
            char line[128];
            std::snprintf(line, sizeof(line), "%d\t%d\t%d\t%d\t%d\t%d\t%.2f\t", static_cast<int>(row->mTime),
                static_cast<int>(row->mUSSSet), static_cast<int>(row->mUSSState), static_cast<int>(row->mDriveState),
                static_cast<int>(row->mRpm), static_cast<int>(row->mFootPos), static_cast<double>(row->mThreadTension));
            good = good && writeAll(*writer, line + row->mText + "\r\n");
        }
        if (!good || !writer->isGood())
            traceText(TCSI::eTraceError, std::string("Failed to write LogFile: ") + name);
    }
    mRows.clear();
    mSnapshot.mTime = 0;
    ++mFileNumber;
}

void CVCPLogger::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    const PARI::CVariant* value = numericValue(parameter);
    if (value == nullptr)
        return;
    if (parameter->getId() == kSpeed) {
        mSnapshot.mRpm = value->getInt();
        addEntry("Speed changed");
    } else if (parameter->getId() == kLogData) {
        mRecording = value->getInt();
        if (mRecording != 0) {
            if (!isArmed())
                startTimerCyclic(kTickMs);
        } else {
            stopTimer();
            writeFile();
        }
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(parameter);
    }
}

void CVCPLogger::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    const PARI::CVariant* value = numericValue(parameter);
    if (value == nullptr)
        return;
    if (parameter->getId() == kPresserFootIsUp) {
        mSnapshot.mFootPos = value->getInt();
        addEntry("FootPos changed");
    } else if (parameter->getId() == kThreadTension) {
        mSnapshot.mThreadTension = value->getFloat();
        addEntry("ThreadTension changed");
    }
}

void CVCPLogger::onMessage(const UMSI::CMsgUMSDriveState& message)
{
    if (message.mState != 0 && message.mState != 1)
        return;
    mSnapshot.mDriveState = message.mState;
    addEntry(message.mState == 0 ? "Drive stopped" : "Drive running");
}

void CVCPLogger::onMessage(const USSI::CMsgUSSSet& message)
{
    mSnapshot.mUSSSet = message.mActivate ? 1 : 0;
    addEntry(message.mActivate ? "Activate USS" : "Deactivate USS");
}

void CVCPLogger::onMessage(const USSI::CMsgUSSState& message)
{
    mSnapshot.mUSSState = message.mActive ? 1 : 0;
    addEntry(message.mActive ? "USS is active" : "USS is inactive");
}

void CVCPLogger::onMessage(const MSGI::CMsgTimer&)
{
    if (mRecording != 0)
        ++mSnapshot.mTime;
}

} // namespace VCP
