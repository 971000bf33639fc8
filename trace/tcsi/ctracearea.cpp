/*
 * Keeps the process-wide list of trace areas and the pointer to the installed trace controller,
 * and turns a trace request into an open line. An area joins the list in its constructor and
 * leaves it through unregister, under the same lock that the lookups and level changes take.
 * openLine picks the destination from the controller's state: a null writer without one, a record
 * writer while it is connected, standard output otherwise. The levels are atomics inside the
 * areas, so the tracing path reads them without the registry lock.
 */
#include "trace/tcsi/ctracearea.h"

#include "oxf/OMProtected.h"
#include "trace/tcsi/cnullwriter.h"
#include "trace/tcsi/cstdoutwriter.h"
#include "trace/tcsi/ctracewriter.h"
#include "trace/tcsi/itracecontroller.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace TCSI {

namespace {

    // Areas register during static initialisation, before the framework's OS
    // factory exists, and unregister during static destruction: the registry
    // lock is a plain framework mutex that is never destroyed.
    OMProtected& registryLock()
    {
        // Built on the first call, so an area constructed in another file's static initialisation
        // finds the lock whatever the link order.
        static OMProtected* lock = new OMProtected();
        return *lock;
    }

    // Created by the first registration, deleted with the last removal.
    std::vector<CTraceArea*>* gAreas = nullptr;

    // The release store pairs with the acquire load: a thread that sees the pointer also sees what
    // was written before it was installed. The controller is not owned here.
    std::atomic<ITraceController*> gController { nullptr };

    // Takes no lock itself: the caller must hold registryLock() for the search and for its use of
    // the result.
    CTraceArea* findByHash(std::uint32_t hash)
    {
        if (gAreas == nullptr)
            return nullptr;
        for (CTraceArea* area : *gAreas)
            if (area->getHash() == hash)
                return area;
        return nullptr;
    }

} // namespace

void setTraceController(ITraceController* controller)
{
    gController.store(controller, std::memory_order_release);
    OSSI::setAssertionReporter(&reportAssertion);
}

ITraceController* getTraceController() { return gController.load(std::memory_order_acquire); }

// The name pointer is kept without a copy, so the text must outlive the area, as a literal does. A
// null name is replaced, so getName does not return null.
CTraceArea::CTraceArea(const char* name, std::int32_t level)
    : mDefaultLevel(level)
    , mHash(hashTraceAreaName(name))
    , m_name(name != nullptr ? name : "")
    , mLevel(level)
{
    // Registration comes last, with the members set, because other threads can reach the area once
    // the lock is released.
    OMGuard guard(registryLock());
    if (gAreas == nullptr)
        gAreas = new std::vector<CTraceArea*>();
    gAreas->push_back(this);
}

void CTraceArea::unregister()
{
    OMGuard guard(registryLock());
    if (gAreas == nullptr)
        return;
    // Searched by address, since two areas may share a name and therefore a hash.
    auto it = std::find(gAreas->begin(), gAreas->end(), this);
    if (it != gAreas->end())
        gAreas->erase(it);
    if (gAreas->empty()) {
        delete gAreas;
        gAreas = nullptr;
    }
}

TTraceLine CTraceArea::openLine(std::int32_t type, std::int32_t kind)
{
    ITraceController* controller = getTraceController();
    if (controller == nullptr)
        return TTraceLine(new CNullWriter());
    if (controller->isConnected())
        return TTraceLine(new CTraceWriter(mHash, type, kind, controller->openRecordSink()));
    // For area "SWC", type 3 and kind 1 the pieces written here make up "SWC/Warning/Default> ".
    auto* writer = new CStdOutWriter();
    writer->writeText(m_name);
    writer->writeText("/");
    writer->writeText(getTraceTypeText(type));
    writer->writeText("/");
    writer->writeText(getTraceKindText(kind));
    writer->writeText("> ");
    return TTraceLine(writer);
}

void CTraceArea::traceText(std::int32_t type, const std::string& text)
{
    if (!isEnabled(type))
        return;
    TTraceLine line = openLine(type, eKindDefault);
    if (!line.isEmpty())
        line->writeString(text);
}

TTraceLine openLogFileLine(const char* fileName)
{
    if (ITraceController* controller = getTraceController())
        return controller->openLogFileLine(fileName);
    return TTraceLine(new CNullWriter());
}

bool isLogToFileActive()
{
    ITraceController* controller = getTraceController();
    return controller != nullptr && controller->isLogToFileActive();
}

const char* getTraceAreaName(std::uint32_t hash)
{
    OMGuard guard(registryLock());
    CTraceArea* area = findByHash(hash);
    return area != nullptr ? area->getName() : "???";
}

void setTraceLevel(std::uint32_t hash, std::int32_t level)
{
    OMGuard guard(registryLock());
    if (CTraceArea* area = findByHash(hash))
        area->setLevel(level);
}

void setAllTraceLevels(std::int32_t level)
{
    OMGuard guard(registryLock());
    if (gAreas != nullptr)
        for (CTraceArea* area : *gAreas)
            area->setLevel(level);
}

void resetAllTraceLevels()
{
    OMGuard guard(registryLock());
    if (gAreas != nullptr)
        for (CTraceArea* area : *gAreas)
            area->resetLevel();
}

void writeTraceAreas(BTI::ITypedWriter& writer)
{
    // The lock is held across the whole list, so no area can come or go between two entries. No
    // count precedes them.
    OMGuard guard(registryLock());
    if (gAreas == nullptr)
        return;
    for (CTraceArea* area : *gAreas) {
        writer.writeULong(area->getHash());
        writer.writeText(area->getName());
        writer.writeULong(static_cast<std::uint32_t>(area->getLevel()));
    }
}

std::size_t getTraceAreaCount()
{
    OMGuard guard(registryLock());
    return gAreas != nullptr ? gAreas->size() : 0;
}

CTraceArea* findTraceArea(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // The lock covers the search alone; whoever uses the returned area must know that it still
    // lives.
    OMGuard guard(registryLock());
    if (gAreas == nullptr)
        return nullptr;
    for (CTraceArea* area : *gAreas)
        if (std::strcmp(area->getName(), name) == 0)
            return area;
    return nullptr;
}

} // namespace TCSI
