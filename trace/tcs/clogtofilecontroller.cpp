/*
 * Buffers finished log lines by file name and writes them to disk when a message asks for it.
 * Writers on any thread call postLine, which turns the line into an event; the chart's single
 * state takes the event on the controller's thread and stores the line. From then on the list is
 * touched on that thread alone, so it has no lock. The mutex guards only the pointer to the live
 * controller.
 */
#include "trace/tcs/clogtofilecontroller.h"

#include "oxf/OMChart.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/pathconversion.h"
#include "trace/tcs/tcsevents.h"
#include "trace/tcs/tcstrace.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

namespace TCS {

namespace {
    // The controller lines may still be posted to; writers outlive it only at
    // shutdown, and then their lines are dropped.
    std::mutex gLiveMutex;
    // The controller built last, or null. postLine compares the caller's pointer with it before
    // using that pointer.
    CLogToFileController* gLive = nullptr;
} // namespace

struct CLogToFileController::Chart : OMChart<CLogToFileController, Chart> {
    using OMChart::OMChart;

    class CLogToFileController_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CLogToFileController_running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evTCSLogToFile::kId) {
                auto& line = static_cast<evTCSLogToFile&>(ev);
                // The strings are moved out of the event, so it is of no use to another state
                // afterwards.
                o().storeLine(std::move(line.fileName), std::move(line.line));
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    CLogToFileController_ROOT root { *this };
    CLogToFileController_running running { *this, root, OMInitial };
};

void CLogToFileController::CLogFileEnabler::onMessage(const CMsgTCSEnableLogToFile& message)
{
    // Changes the flag only: stored lines stay, and neither postLine nor storeLine looks at it.
    mOwner.setEnabled(message.mEnable);
}

CLogToFileController::CLogToFileController(OMThread* thread)
    : OMReactive(thread)
    , mEnabler(*this)
{
    mChart.make(*this);
    std::lock_guard<std::mutex> lock(gLiveMutex);
    gLive = this;
}

CLogToFileController::~CLogToFileController()
{
    std::lock_guard<std::mutex> lock(gLiveMutex);
    // A controller built later may have registered itself meanwhile; its entry must stay.
    if (gLive == this)
        gLive = nullptr;
}

void CLogToFileController::postLine(CLogToFileController* controller, std::string fileName, std::string line)
{
    // Held until the event is queued, so the destructor cannot finish between the check and gen.
    std::lock_guard<std::mutex> lock(gLiveMutex);
    if (controller == nullptr || controller != gLive)
        return;
    controller->gen(new evTCSLogToFile(std::move(fileName), std::move(line)));
}

void CLogToFileController::storeLine(std::string fileName, std::string line)
{
    mLines.emplace_back(std::move(fileName), std::move(line));
    ++mLineCount;
    // The limit covers all names together, so a busy file can push out another file's older lines.
    while (mLineCount > kMaxLines) {
        mLines.pop_front();
        --mLineCount;
    }
}

std::string CLogToFileController::makePath(const std::string& prefix, const std::string& name)
{
    std::string path = prefix;
    FSAI::toForwardSlashes(path);
    // The prefix is converted first so that a trailing backslash counts as a separator: "a\b\"
    // gets no second slash. An empty prefix gets none either, which keeps the name relative.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    FSAI::toForwardSlashes(path);
    return path;
}

void CLogToFileController::writeLines(const std::string& prefix, const std::string& name, bool append)
{
    if (name.empty()) {
        // Names are collected first because the nested calls erase from mLines.
        std::set<std::string> names;
        for (const auto& entry : mLines)
            names.insert(entry.first);
        for (const std::string& each : names)
            if (!each.empty())
                writeLines(prefix, each, append);
        return;
    }
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    if (factory == nullptr)
        return;
    // The file access maps the path like every other one: it stays inside
    // the folders the system owns, whatever the message names.
    const std::string path = makePath(prefix, name);
    std::unique_ptr<FSAI::IWriter> file = factory->createWriter(nullptr, path, !append);
    if (file && file->isGood() && append)
        file->seek(0, SEEK_END);
    // Leaves before any line is removed, so a later request can still write them.
    if (!file || !file->isGood()) {
        traceText(TCSI::eTraceError, "Failed to create LogFile: " + path);
        return;
    }
    for (auto it = mLines.begin(); it != mLines.end();) {
        if (it->first != name) {
            ++it;
            continue;
        }
        file->write(it->second.data(), static_cast<std::int32_t>(it->second.size()));
        file->write(kLineEnd, 2);
        // Written lines leave the list, so each goes to disk through one request; mLineCount has
        // to follow every erase.
        it = mLines.erase(it);
        --mLineCount;
    }
}

void CLogToFileController::onMessage(const CMsgTCSWriteLogToFile& message)
{
    writeLines(message.mFilePrefix, message.mFileName, false);
}

void CLogToFileController::onMessage(const CMsgTCSAppendLogToFile& message)
{
    writeLines(message.mFilePrefix, message.mFileName, true);
}

} // namespace TCS
