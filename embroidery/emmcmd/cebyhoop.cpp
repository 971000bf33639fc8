/*
 * Answers questions about the embroidery hoop in use and publishes its status and attach
 * conditions. The geometry queries start from getCurrentHoop, which takes the detected hoop and
 * lets an on-screen selection for the same hardware id replace it. That result may be null, and
 * the queries then answer 0 or false. Storing a detected hoop or a position publishes nothing by
 * itself: updateAttachConditions and sendHoopStatus have to be called afterwards to pass the
 * change on.
 */
#include "embroidery/emmcmd/cebyhoop.h"

#include "embroidery/ebyi/cmsgebyselectedvirtualhoop.h"
#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/hgd/cmegahoop.h"
#include "machine/ccvi/cconditionitems.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/ctracearea.h"

namespace EMMCmd {

namespace {

    constexpr const char* kAttachHoop = "AttachEmbroideryHoop";
    constexpr const char* kDetachHoop = "DetachEmbroideryHoop";
    // Used for comparing with a selection while no hoop is detected. Zero would not do, because a
    // hoop definition can itself carry hardware id 0.
    constexpr std::uint32_t kNoHardwareId = 0xFFFFFFFFu;

    bool isFulfilled(const char* item)
    {
        return CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(CCVI::getConditionItemId(item));
    }

} // namespace

CEbyHoop::CEbyHoop()
{
    // updateAttachConditions reads these two items back to decide whether to publish, so they need
    // a defined starting state.
    publishCondition(kDetachHoop, true);
    publishCondition(kAttachHoop, false);
}

CEbyHoop::~CEbyHoop() { EBYI::IEbyHoop::clearInstance(this); }

void CEbyHoop::publishCondition(const char* item, bool fulfilled)
{
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
        CCVI::getConditionItemId(item), fulfilled, false);
}

// May return null, either because nothing is detected or because the selected key has no
// definition. A matching selection is final: a failed lookup does not fall back to the detected
// hoop.
HGD::CHoop* CEbyHoop::getCurrentHoop()
{
    // Loaded once, so that the null check and the later uses see the same pointer even if another
    // thread stores a new one meanwhile.
    HGD::CHoop* detected = mDetectedHoop.load();
    const auto selection = EBYI::CMsgEBYSelectedVirtualHoop::getLastMessage();
    const std::uint32_t hardwareId = detected != nullptr ? detected->getHardwareId() : kNoHardwareId;
    if (selection && selection->getHardwareId() == hardwareId)
        return HGD::CHoopMgr::getInstance().getHoop(selection->getObjectId());
    return detected;
}

void CEbyHoop::clearHoopStatus()
{
    // The stored position stays untouched, so a later sendHoopStatus reports it again.
    EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender::send(std::uint16_t { 0 }, 1, 0, 0);
}

void CEbyHoop::sendHoopStatus(std::int32_t movingStatus)
{
    EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender::send(
        getHoopType(), movingStatus, mPositionX.load(), mPositionY.load());
}

std::int32_t CEbyHoop::getBobbinChangePositionX()
{
    HGD::CHoop* hoop = getCurrentHoop();
    return hoop != nullptr ? hoop->getBobbinChange().getX() : 0;
}

std::int32_t CEbyHoop::getBobbinChangePositionY()
{
    HGD::CHoop* hoop = getCurrentHoop();
    return hoop != nullptr ? hoop->getBobbinChange().getY() : 0;
}

// Asks the detected hoop and ignores the selection, unlike the geometry queries.
std::uint32_t CEbyHoop::getDetectedHoopOriginalId()
{
    HGD::CHoop* detected = mDetectedHoop.load();
    return detected != nullptr ? detected->getModuleHardwareId() : 0;
}

std::uint16_t CEbyHoop::getHoopType()
{
    HGD::CHoop* hoop = getCurrentHoop();
    return hoop != nullptr ? hoop->getObjectId() : 0;
}

bool CEbyHoop::isPointInHoop(std::uint16_t key, std::int32_t x, std::int32_t y)
{
    HGD::CHoop* hoop = HGD::CHoopMgr::getInstance().getHoop(key);
    return hoop != nullptr && hoop->isInside(x, y);
}

bool CEbyHoop::isPointInCurrentHoop(std::int32_t x, std::int32_t y)
{
    HGD::CHoop* hoop = getCurrentHoop();
    return hoop != nullptr && hoop->isInside(x, y);
}

// Takes the name of the current hoop, finds the definition of that name in the set of the attached
// presser foot and tests the point against that one. A set without such a hoop gives false.
bool CEbyHoop::isPointInCurrentHoopOfSet(std::int32_t x, std::int32_t y)
{
    HGD::CHoop* hoop = getCurrentHoop();
    if (hoop == nullptr)
        return false;
    HGD::CHoop* ofSet = HGD::CHoopMgr::getInstance().getHoopByName(hoop->getHoopName(), getHoopSetName());
    return ofSet != nullptr && isPointInHoop(ofSet->getObjectId(), x, y);
}

// The answer 0 is ambiguous: it means no detected hoop as well as a detected one whose hardware id
// is 0.
std::uint32_t CEbyHoop::getDetectedHardwareId()
{
    HGD::CHoop* detected = mDetectedHoop.load();
    return detected != nullptr ? detected->getHardwareId() : 0;
}

std::int32_t CEbyHoop::getHoopCentreX()
{
    HGD::CHoop* hoop = getCurrentHoop();
    return hoop != nullptr ? hoop->getHoopCentre().getX() : 0;
}

