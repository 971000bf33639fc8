/*
 * Looks up one catalogue entry on a storage device, sends its reader to the sewing controller in a
 * message and then polls that message until it carries a result. doExecute either fails at once or
 * leaves with a referenced message in mLoad and a timeout running; onTimeout takes over from there
 * and ends the command through end(). The end, a cancel and the destructor all give the reference
 * back through forgetLoad.
 */
#include "swc/swc/ccmdswcloadnewcombination.h"

#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"

namespace SWC {

CCmdSWCLoadNewCombination::~CCmdSWCLoadNewCombination() { forgetLoad(); }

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
    SWCI::CMsgSWCLoadNewCombination* load = SWCI::CMsgSWCLoadNewCombination::create(true, reader.get());
    if (load == nullptr) {
        notifyFailed();
        return;
    }
    // Kept until the command ends: the controller notes the result on it.
    load->addRef();
    // A command executed a second time may still hold the message of its earlier run, which must
    // be released before the pointer is overwritten.
    forgetLoad();
    mLoad = load;
    mEntryName = entry->getName();
    mWaitedMs = 0;
    sendMessage(load);
    startTimeout(kPollMs);
}

void CCmdSWCLoadNewCombination::onTimeout()
{
    const SWCI::CMsgSWCLoadNewCombination::ELoad result
        = mLoad != nullptr ? mLoad->getLoadResult() : SWCI::CMsgSWCLoadNewCombination::ELoad::eNotLoaded;
    if (result == SWCI::CMsgSWCLoadNewCombination::ELoad::eLoaded) {
        end(true);
        return;
    }
    // With polls of 20 ms and a limit of 20000 ms, a pending load is accepted at 1000 polls; the
    // 1001st that still finds it pending falls through to the failure.
    if (result == SWCI::CMsgSWCLoadNewCombination::ELoad::ePending && mWaitedMs < kLoadWaitMs) {
        mWaitedMs += kPollMs;
        startTimeout(kPollMs);
        return;
    }
    traceError("could not load entry " + mEntryName);
    end(false);
}

void CCmdSWCLoadNewCombination::onCancel() { forgetLoad(); }

void CCmdSWCLoadNewCombination::forgetLoad()
{
    // Clearing the pointer below makes repeated calls harmless, as when the destructor follows
    // end().
    if (mLoad != nullptr)
        mLoad->release();
    mLoad = nullptr;
}

void CCmdSWCLoadNewCombination::end(bool successful)
{
    forgetLoad();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace SWC
