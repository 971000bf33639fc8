/*
 * Publishes the heap's use as a text observable, entered with the observables admin for as long as
 * the object lives and read anew for each report.
 */
#include "frame/exm/cheapobserver.h"

#include <cstdio>

#include "frame/bti/itypedwriter.h"
#include "frame/exm/exmtrace.h"
#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/cobservablesadmin.h"

namespace EXM {

CHeapObserver::CHeapObserver()
    : mAreaHash(getTraceArea().getHash())
{
    TCSI::CObservablesAdmin::getInstance().addObservable(this);
}

CHeapObserver::~CHeapObserver()
{
    // At process end the admin may be gone first; getInstance is then not called.
    if (TCSI::CObservablesAdmin::exists())
        TCSI::CObservablesAdmin::getInstance().removeObservable(this);
}

std::string CHeapObserver::formatUsage(std::uint32_t heapSize, std::uint32_t used)
{
    if (heapSize == 0)
        return "Error Heapsize = 0";
    // heap / 100 is 0 below 100 bytes: the share is then shown as 0.
    const std::uint32_t hundredth = heapSize / 100;
    // Dividing the heap first avoids used * 100, which overflows 32 bits from about 43 MB on.
    const std::uint32_t percent = hundredth != 0 ? used / hundredth : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%d / %d (%d %%)", static_cast<int>(used / 1024),
        static_cast<int>(heapSize / 1024), static_cast<int>(percent));
    return text;
}

void CHeapObserver::report(BTI::ITypedWriter& writer)
{
    std::uint32_t heapSize = 0;
    std::uint32_t used = 0;
    // Without the service manager both stay 0 and the report reads "Error Heapsize = 0".
    if (OSSI::hasInstance())
        OSSI::getInstance()->getHeapUsage(heapSize, used);
    writer.writeULong(mAreaHash);
    writer.writeText("HeapUsageKB");
    writer.writeUChar(kTypeCode);
    writer.writeString(formatUsage(heapSize, used));
}

} // namespace EXM
