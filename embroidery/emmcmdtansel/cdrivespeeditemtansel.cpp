/*
 * Turns a stitch's geometry into a module frame in two stages. The geometry setters mark the item
 * as needing calculation; CalculateBuffer then gives the kernel the module coordinates, fabric
 * angles and speed limit and keeps its outputs, and generateCmd adds the actual speed and fetches
 * the frame. Items of one factory share a kernel state, so each stage writes this item's values
 * into it before running it and copies the result back at once. The getters read the item's own
 * copies, not the kernel.
 */
#include "embroidery/emmcmdtansel/cdrivespeeditemtansel.h"

#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/cefsignalutility.h"
#include "embroidery/emmcmdng/cmovengmodule.h"
#include "embroidery/emmcmdtansel/cebydesigntansel.h"
#include "embroidery/emmcmdtansel/emmcmdtanseltrace.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/ctracearea.h"

#include <atomic>
#include <cmath>
#include <numbers>

namespace EMMCmdTansel {

namespace {
    // Items are made on the embroidery thread and by script sessions.
    constinit std::atomic<std::int32_t> gNextId { 0 };

    // Relaxed order is enough: the ids only have to differ, and no other data is handed between
    // threads through the counter.
    std::int32_t nextId() { return gNextId.fetch_add(1, std::memory_order_relaxed); }

    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    std::int32_t rounded(double x) { return static_cast<std::int32_t>(std::lround(x)); }

    void traceInfo(const std::string& text)
    {
        if (getTraceArea().isEnabled(TCSI::eTraceInfo))
            getTraceArea().traceText(TCSI::eTraceInfo, text);
    }

