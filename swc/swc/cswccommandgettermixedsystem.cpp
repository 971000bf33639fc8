/*
 * Fetches one dual-layered command per stitch, fits it to the machine and keeps the distributor's
 * held commands as the history. A fetch limits the needle position, reports the stitch value to
 * the processor, then sets the tension and has balance and clutch fitted by type. The held command
 * C links the calls: a fetch hands it to the processor, and an update replaces it. The window flag
 * decides how an update splits the old and the new command between distributor and caller.
 */
#include "swc/swc/cswccommandgettermixedsystem.h"

#include "parameters/pari/paramids.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswclogicalaxis.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/iswccoorddistributor.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <string>

namespace SWC {

namespace {

    constexpr std::int32_t kSew = 10;
    constexpr std::int32_t kMove = 11;

    std::string positionText(std::int32_t pattern, std::int32_t segment, std::int32_t action)
    {
        return "Pat " + std::to_string(pattern) + " Seg " + std::to_string(segment) + " Act " + std::to_string(action);
    }

    // The combination's and the pattern's orientation added, at most 360.
    double orientationAngle(USPI::IUniversalSewingProcessor& usp)
    {
        double combination = 0.0;
        double pattern = 0.0;
        readDoubleValue(usp.getControlLinkParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, -1, -1, -1), combination);
        readDoubleValue(usp.getControlLinkParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, -1, -1, -1), pattern);
        return CSWCHelper::reduceTo360(combination + pattern);
    }

} // namespace

ISwcCommandGetter::RcCommand CSwcCommandGetterMixedSystem::processTrigger(bool flag)
{
    mController->setTestPin1(1);
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    // Read before the fetch, since fetching can move the processor on; notifyStitchValue compares
    // this segment with the one it finds afterwards.
    CSWCHelper::getCurrentPosition(pattern, segment, action);

    USPI::IUniversalSewingProcessor* usp = processor();
    if (mVSRInsertSecuringStitchesIsActive || usp == nullptr || usp->isCombinationEmpty())
        return {};

    RcCommand heldA = mDistributor->getHeldCommandA();
    RcCommand heldB = mDistributor->getHeldCommandB();
    // In a replay, E becomes C and goes through fade and break before D is taken as the command;
    // prepare then puts D in C if its type is 10 or 11. With A or B empty, a replay request falls
    // back to a normal fetch.
    if (flag && heldA && heldB) {
        RcCommand heldE = mDistributor->getHeldCommandE();
        mDistributor->setHeldCommandC(heldE);
        mController->handleFadeAndBreak(heldE, false);
        mCurrentCommand = mDistributor->getHeldCommandD();
    } else {
        // The history moves on: the last command goes from C to B and the new one into A, while C
        // follows in prepare. On the first fetch C is empty, so B is empty too.
        RcCommand heldC = mDistributor->getHeldCommandC();
        mController->handleFadeAndBreak(heldC, false);
        mDistributor->setHeldCommandB(heldC);
        mCurrentCommand = usp->getNextUspDualLayeredCommand(heldC);
        mDistributor->setHeldCommandA(mCurrentCommand);
    }

    if (!mCurrentCommand) {
        traceText(TCSI::eTraceWarning,
            "SWC::CSwcCommandGetterMixedSystem::processTrigger()  myCommandActual.isNull()  "
                + positionText(pattern, segment, action));
    } else {
        double x = mCurrentCommand->getPositionX();
        // Without the axis the position is not limited in this step. With a maximum of 4.5, an x
        // of 6.0 becomes 4.5.
        if (CSwcLogicalAxis* npx = needlePositionXAxis()) {
            float minMm = 0.0F;
            float maxMm = 0.0F;
            npx->getMinMm(minMm);
            npx->getMaxMm(maxMm);
            if (x < minMm)
                x = minMm;
            if (x > maxMm)
                x = maxMm;
        }
        bool changed = false;
        if (!mDistributor->checkAllowedNeedleBarRange(x, true, changed))
            mController->notifyConditionItemStateChanged(false);
        mCurrentCommand->setPositionX(x);
        notifyStitchValue(mCurrentCommand, segment);
    }

    if (!mCurrentCommand) {
        traceText(TCSI::eTraceWarning, "!!!!  USP-Command isNull()  !!!!");
        mController->restartCombination(0);
    } else {
        prepare(mCurrentCommand);
    }

    mController->setTestPin1(0);
    // Comes after balance and clutch are fitted, and also runs when the fetch gave no command.
    if (mTieUpRelease)
        mDistributor->releaseConfiguredTieUpStitches(0);
    return mCurrentCommand;
}

// Per-stitch tension, then the held command C, balance and clutch by type.
void CSwcCommandGetterMixedSystem::prepare(RcCommand& command)
{
    if (CSwcLogicalAxis* tension = threadTensionAxis()) {
        // 0 is a tension in its own right; a negative value such as -1 leaves the tension to the
        // axis.
        const float value = command->getThreadTension();
        if (value >= 0.0F)
            tension->doMove(value);
        else
            tension->doMove();
    }

    const std::int32_t type = command->getType();
    // An unknown type such as 12 is traced and asserted without being put in C, so the next fetch
    // does not start from it.
    if (type == kSew || type == kMove) {
        mDistributor->setHeldCommandC(command);
        mController->handleFadeAndBreak(command, false);
        if (type == kSew)
            mDistributor->fitBalanceAndReleaseClutch(command);
        else
            mDistributor->fitBalanceAndEngageClutch(command);
    } else {
        traceText(TCSI::eTraceWarning, "!!!!  unknown USP-Command:  " + std::to_string(type));
        TCSI::assertFailed("swc/cswccommandgettermixedsystem", __LINE__);
    }
}

