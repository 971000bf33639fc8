#include "asl/asl/cupdatetable.h"

#include "asl/asl/asltrace.h"
#include "asl/asl/cvsrversions.h"
#include "frame/ossi/ossiassert.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cstdlib>
#include <cstring>

namespace ASL {

namespace {
    // The value of two characters: their leading decimal digits, 0 without.
    std::int32_t pairValue(const std::string& text, std::size_t at)
    {
        if (at >= text.size())
            return 0;
        return std::atoi(text.substr(at, 2).c_str());
    }
} // namespace

void CVsrVersionElement::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> hardware("VSRHardwarerevision", &mVSRHardwarerevision);
    sink.addSimpleAttribute(hardware);
    SERI::CSimpleAttribute<std::string> bootloader("VSRBootloaderrevision", &mVSRBootloaderrevision);
    sink.addSimpleAttribute(bootloader);
    SERI::CSimpleAttribute<std::string> application("VSRApplicationrevision", &mVSRApplicationrevision);
    sink.addSimpleAttribute(application);
}

CUpdateTable::CUpdateTable(CVsrVersions* versions)
    : mFootVersions(versions)
{
    ZEL_ASSERT(versions != nullptr);
}

CUpdateTable::~CUpdateTable() { clearVersions(); }

void CUpdateTable::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> date("Date", &mDate);
    sink.addSimpleAttribute(date);
    SERI::CSimpleAttribute<std::string> revision("Updatetablerevision", &mUpdatetablerevision);
    sink.addSimpleAttribute(revision);
    SERI::CComplexCollection<std::vector<CVsrVersionElement*>> versions("Versions", &mVersions, this);
    sink.addCollection(versions);
}

SERI::IComplexType* CUpdateTable::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CVsrVersionElement::kClassName) == 0)
        return new CVsrVersionElement();
    // The name comes from the stored table: a format error, which the
    // collection reports for the item, not a program fault.
    return nullptr;
}

void CUpdateTable::clearVersions()
{
    for (CVsrVersionElement* element : mVersions)
        delete element;
    mVersions.clear();
}

bool CUpdateTable::load()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr)
        return false;
    clearVersions();
    return persistence->loadObject(*this, kClassName);
}

std::int32_t CUpdateTable::tableNumber(const std::string& text)
{
    return pairValue(text, 0) * 100 + pairValue(text, 3);
}

std::int32_t CUpdateTable::footNumber(const std::string& text) { return pairValue(text, 0) * 100 + pairValue(text, 2); }

bool CUpdateTable::checkUpdate(bool force)
{
    const std::string application = mFootVersions->getApplicationVersion();
    if (application.empty()) {
        trace(TCSI::eTraceError, "no VSR foot present! cannot perform update");
        return false;
    }
    const std::int32_t foot = application == "Invalid" ? 0 : footNumber(application);
    const std::int32_t bootloader = footNumber(mFootVersions->getBootloaderVersion());
    const std::int32_t hardware = footNumber(mFootVersions->getHardwareRevision());
    for (const CVsrVersionElement* element : mVersions) {
        if (element == nullptr)
            continue;
        const bool newer = tableNumber(element->mVSRApplicationrevision) > foot || force;
        const bool fits = tableNumber(element->mVSRBootloaderrevision) == bootloader
            && tableNumber(element->mVSRHardwarerevision) == hardware;
        if (!newer || !fits)
            continue;
        const std::string& revision = element->mVSRApplicationrevision;
        mUpdateFileName
            = "VSRApplication" + revision.substr(0, 2) + (revision.size() > 3 ? revision.substr(3, 2) : "") + ".hex";
        trace(TCSI::eTraceInfo, "Update is necessary. Update-File Name= " + mUpdateFileName);
        return true;
    }
    return false;
}

} // namespace ASL
