/*
 * Supplies the hoop position from the module model and turns hoop codes reported by the module
 * into the detected hoop and its condition items.
 */
#include "embroidery/emmcmdng/cebyhoopng.h"

#include "embroidery/emmcmdng/cebymodule.h"
#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "machine/ccvi/cconditionitems.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace EMMCmdNG {

namespace {
    constexpr std::array<std::string_view, 12> kZudavarevHoops = { "Jumbo", "Maxi", "Oval", "L-FA", "ClampM", "ClampS",
        "ClampMB", "Mega", "Midi", "Mag-L", "Mag-MB", "Mag-M" };
    constexpr const char* kZudavarevItem = "EmbroideryValidZudavarevHoop";
} // namespace

std::int32_t CEbyHoopNG::getPositionX() { return CEbyModule::getInstance().getMachineX(); }

std::int32_t CEbyHoopNG::getPositionY() { return CEbyModule::getInstance().getMachineY(); }

void CEbyHoopNG::onModuleHoopCode(std::int32_t code)
{
    // The hoop has to be set before the conditions are updated, as updateHoopConditions judges the
    // current hoop.
    const std::uint16_t key = getHoopKeyFromModuleCode(code);
    setDetectedHoop(HGD::CHoopMgr::getInstance().getHoop(key));
    updateAttachConditions();
    updateHoopConditions();
}

bool CEbyHoopNG::isZudavarevHoopName(const std::string& name)
{
    // Names must match exactly, including case and hyphens.
    return std::find(kZudavarevHoops.begin(), kZudavarevHoops.end(), name) != kZudavarevHoops.end();
}

void CEbyHoopNG::updateHoopConditions()
{
    const HGD::CHoop* hoop = getCurrentHoop();
    // No hoop counts as not wanted, so removing a listed hoop withdraws the condition.
    const bool wanted = hoop != nullptr && isZudavarevHoopName(hoop->getHoopName());
    const std::int32_t item = CCVI::getConditionItemId(kZudavarevItem);
    // An item never reported counts as fulfilled.
    if (CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(item) != wanted)
        CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(item, wanted, false);
}

} // namespace EMMCmdNG
