/*
 * Copies the trace controller's log into a text file. The file access factory, the trace control
 * manager, its controller and the opened file are checked in turn, and the first failure leaves
 * through fail(), which fills the caller's error text and traces it. Only after these checks is
 * the log fetched, built up as one string and written in a single call.
 */
#include "trace/tcs/writelogtotextfile.h"

#include "persistence/fsai/iabstractfactory.h"
#include "trace/tcs/clogcontroller.h"
#include "trace/tcs/itracecontrolmgr.h"
#include "trace/tcs/tcstrace.h"
#include "trace/tcsi/itracecontroller.h"

namespace TCS {

namespace {
    // The result is false in every case, so a check can end with "return fail(...)".
    bool fail(std::string& error, const std::string& text)
    {
        error = text;
        traceText(TCSI::eTraceError, text);
        return false;
    }
} // namespace

const char* getLogLinePrefix(int type)
{
    switch (type) {
    case TCSI::eTraceFatalError:
        return "!!!Fatal: ";
    case TCSI::eTraceError:
        return "!!Error:  ";
    case TCSI::eTraceWarning:
        return "!Warning: ";
    default:
        return "Info:     ";
    }
}

bool writeLogToTextfile(const std::string& fileName, std::string& error)
{
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    if (factory == nullptr)
        return fail(error, "could not get FSAI::IAbstractFactory");
    TCSI::ITraceControlMgr* manager = TCSI::ITraceControlMgr::getInstance();
    if (manager == nullptr)
        return fail(error, "could not get TCSI::ITraceControlMgr");
    TCSI::ITraceController* controller = manager->getController();
    if (controller == nullptr)
        return fail(error, "TCSI::ITraceController");
    std::unique_ptr<FSAI::IWriter> file = factory->createWriter(nullptr, fileName, true);
    if (!file || !file->isGood())
        return fail(error, "could not open \"" + fileName + "\"");

    // Taken after the file is open, so a bad file name costs no decoding of the log.
    TCSI::TLogSnapshot entries;
    controller->logSnapshot(entries);
    std::string text;
    for (const TCSI::CLogSnapshotEntry& entry : entries) {
        text += getLogLinePrefix(entry.type);
        text += CLogController::displayForm(entry);
        text += "\r\n";
    }
    // An empty log writes nothing and still counts as success.
    if (!text.empty())
        file->write(text.data(), static_cast<std::int32_t>(text.size()));
    error.clear();
    return true;
}

} // namespace TCS
