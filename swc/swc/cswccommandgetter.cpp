/*
 * Derives stitch commands from the one the distributor holds and hands them back to the
 * distributor as absolute and relative coordinates. Commands form a chain: the absolute one
 * follows the held command, and the relative one follows the absolute. Without a processor,
 * starting and updating do nothing.
 */
#include "swc/swc/cswccommandgetter.h"

#include "swc/swc/iswccoorddistributor.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

namespace SWC {

// Advances the command in place; without a processor it stays as it is.
void CSwcCommandGetter::nextTestCommand(RcCommand& command)
{
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->makeTestCommand(command);
}

ISwcCommandGetter::RcCommand CSwcCommandGetter::nextAfter(const RcCommand& command)
{
    if (!command)
        return {};
    // Works on a clone, so the command passed in, often the one the distributor still holds, is
    // not advanced.
    RcCommand next = command->clone();
    nextTestCommand(next);
    return next;
}

void CSwcCommandGetter::getNextCommand(RcCommand& command, bool)
{
    // An empty command starts from the held one; a filled one is advanced itself.
    if (!command)
        command = nextAfter(mDistributor->getHeldCommandC());
    else
        nextTestCommand(command);
    mCurrentCommand = command;
}

void CSwcCommandGetter::startCurrentCombination(RcCommand&)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr || usp->isCombinationEmpty())
        return;
    RcCommand absolute = nextAfter(mDistributor->getHeldCommandC());
    if (absolute && isAbsoluteType(absolute->getType()))
        mDistributor->handleAbsoluteCoords(absolute);
    if (!mInWindow)
        return;
    // If no absolute command came about, this one is empty too and nothing is handed over.
    RcCommand relative = nextAfter(absolute);
    if (relative && isRelativeType(relative->getType()))
        mDistributor->handleRelativeCoords(relative);
}

void CSwcCommandGetter::updateCommand(RcCommand&, std::int32_t)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    RcCommand heldC = mDistributor->getHeldCommandC();
    if (mInWindow) {
        if (!heldC)
            return;
        RcCommand absolute = heldC->clone();
        usp->makeFixedTestCommand2(absolute);
        RcCommand relative = heldC->clone();
        usp->makeFixedTestCommand3(relative);
        return;
    }
    // Outside the window both commands are derived before either is handed over.
    RcCommand absolute = nextAfter(heldC);
    RcCommand relative = nextAfter(absolute);
    if (absolute && isAbsoluteType(absolute->getType()))
        mDistributor->handleAbsoluteCoords(absolute);
    else
        traceText(TCSI::eTraceWarning,
            " ---> leider hab ich keinen \"eSewDualLayeredAbsoluteCoord\" oder keinen "
            "\"eMoveDualLayeredAbsoluteCoord\" erhalten");
    if (relative && isRelativeType(relative->getType()))
        mDistributor->handleRelativeCoords(relative);
    else
        traceText(TCSI::eTraceWarning,
            " ---> leider hab ich keinen \"eSewDualLayeredRelativeCoord\" oder keinen "
            "\"eMoveDualLayeredAbsoluteCoord\" erhalten");
}

} // namespace SWC
