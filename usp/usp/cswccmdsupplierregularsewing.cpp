/*
 * Supplies stitches while sewing runs forward: each command fetched from the processor is also
 * entered in the history, which the back-stepping strategies walk. An update replaces the newest
 * history entry, so a later walk back finds the changed stitch.
 */
#include "usp/usp/iswccmdsupplierstrategy.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/cprocessor.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/usptrace.h"

#include <utility>

namespace USP {

CSwcCmdSupplierRegularSewing::CSwcCmdSupplierRegularSewing(
    CSwcCommandSupplierCB* callback, CSwcCommandHistory* history, CProcessor* processor)
    : ISwcCmdSupplierStrategy(callback, history)
    , mProcessor(processor)
{
}

void CSwcCmdSupplierRegularSewing::getNextCommand(RcCommandPtr& out)
{
    out.reset();
    mHistory->restoredToNewest = false;
    // An empty history yields no command, so an entry must exist before this strategy can deliver.
    if (mHistory->entries.empty() || mProcessor == nullptr || !mProcessor->isProcessed())
        return;
    RcCommandPtr command = mProcessor->getNextCommand(false);
    if (!command) {
        // The flag lets the warning through once per end of the commands; the next delivered
        // command arms it again.
        if (!std::exchange(mEndReported, true))
            traceText(TCSI::eTraceWarning, "CSwcCmdSupplierRegularSewing::getNextCommand()   pCmd.isNull()");
        return;
    }
    mEndReported = false;
    addCommandToHistory(command);
    out = command;
}

bool CSwcCmdSupplierRegularSewing::getUpdatedCommands(
    RcCommandList& list, bool, const RcCommandPtr& current, PARI::PARAM_ID, bool)
{
    if (mProcessor == nullptr)
        return false;
    IProcessor::CFetchFlags flags;
    mProcessor->getDualLayeredCommandUpdate(list, current, flags);
    // No update to enter still counts as handled, so the history stays as it is.
    if (list.empty())
        return true;
    const RcCommandPtr& first = list.front();
    if (!first) {
        traceText(TCSI::eTraceWarning, "CSwcCmdSupplierRegularSewing::getUpdatedCommands()   pCmd.isNull() !!!");
        TCSI::assertFailed("usp/cswccmdsupplierregularsewing", __LINE__);
        return true;
    }
    RcCommandPtr replacement = CCommand::cloneOf(first.get());
    ZEL_ASSERT(replacement);
    if (!replacement)
        return true;
    // The entry keeps the first command's other values but takes its feed from the second, when
    // there is one.
    if (list.size() > 1 && *std::next(list.begin())) {
        const RcCommandPtr& second = *std::next(list.begin());
        replacement->setMyFFX(second->getMyFFX());
        replacement->setMyFFY(second->getMyFFY());
    }
    // The iterator keeps standing on the newest entry when it did.
    const bool onNewest = isIteratorAtHistoryBegin();
    // Whether the iterator stood on the newest entry had to be read before this removal.
    removeNewestCommand();
    insertNewestCommand(replacement);
    if (onNewest)
        resetHistoryIterator();
    return true;
}

void CSwcCmdSupplierRegularSewing::addToAccumulatedLength(float length, std::int32_t pattern, std::int32_t segment)
{
    if (mProcessor == nullptr)
        return;
    PARI::CParameterPtr accumulated
        = mProcessor->getControlInputParameterAt(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, pattern, segment, -1);
    float sum = 0.0F;
    if (!accumulated || !accumulated.hasValue() || !accumulated->getValue(PARI::LAYER_TEMP, true)->readFloat(sum))
        return;
    // A stored 12.5 and a length of 2.5 are written back as 15; without a readable stored value
    // nothing is written.
    sum += length;
    PARI::CParameterPtr changed = PARI::makeParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, new PARI::CVariant(sum));
    mProcessor->setControlLinkValueAt(changed.get(), pattern, segment, -1, true, true, false, PARI::LAYER_TEMP);
}

} // namespace USP