std::int32_t CEbyHoop::getHoopCentreY()
{
    HGD::CHoop* hoop = getCurrentHoop();
    return hoop != nullptr ? hoop->getHoopCentre().getY() : 0;
}

std::int32_t CEbyHoop::getStartPointX()
{
    HGD::CHoop* hoop = getCurrentHoop();
    return hoop != nullptr ? hoop->getStartPoint().getX() : 0;
}

std::int32_t CEbyHoop::getStartPointY()
{
    HGD::CHoop* hoop = getCurrentHoop();
    // The vertical offset is part of Y alone; getStartPointX has no counterpart. A start point of
    // 2 with an offset of 30 gives 32.
    return hoop != nullptr ? hoop->getStartPoint().getY() + hoop->getVerticalOffset() : 0;
}

std::int32_t CEbyHoop::getHoopHeight()
{
    HGD::CHoop* hoop = getCurrentHoop();
    return hoop != nullptr ? hoop->getSize().getY() : 0;
}

// A hoop named "Undef" counts as unknown here, yet the other queries still answer from its
// definition.
bool CEbyHoop::isHoopKnown()
{
    HGD::CHoop* hoop = getCurrentHoop();
    return hoop != nullptr && !hoop->hasName("Undef");
}

std::int32_t CEbyHoop::getHoopWidth()
{
    HGD::CHoop* hoop = getCurrentHoop();
    return hoop != nullptr ? hoop->getSize().getX() : 0;
}

std::uint16_t CEbyHoop::getMegaHoopPart(std::int32_t x, std::int32_t y)
{
    // The cast gives null both for a missing hoop and for one named "Mega" that is not a
    // CMegaHoop, so one check covers the two.
    auto* mega = dynamic_cast<HGD::CMegaHoop*>(HGD::CHoopMgr::getInstance().getHoopByName("Mega", std::string()));
    return mega != nullptr ? mega->getHoopKeyAt(x, y) : 0;
}

// The sign gives the direction: moves towards MegaUpper are negative, moves towards MegaLower
// positive. With a step of 800, lower to upper is -1600 and middle to lower is 800. A key without
// a definition, or a start hoop that is no mega hoop part, gives 0.
std::int32_t CEbyHoop::getMegaHoopOffset(std::uint16_t fromKey, std::uint16_t toKey)
{
    HGD::CHoopMgr& manager = HGD::CHoopMgr::getInstance();
    HGD::CHoop* from = manager.getHoop(fromKey);
    HGD::CHoop* to = manager.getHoop(toKey);
    if (from == nullptr || to == nullptr)
        return 0;
    const std::int32_t step = mMegaHoopStep;
    if (from->hasName("MegaLower"))
        return to->hasName("MegaUpper") ? -2 * step : -step;
    if (from->hasName("MegaUpper"))
        return to->hasName("MegaLower") ? 2 * step : step;
    if (from->hasName("MegaMiddle"))
        return to->hasName("MegaUpper") ? -step : step;
    return 0;
}

std::string CEbyHoop::getHoopSetName()
{
    const PARI::CParameterPtr name = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_NAME);
    if (!name.hasValue())
        return std::string();
    const PARI::CVariant* value = name->getValue(PARI::LAYER_TEMP);
    return value != nullptr && value->isString() ? value->getString() : std::string();
}

std::uint16_t CEbyHoop::getHoopKeyFromModuleCode(std::int32_t code)
{
    bool freeArm = false;
    // The shift needs both a readable parameter and the value true; an unreadable one counts as no
    // free arm.
    const bool shifted = PARI::getBoolParameterValue(PARI::EBY_FREEARM_IS_ATTACHED, freeArm) && freeArm;
    // Wraps the code into 0 to 255. The second modulo is for negative codes, whose first remainder
    // is negative in C++: -1 becomes 255. With the free arm, 250 becomes 266 and wraps to 10.
    const auto lookup = static_cast<std::uint32_t>(((shifted ? code + 16 : code) % 256 + 256) % 256);
    HGD::CHoop* hoop = HGD::CHoopMgr::getInstance().getHoopByHardwareId(lookup, getHoopSetName());
    return hoop != nullptr ? hoop->getObjectId() : 0;
}

// Publishes only when the items disagree with the current hoop, so repeated calls with an
// unchanged hoop send nothing new.
void CEbyHoop::updateAttachConditions()
{
    const bool attached = isFulfilled(kAttachHoop);
    const bool detached = isFulfilled(kDetachHoop);
    HGD::CHoop* hoop = getCurrentHoop();
    // Hardware id 0 in an existing definition means that no hoop is attached. A null hoop is the
    // opposite case and goes on below as attached but unknown.
    if (hoop != nullptr && hoop->getHardwareId() == 0) {
        if (attached) {
            publishCondition(kDetachHoop, true);
            publishCondition(kAttachHoop, false);
        }
        return;
    }
    if (hoop == nullptr) {
        // The warning is written on each call without a current hoop, even when the conditions
        // stay as they are.
        TCSI::CTraceArea* area = TCSI::findTraceArea("EBY");
        if (area != nullptr && area->isEnabled(TCSI::eTraceWarning))
            area->traceText(TCSI::eTraceWarning, "Unknown hoop is attached");
    }
    if (detached) {
        publishCondition(kDetachHoop, false);
        publishCondition(kAttachHoop, true);
    }
}

} // namespace EMMCmd
