/*
 * Copies the trace controller's records into mEntries, hands them out as list items and writes
 * them to a text file behind the parameter values. The actions made in create() lead to
 * takeSnapshot() and writeFile(), which both work on that one list. A list item holds its own copy
 * of its record, so a later snapshot does not change it. terminate() cuts the actions off from the
 * log before it lets go of them.
 */
#include "ui/uicutil/cuitracelog.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/iwriter.h"
#include "persistence/fsai/replacefile.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace UICUtil {

namespace {

    constexpr const char* kSource = "cuitracelog";

    std::string valueText(std::int32_t id, const PARI::CVariant& value)
    {
        // Secrets never reach a text dump.
        if (PARI::isSecretParameter(id))
            return "***";
        // Longer texts are cut: 80 characters come out as 60.
        return displayText(value, CUITraceLog::kMaxValueText);
    }

} // namespace

CUITraceLog::CTraceEntry::CTraceEntry(const TCSI::CLogSnapshotEntry& record)
    : mRecord(record)
{
}

CUITraceLog::CTraceEntry::~CTraceEntry() { UIF::dropReference(mText); }

UIF::IUIFTextProvider* CUITraceLog::CTraceEntry::getTextProvider()
{
    // The text is built on the first request and then reused. The entry keeps a reference to it
    // until its destructor runs.
    if (mText == nullptr)
        UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider(displayForm(mRecord).c_str(), true));
    return mText;
}

bool CUITraceLog::CTraceEntry::isActive()
{
    return mRecord.type == TCSI::eTraceFatalError || mRecord.type == TCSI::eTraceError;
}

bool CUITraceLog::CTraceEntry::isSelected() { return mRecord.type == TCSI::eTraceWarning; }

CUITraceLog::~CUITraceLog()
{
    UIF::dropReference(mSnapshot);
    UIF::dropReference(mWrite);
}

bool CUITraceLog::create()
{
    UIF::assignReference(mSnapshot, new CActionDoSnapshot(this, kSource, __LINE__));
    UIF::assignReference(mWrite, new CActionWriteSnapshotToUSBStick(this, kSource, __LINE__));
    mSelf.take(*this);
    return true;
}

void CUITraceLog::terminate()
{
    // Layouts may still hold the actions: they must not reach the log.
    if (mSnapshot != nullptr)
        mSnapshot->detach();
    if (mWrite != nullptr)
        mWrite->detach();
    UIF::dropReference(mSnapshot);
    UIF::dropReference(mWrite);
    mSelf.drop(*this);
}

UIF::CUIFPresentationModel* CUITraceLog::getItemModel(float index)
{
    // NaN makes both comparisons false, so it needs its own test to stay out of the cast below.
    // With four entries, 3.9 gives the last one, while 4.0 and -0.5 give null.
    if (std::isnan(index) || index < 0.0F || index >= static_cast<float>(mEntries.size()))
        return nullptr;
    return new CTraceEntry(mEntries[static_cast<std::size_t>(index)]);
}

void CUITraceLog::takeSnapshot()
{
    // The old lines go first, so without a controller the list ends up empty, and the listeners
    // are still told.
    mEntries.clear();
    // Waits until the controller's thread has filled the list.
    if (TCSI::ITraceController* controller = TCSI::getTraceController())
        controller->logSnapshot(mEntries);
    notifyListeners();
}

std::string CUITraceLog::displayForm(const TCSI::CLogSnapshotEntry& record)
{
    return record.areaName + "/" + record.threadName + ">" + record.text;
}

const char* CUITraceLog::linePrefix(std::int32_t type)
{
    switch (type) {
    case TCSI::eTraceFatalError:
        return "!!Fatal:  ";
    case TCSI::eTraceError:
        return "!!Error:  ";
    case TCSI::eTraceWarning:
        return "!Warning: ";
    // Types without a case of their own, such as 7, are written as information.
    default:
        return "Info:     ";
    }
}

std::vector<std::string> CUITraceLog::parameterLines()
{
    std::vector<std::string> lines { "*** Params Begin ***" };
    for (std::int32_t row = 0; row < PARI::kParameterCount; ++row) {
        const char* name = PARI::getParameterNameAt(row);
        const PARI::PARAM_ID id = PARI::getParameterId(name);
        // A row whose name gives no valid id is left out instead of ending the dump.
        if (id < 0)
            continue;
        const PARI::CParameterPtr latest = PARI::getParameter(id);
        // Must stay ahead of the dereference below. A parameter without a value gets no line at
        // all.
        if (!latest.hasValue(PARI::LAYER_TEMP, true))
            continue;
        lines.push_back(std::string(name) + ": " + valueText(id, *latest->getValue(PARI::LAYER_TEMP, true)));
    }
    lines.emplace_back("*** Params End ***");
    return lines;
}

void CUITraceLog::writeFile()
{
    // A filled list is written as it stands, even when newer trace lines exist. Taking a snapshot
    // here also notifies the listeners.
    if (mEntries.empty())
        takeSnapshot();
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return;
    std::vector<std::string> lines = parameterLines();
    for (const TCSI::CLogSnapshotEntry& entry : mEntries)
        lines.push_back(linePrefix(entry.type) + displayForm(entry));
    // A full or removed stick leaves the last good file as it was.
    const FSAI::EReplaced replaced = FSAI::replaceFile(*files, kFileName, [&lines](FSAI::IWriter& writer) {
        // The line ends are appended in place, so the callback is good for one pass over the
        // lines. It returns false at the first line that is not taken whole.
        for (std::string& line : lines) {
            line += "\r\n";
            const auto length = static_cast<std::int32_t>(line.size());
            if (writer.write(line.data(), length) != length || !writer.isGood())
                return false;
        }
        return true;
    });
    if (replaced == FSAI::EReplaced::eFailed)
        traceText(TCSI::eTraceError, std::string("CUITraceLog: could not write \"") + kFileName + "\"");
}

} // namespace UICUtil
