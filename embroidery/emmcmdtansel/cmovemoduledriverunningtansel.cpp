/*
 * Sends the prepared frame of the design's first drive-speed item while the drive runs, and
 * forwards calls to the move of the selected generation. A command is sent only if the item in
 * front is the one the caller names. The forwarding object owns both moves, and a change of
 * generation only redirects its active pointer.
 */
#include "embroidery/emmcmdtansel/cmovemoduledriverunningtansel.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/emmcmd/emovestate.h"
#include "embroidery/emmcmdng/cmovengmodule.h"
#include "embroidery/emmcmdtansel/cdrivespeeditemtansel.h"
#include "embroidery/emmcmdtansel/emmcmdtanseltrace.h"

#include <new>

namespace EMMCmdTansel {

CMoveModuleDriveRunningTansel::CMoveModuleDriveRunningTansel()
    : mDesign(EBYI::IEbyDesign::getInstance())
{
}

std::int32_t CMoveModuleDriveRunningTansel::executeCmd(
    std::int32_t, std::int32_t, std::uint8_t, std::uint8_t drive2, std::uint8_t)
{
    // The cast also gives null for an item of another class, so such an item is refused like a
    // missing one.
    auto* item = mDesign != nullptr ? dynamic_cast<CDriveSpeedItemTansel*>(mDesign->getFirstDriveSpeedItem()) : nullptr;
    // The drive byte holds only the low byte of the id.
    if (item == nullptr || (item->getItemId() & 0xFF) != drive2) {
        traceText(TCSI::eTraceError, "Not correct item");
        return EMMCmd::eFailed;
    }
    const std::int32_t x = item->getTargetX();
    const std::int32_t y = item->getTargetY();
    traceText(TCSI::eTraceInfo,
        "Exec cmd ID: " + std::to_string(drive2) + " Pos: [" + std::to_string(x) + " " + std::to_string(y) + "]");
    // Only for the target it records: the answer is checked against it.
    EMMCmdNG::CMoveNGModule::getInstance().getDataCmd(x, y, true, static_cast<std::uint8_t>(item->getItemId()), 0, 0);
    item->writeCsvLine(getTestTraceArea(), mCsvHeader);
    // An item without a frame fails before anything is sent, and mLastSendResult keeps its
    // previous number.
    const std::string frame = item->getFrame();
    if (frame.empty())
        return EMMCmd::eFailed;
    const std::int32_t sent = sendFrame(frame);
    // The send's sequence number, which the answer carries.
    mLastSendResult = getRequestId();
    return sent;
}

// An allocation that fails leaves a null pointer instead of throwing, which is why each forwarding
// call checks mActive and answers eFailed. The first generation is active until told otherwise.
CMoveModuleDriveRunningSelector::CMoveModuleDriveRunningSelector()
    : mFirst(new (std::nothrow) CMoveModuleDriveRunningTansel())
    , mNext(new (std::nothrow) EMMCmdNG::CMoveModuleDriveRunning())
    , mActive(mFirst.get())
{
}

CMoveModuleDriveRunningSelector::~CMoveModuleDriveRunningSelector() = default;

void CMoveModuleDriveRunningSelector::selectModuleGeneration(bool firstGeneration)
{
    // Both moves live on, so switching back finds the earlier one with its state kept.
    mActive = firstGeneration ? static_cast<EMMCmd::IMoveModuleDriveRunning*>(mFirst.get()) : mNext.get();
}

std::int32_t CMoveModuleDriveRunningSelector::evaluateResponse(const std::string& answer, std::int32_t id)
{
    return mActive != nullptr ? mActive->evaluateResponse(answer, id) : EMMCmd::eFailed;
}

std::int32_t CMoveModuleDriveRunningSelector::executeCmd(
    std::int32_t x, std::int32_t y, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3)
{
    return mActive != nullptr ? mActive->executeCmd(x, y, drive1, drive2, drive3) : EMMCmd::eFailed;
}

std::int32_t CMoveModuleDriveRunningSelector::executeCmd(std::int32_t x, std::int32_t y)
{
    return mActive != nullptr ? mActive->executeCmd(x, y) : EMMCmd::eFailed;
}

} // namespace EMMCmdTansel
