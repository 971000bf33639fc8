/*
 * Writes the current stitch index, or -1, to the EEPROM header. A stop message and a power-down
 * both go through writeAfterStop, which decides whether and what to write, and writeStitchIndex
 * then stores and verifies it.
 */
#include "embroidery/eby/cebywritetoeeprom.h"

#include "embroidery/eby/ebytrace.h"
#include "embroidery/ebyi/iebydesign.h"
#include "frame/symi/erunmodes.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "persistence/fsai/ieepromdevice.h"

namespace EBY {

bool CEbyWriteToEeprom::isEmbroideryMode()
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    const auto run = static_cast<SYMI::ERunModes>(runMode);
    const auto sub = static_cast<SYMI::ESYMISubModes>(subMode);
    if (run == SYMI::ERunModes::Embroidery)
        return sub == SYMI::ESYMISubModes::Default;
    if (run == SYMI::ERunModes::Service)
        return sub == SYMI::ESYMISubModes::UserEbyTestPattern || sub == SYMI::ESYMISubModes::UserEmbroidery;
    return false;
}

void CEbyWriteToEeprom::onMessage(const EBYI::CMsgEBYStitchingStopped& message)
{
    writeAfterStop(message.getStopReason());
}

void CEbyWriteToEeprom::writeStitchIndexOnPowerDown()
{
    // If no stop was ever reported, 0 remains, which counts as interrupted and saves the current
    // index.
    std::int32_t stopReason = 0;
    {
        const auto last = EBYI::CMsgEBYStitchingStopped::getLastMessage();
        if (last)
            stopReason = last->getStopReason();
    }
    writeAfterStop(stopReason);
}

void CEbyWriteToEeprom::writeAfterStop(std::int32_t stopReason)
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    // Returning here leaves the word as it was, so an earlier index survives outside embroidery.
    if (design == nullptr || design->getStitchCount() == 0 || !isEmbroideryMode())
        return;
    // At stitch 1200, reason 1 stores -1 and any other reason stores 1200.
    writeStitchIndex(stopReason == kStoppedForGood ? kNoStitchIndex : design->getCurrentStitchIndex());
}

void CEbyWriteToEeprom::writeStitchIndex(std::int32_t value)
{
    // Held to the end of the method, so it covers the existence test, the write and the read-back.
    const FSAI::IEepromDevice::CAcquire lock;
    if (!FSAI::IEepromDevice::exists())
        return;
    FSAI::IEepromDevice* device = FSAI::IEepromDevice::getInstance();
    device->writeHeaderWord(kStitchIndexWord, static_cast<std::uint32_t>(value));
    std::uint32_t readBack = 0;
    // The stored word is unsigned: -1 goes out as 0xFFFFFFFF and is cast back before comparing.
    if (!device->readHeaderWord(kStitchIndexWord, readBack) || static_cast<std::int32_t>(readBack) != value)
        getTraceArea().traceText(TCSI::eTraceError, "Writing Index to EEprom failed");
}

} // namespace EBY
