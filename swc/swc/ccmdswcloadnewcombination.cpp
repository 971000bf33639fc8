#include "swc/swc/ccmdswcloadnewcombination.h"

#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"

namespace SWC {

void CCmdSWCLoadNewCombination::doExecute()
{
    // An unknown name is told first, as when the script was read (no session
    // was there to trace it then), and searches for nothing.
    const bool resolved = getResolvedId() != PARI::kNoParameter;
    if (!resolved)
        traceError("Invalid ParamName: " + mParamName);
    SDDI::CSynchronousStorageDeviceCatalog catalog(mDeviceName);
    const PCC::CCatalogNodePtr root = catalog.getRoot();
    if (!root) {
        traceError("could not open device " + mDeviceName);
        notifyFailed();
        return;
    }
    const PCC::CCatalogNodePtr entry = resolved
        ? catalog.findNodeByProperty(
            root, PARI::makeParameter(static_cast<PARI::PARAM_ID>(getResolvedId()), mParamValue.get()))
        : PCC::CCatalogNodePtr();
    if (!entry) {
        traceError("could not find entry with search param");
        notifyFailed();
        return;
    }
    const SDDI::CSynchronousStorageDeviceCatalog::TReaderPtr reader = catalog.openReader(entry);
    if (!reader) {
        traceError("could not open entry " + entry->getName() + " for reading");
        notifyFailed();
        return;
    }
    send(reader.get());
    notifySuccessful();
}

} // namespace SWC