    constexpr const char* kCsvHeader
        = "StitchIndex,HoopId,startX,startY,moduleStartX,moduleStartY,moduleTargetX,moduleTargetY,aDx,aDy,"
          "stitchType,dThreadUsage,releaseConf,moveTime,EmbMoveSettledDegree,DesignDriveSpeed,DriveSpeed,"
          "newRelease,preReleaseTimeUs,ReleaseAngleFromFabricThickness,StopAngleFromFabricThickness";
} // namespace

CDriveSpeedItemTansel::CDriveSpeedItemTansel(SKernelState* kernel)
    : mId(nextId())
    , mKernel(kernel)
{
}

// Outputs and frame are not taken over and mNeedsCalculation starts true, so the copy computes its
// own result on the shared kernel.
CDriveSpeedItemTansel::CDriveSpeedItemTansel(const CDriveSpeedItemTansel& other)
    : IDriveSpeedItem(other)
    , mAuxiliaryValue(other.mAuxiliaryValue)
    , mDriveSpeed(other.mDriveSpeed)
    , mDeltaX(other.mDeltaX)
    , mDeltaY(other.mDeltaY)
    , mTargetX(other.mTargetX)
    , mTargetY(other.mTargetY)
    , mId(nextId())
    , mStitchIndex(other.mStitchIndex)
    , mStopReason(other.mStopReason)
    , mReleaseFactor(other.mReleaseFactor)
    , mKernel(other.mKernel)
    , mInputs(other.mInputs)
{
}

CDriveSpeedItemTansel::~CDriveSpeedItemTansel()
{
    mFrame = SKernelFrame {};
    mInputs = SKernelInputs {};
    mKernel = nullptr;
}

// atan2 covers -180 to 180 degrees, so a delta of 0, -10 gives -90 and not 270; a zero delta gives
// 0.
std::int32_t CDriveSpeedItemTansel::getDirection()
{
    const double degrees
        = std::atan2(static_cast<double>(mDeltaY), static_cast<double>(mDeltaX)) * 180.0 / std::numbers::pi;
    return rounded(degrees) % 360;
}

std::int32_t CDriveSpeedItemTansel::getLength()
{
    // The squares are formed in double, because a delta of 50000 squared would already overflow 32
    // bits. A delta of 1, 1 gives 1.41, rounded to 1.
    return rounded(std::sqrt(static_cast<double>(mDeltaX) * mDeltaX + static_cast<double>(mDeltaY) * mDeltaY));
}

std::int32_t CDriveSpeedItemTansel::getMoveTime()
{
    // The longer axis time counts: 0.012 and 0.0204 give 20.4, rounded to 20.
    return rounded(std::max(mOutputs.moveTimeX, mOutputs.moveTimeY) * 1000.0);
}

void CDriveSpeedItemTansel::setDeltaX(std::int32_t dx)
{
    // An unchanged value returns early and so keeps the calculated outputs valid; the other
    // geometry setters do the same.
    if (dx == mDeltaX)
        return;
    mDeltaX = dx;
    mNeedsCalculation = true;
    traceInfo("setDeltaX() Id: " + std::to_string(mId));
}

void CDriveSpeedItemTansel::setDeltaY(std::int32_t dy)
{
    if (dy == mDeltaY)
        return;
    mDeltaY = dy;
    mNeedsCalculation = true;
    traceInfo("setDeltaY() Id: " + std::to_string(mId));
}

void CDriveSpeedItemTansel::setDesignDriveSpeed(std::int32_t limit)
{
    mSpeedLimit = limit;
    // The limit only lowers the speed: 100 with a limit of 50 becomes 50, and a later limit of 500
    // leaves it at 50.
    if (mOutputs.designDriveSpeed > static_cast<std::uint32_t>(limit))
        mOutputs.designDriveSpeed = static_cast<std::uint32_t>(limit);
}

void CDriveSpeedItemTansel::setSpeed(std::int32_t speed)
{
    mDriveSpeed = speed;
    traceInfo("Set Speed Id: " + std::to_string(mId) + " Speed: " + std::to_string(speed));
}

void CDriveSpeedItemTansel::setReleaseConf(double value)
{
    // The comparison uses the rounded value, so 120.4 after 120 is no change. No new calculation
    // is asked for; generateCmd hands the current inputs to the kernel before it builds the frame.
    const std::int32_t release = rounded(value);
    if (release == mInputs.releaseConf)
        return;
    mInputs.releaseConf = release;
    traceInfo("Set EfRelease Id: " + std::to_string(mId) + " Release: " + std::to_string(release));
}

void CDriveSpeedItemTansel::setPositionX(std::int32_t x)
{
    if (x == mTargetX)
        return;
    mTargetX = x;
    mNeedsCalculation = true;
    traceInfo("setPositionX() Id: " + std::to_string(mId) + " Pos: " + std::to_string(x));
}

void CDriveSpeedItemTansel::setPositionY(std::int32_t y)
{
    if (y == mTargetY)
        return;
    mTargetY = y;
    mNeedsCalculation = true;
    traceInfo("setPositionY() Id: " + std::to_string(mId) + " Pos: " + std::to_string(y));
}

void CDriveSpeedItemTansel::CalculateBuffer()
{
    traceInfo("CalculateBuffer() StitchId/ItemId: " + std::to_string(mStitchIndex) + "/" + std::to_string(mId));
    if (mKernel == nullptr || !mNeedsCalculation)
        return;
    // Without a design both angles stay 0 and the calculation still goes on.
    double stop = 0.0;
    double release = 0.0;
    if (CEbyDesignTansel* design = getEbyDesignTansel()) {
        EMMCmd::CEfSignalUtility& utility = design->getEfSignalUtility();
        stop = utility.getMoveEnabledEnd();
        release = utility.getMoveEnabledStart();
    } else {
        traceText(TCSI::eTraceError, "No CEbyDesignTansl instance");
    }
    // The casts cut the fraction off and do not round: 97.8 becomes 97.
    mInputs.stopAngleFromFabricThickness = static_cast<std::int32_t>(stop);
    mInputs.releaseAngleFromFabricThickness = static_cast<std::int32_t>(release);
    const std::int32_t limit = mStopReason == eStitch
        ? EMMCmd::CDriveSpeedParameters::readMax(PARI::EBY_SPEED_LIMIT, 1000)
        : EMMCmd::CDriveSpeedParameters::readMin(PARI::EBY_SPEED_LIMIT, 100);
    const EMMCmdNG::CMoveNGModule& module = EMMCmdNG::CMoveNGModule::getInstance();
    mInputs.moduleTargetX = module.getModuleX(mTargetX);
    mInputs.moduleTargetY = module.getModuleY(mTargetY);
    // The start is the target less the delta, in machine coordinates, before the conversion:
    // target 100 with delta 30 starts at 70.
    mInputs.moduleStartX = module.getModuleX(mTargetX - mDeltaX);
    mInputs.moduleStartY = module.getModuleY(mTargetY - mDeltaY);
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    // No hoop counts as type 0.
    mInputs.hoopId = hoop != nullptr ? hoop->getHoopType() : 0;
    // Limit and inputs must be set before the step, and the outputs fetched before another item
    // runs the same kernel.
    EMMCmdTansel::setKernelSpeedLimit(*mKernel, limit);
    EMMCmdTansel::setKernelInputs(*mKernel, mInputs);
    EMMCmdTansel::runKernelStep(*mKernel);
    EMMCmdTansel::getKernelOutputs(*mKernel, mOutputs);
    mNeedsCalculation = false;
}

void CDriveSpeedItemTansel::generateCmd(std::int32_t actualSpeed)
{
    traceInfo("Generate Command StitchIndex/ItemId: " + std::to_string(mStitchIndex) + "/" + std::to_string(mId)
        + " ActualSpeed: " + std::to_string(actualSpeed));
    // The missing calculation is made up here, with a warning, so that a changed geometry never
    // goes out with old outputs.
    if (mNeedsCalculation) {
        if (getTraceArea().isEnabled(TCSI::eTraceWarning))
            getTraceArea().traceText(TCSI::eTraceWarning,
                "Needs Buffer Calculation at generateCmd StitchIndex/ItemId: " + std::to_string(mStitchIndex) + " "
                    + std::to_string(mId));
        CalculateBuffer();
    }
    // Without a kernel CalculateBuffer has done nothing either, and mFrame stays as it was.
    if (mKernel == nullptr)
        return;
    // The frame takes this item's stored outputs, since other items may have run the kernel since
    // they were calculated.
    mFrameInputs.outputs = mOutputs;
    // Negative speeds become 0; cast directly, -1 would turn into 4294967295.
    mFrameInputs.actualSpeed = static_cast<std::uint32_t>(std::max(actualSpeed, 0));
    // The kernel's step reads the inputs of the last stitch; this item's go back.
    EMMCmdTansel::setKernelInputs(*mKernel, mInputs);
    EMMCmdTansel::setFrameInputs(*mKernel, mFrameInputs);
    EMMCmdTansel::buildFrame(*mKernel);
    EMMCmdTansel::getKernelFrame(*mKernel, mFrame);
}

std::string CDriveSpeedItemTansel::getFrame() const
{
    // The stored length is capped at the buffer size. Giving the length to the string keeps zero
    // bytes inside the frame, where a plain C string would end.
    const std::size_t length = std::min<std::size_t>(mFrame.length, kFrameLength);
    return std::string(reinterpret_cast<const char*>(mFrame.frame), length);
}

void CDriveSpeedItemTansel::writeCsvLine(TCSI::CTraceArea& area, bool& header)
{
    // With info off nothing is written, but the flag is set so that the next written line gets the
    // header again.
    if (!area.isEnabled(TCSI::eTraceInfo)) {
        header = true;
        return;
    }
    if (header) {
        header = false;
        area.traceText(TCSI::eTraceInfo, kCsvHeader);
    }
    // std::to_string of a double would add six decimals; the cast keeps these columns whole.
    auto whole = [](double x) { return std::to_string(static_cast<std::int64_t>(x)); };
    // Line and header are put together separately, each with 21 fields, so a column added to one
    // needs the same place in the other.
    const std::string line = std::to_string(mStitchIndex) + "," + std::to_string(mInputs.hoopId) + ","
        + std::to_string(mTargetX) + "," + std::to_string(mTargetY) + "," + whole(mInputs.moduleStartX) + ","
        + whole(mInputs.moduleStartY) + "," + whole(mInputs.moduleTargetX) + "," + whole(mInputs.moduleTargetY) + ","
        + std::to_string(mDeltaX) + "," + std::to_string(mDeltaY) + "," + mStitchType + ","
        + std::to_string(mInputs.dThreadUsage) + "," + std::to_string(mInputs.releaseConf) + ","
        + std::to_string(getMoveTime()) + "," + std::to_string(mInputs.stopAngleFromFabricThickness) + ","
        + std::to_string(mOutputs.designDriveSpeed) + "," + std::to_string(mDriveSpeed) + ","
        + std::to_string(mFrame.newRelease) + "," + std::to_string(mFrame.preReleaseTimeUs) + ","
        + std::to_string(mInputs.releaseAngleFromFabricThickness) + ","
        + std::to_string(mInputs.stopAngleFromFabricThickness);
    area.traceText(TCSI::eTraceInfo, line);
}

} // namespace EMMCmdTansel