// The stitch value goes to the processor's sewing strategy with the position;
// a segment left behind since the start of the fetch counts 0.
void CSwcCommandGetterMixedSystem::notifyStitchValue(const RcCommand& command, std::int32_t segmentAtStart)
{
    // Needs a processor: processTrigger, the one caller, has already returned if there is none.
    USPI::IUniversalSewingProcessor* usp = processor();
    double value = command->getFabricFeedY();
    const double angle = orientationAngle(*usp);
    // Angles from -0.001 to 0.01 and from 359.99 up count as unturned, and the y feed is the
    // value. Otherwise the stitch length counts: feeds of 3 and 4 give 5.
    if (angle < -0.001 || (angle > 0.01 && angle < 359.99))
        value = CSWCHelper::getHypotenuse(command->getFabricFeedX(), command->getFabricFeedY());
    // A constructed stitch carries no value of its own.
    if (command->getConstructorFlag())
        value = 0.0;
    // Stored before the skip and before the segment check, so the length is kept even for a stitch
    // that is not reported or is reported as 0.
    CSWCHelper::setLastTriggerLength(value);
    if (mSkipNotification) {
        mSkipNotification = false;
        return;
    }
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    CSWCHelper::getCurrentPosition(pattern, segment, action);
    // Only a step back counts: from segment 2 to 0 the reported value is 0, from 0 to 1 it stays.
    if (segmentAtStart > segment)
        value = 0.0;
    usp->notifyStrategy(static_cast<float>(value), pattern, segment);
}

void CSwcCommandGetterMixedSystem::startCurrentCombination(RcCommand&)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr || usp->isCombinationEmpty())
        return;
    // The command only refills the held commands.
    processTrigger(false);
    if (!mInWindow && mController->isCombinationRotated(0.01))
        usp->notifyRotatedStart();
    mDistributor->updateCurrentStitch(-1);
}

void CSwcCommandGetterMixedSystem::updateCommand(RcCommand& command, std::int32_t parameterId)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    RcCommand oldCommand;
    RcCommand newCommand;
    RcCommand heldC = mDistributor->getHeldCommandC();
    // True only in the window with the main drive at rest; outside the window the drive is not
    // asked.
    const bool standing = mInWindow && !mController->isMainDriveRunning();
    usp->getUpdatedCommands(oldCommand, newCommand, mInWindow, heldC, parameterId, standing);
    // Both commands are needed below; with one missing, C and the caller's command stay as they
    // were.
    if (!oldCommand || !newCommand)
        return;
    mDistributor->setHeldCommandC(newCommand);
    mController->handleFadeAndBreak(newCommand, false);
    if (!mInWindow) {
        // A clone, because newCommand is already held as C and must keep its x. For an old x of 1
        // and a new x of 3 the copy carries x 1 and, in y, the shift of 2.
        RcCommand copy = newCommand->clone();
        copy->setPositionX(oldCommand->getPositionX());
        copy->setPositionY(newCommand->getPositionX() - oldCommand->getPositionX());
        mDistributor->adjustCommandToAllowedRange(copy, true);
        mDistributor->processCommandAtOnce(copy);
        traceText(TCSI::eTraceInfo, " ^ ^ ^ ^ ^ ^ ^ ^ updateScenarioForAbsCoordRegion() ------------------------");
    } else {
        command = newCommand;
        mDistributor->adjustCommandToAllowedRange(oldCommand, true);
        mDistributor->processCommandAtOnce(oldCommand);
        traceText(TCSI::eTraceInfo, " v v v v v v v v  updateScenarioForRelCoordRegion() ------------------------");
    }
}

bool CSwcCommandGetterMixedSystem::isBreakAtEndReached()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return false;
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    CSWCHelper::getCurrentPosition(pattern, segment, action);
    std::int32_t patterns = -1;
    std::int32_t segments = -1;
    std::int32_t actions = -1;
    usp->getElementCounts(patterns, segments, actions);
    // At most two actions may follow: of 5 actions, action 2 leaves 5 - 2 - 1 = 2 and passes,
    // action 1 leaves 3 and does not.
    const bool fewActionsLeft = actions - action - 1 < 3;

    std::int32_t breakAtEnd = 0;
    // A value on the pattern decides alone, a 0 included. The segment's own value is looked at
    // only when the pattern has none, and it counts in the last segment only.
    if (readIntValue(usp->getControlLinkParameter(PARI::SEW_BREAK_AT_END, pattern, -1, -1), breakAtEnd))
        return breakAtEnd != 0 && fewActionsLeft;
    if (readIntValue(usp->getControlLinkParameter(PARI::SEW_BREAK_AT_END, pattern, segment, -1), breakAtEnd))
        return breakAtEnd != 0 && segment == segments - 1 && fewActionsLeft;
    return false;
}

} // namespace SWC
