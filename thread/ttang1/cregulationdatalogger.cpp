/*
 * Collects XML lines in memory and appends them to the file when writeFile is called or the power
 * goes down. The open and close calls also keep a stack of element names, from which onPowerDown
 * writes the missing end tags. A system mode message switches the power-down callback on or off,
 * depending on the sub mode.
 */
#include "thread/ttang1/cregulationdatalogger.h"

#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"
#include "persistence/fsai/iabstractfactory.h"
#include "thread/ttang1/ttang1trace.h"

#include <cstdio>
#include <memory>

namespace TTANG1 {

CRegulationDataLogger::CRegulationDataLogger(OMThread* thread)
    : mThread(thread)
{
}

// The observer holds a raw pointer to this object, so it is taken back before the lock and the
// lists are destroyed.
CRegulationDataLogger::~CRegulationDataLogger() { observePowerDown(false); }

void CRegulationDataLogger::openElement(const std::string& name, const std::string& description)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mClosed)
        return;
    std::string line = "<" + name;
    if (!description.empty())
        line += " description=\"" + description + "\"";
    mPendingLines.push_back(line + ">\r\n");
    mOpenElements.push_back(name);
}

void CRegulationDataLogger::addValue(const std::string& name, double value)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mClosed)
        return;
    char number[64];
    std::snprintf(number, sizeof number, "%.4f", value);
    mPendingLines.push_back("  <" + name + ">" + number + "</" + name + ">\r\n");
}

void CRegulationDataLogger::closeElement(const std::string& name)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mClosed)
        return;
    mPendingLines.push_back("</" + name + ">\r\n");
    // With "point" innermost, closing "measurement" writes its end tag but leaves both names on
    // the stack.
    if (!mOpenElements.empty() && mOpenElements.back() == name)
        mOpenElements.pop_back();
}

void CRegulationDataLogger::addRecord(double weight, std::int32_t steps)
{
    // No lock is held here: each call takes the non-recursive mutex itself. A power-down may fall
    // between two calls; it then closes the record, and the remaining calls are ignored.
    openElement("record", "");
    addValue("weight", weight);
    addValue("steps", steps);
    closeElement("record");
}

void CRegulationDataLogger::writeFile()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!mClosed)
        writeLocked();
}

// The caller must hold mLock, as writeFile and onPowerDown do.
void CRegulationDataLogger::writeLocked()
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files != nullptr && !mPendingLines.empty()) {
        // Never truncated: the file grows run after run.
        std::unique_ptr<FSAI::IWriter> writer = files->createWriter(nullptr, kFileName, false);
        bool good = writer != nullptr && writer->isGood() && writer->seek(0, SEEK_END);
        for (const std::string& line : mPendingLines) {
            if (!good)
                break;
            // A short write counts as a failure and ends the loop, so no later line follows a torn
            // one.
            good = writer->write(line.data(), static_cast<std::int32_t>(line.size()))
                == static_cast<std::int32_t>(line.size());
        }
        if (!good)
            getTraceArea().traceText(TCSI::eTraceError, "Failed to create Apparatus.xml");
    }
    mPendingLines.clear();
    // Elements whose start tag has been written are forgotten here, so a later power-down does not
    // close them.
    mOpenElements.clear();
}

void CRegulationDataLogger::onMessage(const MACI::CMsgMACSystemModeChanged&)
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    observePowerDown(subMode == kCalibrateThreadTension);
}

void CRegulationDataLogger::observePowerDown(bool on)
{
    // A repeated mode message changes nothing, so the callback is not registered twice.
    if (on == mObserving)
        return;
    PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance();
    PDOI::IPowerDownObserver* observer = manager != nullptr ? manager->getPowerDownObserver() : nullptr;
    // mObserving keeps its old value, so the next mode message tries again.
    if (observer == nullptr)
        return;
    if (on)
        observer->registerPowerDownCB(this);
    else
        observer->unregisterPowerDownCB(this);
    mObserving = on;
}

void CRegulationDataLogger::onPowerDown()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mClosed)
        return;
    // From the innermost outwards: with "point" and then "record" open, the end tag of record is
    // written before that of point.
    for (auto open = mOpenElements.rbegin(); open != mOpenElements.rend(); ++open)
        mPendingLines.push_back("</" + *open + ">\r\n");
    writeLocked();
    mClosed = true;
}

} // namespace TTANG1
