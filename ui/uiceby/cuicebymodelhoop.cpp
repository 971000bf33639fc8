/*
 * Keeps the hoops as a list of display items, with one index for the attached hoop, one for the
 * selected hoop, and the hoop position. Hoop status messages update the attached index and, unless
 * the selection is fixed, the selection too; parameter messages reorder the list or exchange the
 * selected hoop's data for that of another presser foot. Changes go out to hoop listeners, to the
 * listeners of the value model and as messages. create() fills the list, and dropParts() empties
 * it again. The drawing methods and the basting line read the selected hoop's data and leave the
 * model as it is.
 */
#include "ui/uiceby/cuicebymodelhoop.h"

#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "parameters/pari/paramids.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/cmodelhoopdisplayitem.h"
#include "ui/uiceby/cmodelsensordetected.h"
#include "ui/uiceby/cuicebymodeldetectedebyhoop.h"
#include "ui/uiceby/iuiebyhoopcb.h"
#include "ui/uiceby/uicebyclip.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uicutil/cuiselectedpresentationmodel.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

namespace UICEby {

namespace R = UICI::ParamReads;

namespace {

    // Returned by reference, so that the constructor can fill the slot and the destructor can
    // clear it. It is null while no model exists.
    CUICEbyModelHoop*& instance()
    {
        static CUICEbyModelHoop* model = nullptr;
        return model;
    }

    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kBlack = 0x000000;
    constexpr std::uint32_t kRed = 0xFF0000;
    constexpr std::uint32_t kLightGrey = 0xC0C0C0;
    // The basting line runs this far inside the outline (0.1 mm).
    constexpr std::int32_t kBastingInset = 20;
    // Divides the longer axis of a stretch in subdivide() to get its number of steps.
    constexpr std::int32_t kBastingStep = 10;

    // Null when the parameter has no value, so callers check before reading.
    PARI::CVariant* latestValue(std::int32_t id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        return R::hasValue(parameter) ? R::value(parameter) : nullptr;
    }

    // A missing value and one that is not a string both read as empty, which selectHoop() treats
    // as no known foot.
    std::string latestText(std::int32_t id)
    {
        const PARI::CVariant* value = latestValue(id);
        return value != nullptr && value->isString() ? value->getString() : std::string();
    }

    // A single string counts as a list of one; a missing value or another type gives an empty
    // list.
    std::vector<std::string> textsOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = R::hasValue(parameter) ? R::value(parameter) : nullptr;
        if (value == nullptr)
            return {};
        if (value->isStringVector())
            return value->getStringVector();
        if (value->isString())
            return { value->getString() };
        return {};
    }

    // The counterpart of textsOf() for numbers. It reads both the selectable hoops and the answer
    // of the message box, so one number and a list of numbers are equally good.
    std::vector<std::int32_t> intsOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = R::hasValue(parameter) ? R::value(parameter) : nullptr;
        if (value == nullptr)
            return {};
        if (value->isIntVector())
            return value->getIntVector();
        if (value->isInt())
            return { value->getInt() };
        return {};
    }

    // Hoop coordinates are 16-bit: a point beyond lies in no hoop.
    bool inHoopRange(std::int32_t x, std::int32_t y)
    {
        // The test comes before a point is handed to the hoop: narrowed to 16 bits, 40000 would
        // turn into -25536 and stand for a different place.
        constexpr std::int32_t low = std::numeric_limits<std::int16_t>::min();
        constexpr std::int32_t high = std::numeric_limits<std::int16_t>::max();
        return x >= low && x <= high && y >= low && y <= high;
    }

    CClipPoint toScreen(const CDesignViewMapping& mapping, std::int32_t x, std::int32_t y)
    {
        // The mapping converts in place. x and y are copies, so the caller's design coordinates
        // keep their values.
        mapping.designToScreen(x, y);
        return CClipPoint { x, y };
    }

    PegScreen* screenFor(const UIF::CUIFWidget* widget, std::int32_t line)
    {
        // The widget is needed for its clip rectangle, which callers read after this check; the
        // screen itself does not depend on it. The line is passed on to the assertion to tell the
        // callers apart.
        if (widget == nullptr) {
            TCSI::assertFailed("cuicebymodelhoop", line);
            return nullptr;
        }
        return PegThing::screen();
    }

    void drawLines(PegScreen& screen, const PegRect& clip, const CDesignViewMapping& mapping,
        const HGD::CLineCollection& lines, std::uint32_t colour)
    {
        const PegColor brush(colour, colour, PegColor::noFill);
        for (const HGD::CLine* line : lines.getLines()) {
            const CClipPoint a = toScreen(mapping, line->getStartPoint().getX(), line->getStartPoint().getY());
            const CClipPoint b = toScreen(mapping, line->getEndPoint().getX(), line->getEndPoint().getY());
            drawLine(screen, clip, a.x, a.y, b.x, b.y, brush, 1);
        }
    }

    // Light grid colours are drawn in one grey that stays visible on white.
    std::uint32_t gridColour(std::uint32_t colour)
    {
        // The mean of the three channels decides. 0xC0C0C0 has a mean of 192 and becomes the grey,
        // while 0xFFFF00 has a mean of 170 and keeps its colour.
        const std::uint32_t sum = ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF);
        return sum / 3 >= 192 ? kLightGrey : colour & 0xFFFFFF;
    }

    struct SBastingPoint {
        std::int16_t x;
        std::int16_t y;
    };

    // From q towards p in steps of at most 10 units; p alone when they are
    // that close (and closing says so).
    void subdivide(std::vector<SBastingPoint>& points, SBastingPoint q, SBastingPoint p, bool appendNear)
    {
        // The longer axis sets the number of steps, and q itself is not appended. From (0,0) to
        // (40,10) there are 4 steps of 10 and 2.5; the y offsets are cut to 2, 5, 7 and 10, each
        // taken from q, so the rounding does not add up.
        const std::int32_t dx = p.x - q.x;
        const std::int32_t dy = p.y - q.y;
        const std::int32_t n = std::max(std::abs(dx), std::abs(dy)) / kBastingStep;
        if (n <= 0) {
            if (appendNear)
                points.push_back(p);
            return;
        }
        const float stepX = static_cast<float>(dx) / static_cast<float>(n);
        const float stepY = static_cast<float>(dy) / static_cast<float>(n);
        for (std::int32_t k = 1; k <= n; ++k) {
            const auto ox = static_cast<std::int32_t>(std::trunc(static_cast<float>(k) * stepX));
            const auto oy = static_cast<std::int32_t>(std::trunc(static_cast<float>(k) * stepY));
            points.push_back({ static_cast<std::int16_t>(q.x + ox), static_cast<std::int16_t>(q.y + oy) });
        }
    }

    std::int32_t distance(SBastingPoint a, SBastingPoint b)
    {
        // Doubles hold the squares of any 16-bit differences, which can exceed 32 bits. The result
        // is cut to whole units: (0,0) to (10,10) gives 14.
        const double dx = a.x - b.x;
        const double dy = a.y - b.y;
        return static_cast<std::int32_t>(std::sqrt(dx * dx + dy * dy));
    }

} // namespace

float CUICEbyModelHoop::CModelAttachedHoopIsValid::getValue()
{
    // Without a model behind it this reads 0, the same as with no hoop attached.
    return mModel != nullptr && mModel->isHoopAttached() ? 1.0F : 0.0F;
}

// One model per process: a second one is reported and leaves the first in the slot.
CUICEbyModelHoop::CUICEbyModelHoop(OMThread* thread)
    : UICUtil::CUIReactiveValueModel(thread)
{
    if (instance() != nullptr)
        TCSI::assertFailed("cuicebymodelhoop", 163);
    else
        instance() = this;
    // The hoop order is listened to for the model's whole life, the presser foot just between
    // doInitialize() and doDeinitialize().
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(PARI::EBY_HOOP_ORDER, true);
}

// Clears the slot only if it holds this object, so the end of a second model does not hide the
// first. The parts may be gone already through terminate(); dropParts() then finds an empty list.
CUICEbyModelHoop::~CUICEbyModelHoop()
{
    dropParts();
    UIF::dropReference(mHoopText);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToAllParameters(false);
    if (instance() == this)
        instance() = nullptr;
}

CUICEbyModelHoop* CUICEbyModelHoop::getInstance() { return instance(); }

// Null and repeated registrations are ignored, so a listener is told once per event. The list
// holds plain pointers: a listener must unregister before it is destroyed.
void CUICEbyModelHoop::registerHoopCB(IUIEbyHoopCB* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void CUICEbyModelHoop::unregisterHoopCB(IUIEbyHoopCB* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void CUICEbyModelHoop::notifyHoopListeners(std::int32_t kind)
{
    // The kind is the index into this table, so the order here must match the kind constants, and
    // a new operation needs its constant at the same place. eHoopDataChanged is the highest kind
    // accepted.
    static constexpr void (IUIEbyHoopCB::*operations[])() = {
        &IUIEbyHoopCB::onHoopAttached,
        &IUIEbyHoopCB::onNoHoopAttached,
        &IUIEbyHoopCB::onHoopMoving,
        &IUIEbyHoopCB::onHoopMovingNotAllowed,
        &IUIEbyHoopCB::onHoopStatusReceived,
        &IUIEbyHoopCB::onAttachedHoopChanged,
        &IUIEbyHoopCB::onSelectedHoopChanged,
        &IUIEbyHoopCB::onHoopPositionChanged,
        &IUIEbyHoopCB::onHoopDataChanged,
    };
    // Over a copy: a listener may unregister while it is told.
    const std::vector<IUIEbyHoopCB*> listeners = mListeners;
    for (IUIEbyHoopCB* listener : listeners) {
        if (kind < 0 || kind > eHoopDataChanged) {
            TCSI::assertFailed("cuicebymodelhoop", 206);
            continue;
        }
        (listener->*operations[kind])();
    }
}

bool CUICEbyModelHoop::create()
{
    if (mCreated)
        return true;
    // Set before anything is built, so that a further call takes no second reference and does not
    // list the hoops twice.
    mCreated = true;
    addRef();
    UIF::assignReference(mXSensorModel, new CModelXSensorDetected());
    UIF::assignReference(mXSensorValueModel, new CValueModelXSensorDetected());
    UIF::assignReference(mYSensorValueModel, new CValueModelYSensorDetected());
    UIF::assignReference(mYSensorModel, new CModelYSensorDetected());
    UIF::assignReference(mSelectedItemModel, new UICUtil::CUISelectedPresentationModel(this));
    UIF::assignReference(mAttachedHoopIsValidModel, new CModelAttachedHoopIsValid(this));
    buildHoopList();
    return CUIReactiveValueModel::create() && getContainer().create();
}

// Makes one display item per basic hoop. The list holds the reference to each item; the map by
// name points to the same items without one of its own.
void CUICEbyModelHoop::buildHoopList()
{
    std::set<std::uint32_t> hardwareIds;
    for (const auto& [key, hoop] : HGD::CHoopMgr::getInstance().getBasicHoops("")) {
        // The list size before the insertion is the new item's position, so index and place agree
        // from the start. orderHoops() restores this after sorting.
        auto* item = new CModelHoopDisplayItem(static_cast<std::int32_t>(mHoops.size()), hoop);
        item->addRef();
        mHoops.push_back(item);
        // emplace() keeps the first entry: if two hoops share a name, lookups by name find the
        // earlier one.
        mHoopsByName.emplace(item->getHoopName(), item);
        hardwareIds.insert(hoop->getHardwareId());
    }
    // The set counts different hardware ids, not hoops: ids 5, 5 and 7 give an upper limit of 3.
    UIF::assignReference(
        mDetectedHoopModel, new CUICEbyModelDetectedEbyHoop(0.0F, static_cast<float>(hardwareIds.size() + 1)));
    // A parameter that is missing or holds no numbers gives an empty list and with it the range 0
    // to 0.
    const std::vector<std::int32_t> selectable = intsOf(PARI::getParameter(PARI::EBY_SELECTABLE_HOOPS));
    UIF::assignReference(
        mDetectedHoopTypeModel, new CUICEbyModelDetectedEbyHoopType(0.0F, static_cast<float>(selectable.size())));
}

void CUICEbyModelHoop::terminate()
{
    // The selected-item model holds this model: its parts go first, so that
    // the last reference can go at all.
    dropParts();
    releaseAsPart();
}

void CUICEbyModelHoop::destroyUnreferenced()
{
    // The parts go before the base class takes over, since some of them point back to this model.
    if (getRefCount() == 0)
        dropParts();
    CUIReactiveValueModel::destroyUnreferenced();
}

// Called from terminate(), destroyUnreferenced() and the destructor, so it has to cope with being
// run again on a model that is already empty.
void CUICEbyModelHoop::dropParts()
{
    // Detached before the reference is dropped: somebody else may still hold this part and ask it
    // for its value later.
    if (mAttachedHoopIsValidModel != nullptr)
        mAttachedHoopIsValidModel->detach();
    UIF::dropReference(mXSensorModel);
    UIF::dropReference(mYSensorModel);
    UIF::dropReference(mXSensorValueModel);
    UIF::dropReference(mYSensorValueModel);
    UIF::dropReference(mDetectedHoopModel);
    UIF::dropReference(mDetectedHoopTypeModel);
    UIF::dropReference(mSelectedItemModel);
    UIF::dropReference(mAttachedHoopIsValidModel);
    std::vector<CModelHoopDisplayItem*> items;
    // The list is swapped out and the map cleared before the items are released, so nothing
    // reached from a release can find an item that is going away.
    items.swap(mHoops);
    mHoopsByName.clear();
    for (CModelHoopDisplayItem* item : items)
        item->release();
}

void CUICEbyModelHoop::doInitialize(UICI::CUIConfirmationTokenPtr /*token*/)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(
        PARI::ZEL_PRESSER_FOOT_NAME, true);
}

void CUICEbyModelHoop::doDeinitialize(UICI::CUIConfirmationTokenPtr /*token*/)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(
        PARI::ZEL_PRESSER_FOOT_NAME, false);
}

// The one range check for item indices. An index of -1 stands for no hoop and gives null, so
// callers can pass the attached or selected index as it is.
CModelHoopDisplayItem* CUICEbyModelHoop::getItem(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mHoops.size())
        return nullptr;
    return mHoops[static_cast<std::size_t>(index)];
}

UIF::CUIFPresentationModel* CUICEbyModelHoop::getItemModel(float value)
{
    // Written as a negated range so that NaN is refused too, and checked before the cast, which is
    // undefined for values that do not fit. 2.7 gives item 2.
    if (!(value >= 0.0F && value < static_cast<float>(mHoops.size())))
        return nullptr;
    return getItem(static_cast<std::int32_t>(value));
}

UIF::IUIFTextProvider* CUICEbyModelHoop::getTextProvider()
{
    // Made on demand and kept; selectHoop() drops it, so the next call builds the text for the new
    // selection.
    if (mHoopText == nullptr) {
        const CModelHoopDisplayItem* item = getItem(mSelectedHoopIndex);
        const std::string text = item != nullptr ? item->getHoopName() : std::string("No Hoop");
        UIF::assignReference(mHoopText, new UIF::CUIFSimpleTextProvider(text.c_str(), true));
    }
    return mHoopText;
}

bool CUICEbyModelHoop::isSelectedHoopBasic() const { return mSelectedHoop != nullptr && mSelectedHoop->getBasic() == 1; }

void CUICEbyModelHoop::sendSelectedVirtualHoop()
{
    if (mSelectedHoop != nullptr)
        mVirtualHoopSender.send(mSelectedHoop->getHardwareId(), mSelectedHoop->getObjectId());
}

// Selects an item and works out which hoop data suit the current presser foot. Parameters and the
// virtual hoop are sent on each successful call; listeners hear of it just when the hoop data
// differ from before.
bool CUICEbyModelHoop::selectHoop(std::int32_t index)
{
    // An index that names no item (a stored one from an older list) is
    // refused as a whole.
    CModelHoopDisplayItem* item = getItem(index);
    if (item == nullptr)
        return false;
    UIF::dropReference(mHoopText);
    // Keeps later status messages from replacing this selection. detectHoop() or a change of the
    // attached hoop lifts it again. It is also set when onMessage() selects the attached hoop
    // through this method.
    mSelectionFixed = true;
    mSelectedHoopIndex = index;
    // Remembered so that the comparison further down can tell a real change from a repeated
    // selection.
    HGD::CHoop* const old = mSelectedHoop;
    std::string foot = latestText(PARI::ZEL_PRESSER_FOOT_NAME);
    const std::list<std::string> feet = HGD::CHoopMgr::getInstance().getPresserFootNames(item->getHoopName());
    const std::vector<std::string> alternatives(feet.begin(), feet.end());
    mChangedSender.send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::EBY_HOOP_PRESSER_FOOT_ALTERNATIVES, new PARI::CVariant(alternatives))));
    // A foot stays if this hoop lists it or if it is the recommended one. With foot A,
    // alternatives B and C and recommendation D it is dropped: the data are then looked up with an
    // empty name and the foot is reported as not recognized.
    if (!foot.empty() && std::find(alternatives.begin(), alternatives.end(), foot) == alternatives.end()
        && foot != latestText(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION)) {
        foot.clear();
        mChangeSender.sendBool(PARI::ZEL_PRESSER_FOOT_RECOGNIZED, false);
    }
    HGD::CHoop* hoop = item->getHoopDataForFoot(foot);
    if (hoop == nullptr)
        return false;
    mSelectedHoop = hoop;
    sendSelectedVirtualHoop();
    updateHoopTypeParameter(index);
    // The same data again: listeners have nothing to update, and the hoop is not sent to another
    // position.
    if (mSelectedHoop == old)
        return true;
    mSelectedHoopIndex = index;
    notifyHoopListeners(eSelectedHoopChanged);
    // The defined position is requested just when a hoop is attached and it is another one than
    // the selected hoop.
    if (isHoopAttached() && mAttachedHoopIndex != mSelectedHoopIndex)
        mDefinedPositionSender.send(kDefinedPosition);
    notifyHoopListeners(eHoopDataChanged);
    notifyListeners();
    return true;
}

// The parameter follows the attached hoop, 0 if there is none, while the index given decides which
// item is marked as selected. The two can differ.
void CUICEbyModelHoop::updateHoopTypeParameter(std::int32_t index)
{
    const CModelHoopDisplayItem* attached = getItem(mAttachedHoopIndex);
    mChangeSender.sendInt(PARI::EBY_HOOP_TYPE, attached != nullptr ? attached->getHoopTypeNumber() : 0);
    // All marks are cleared first, so at most one item is left marked; an index that names no item
    // leaves none.
    for (CModelHoopDisplayItem* item : mHoops)
        item->setSelected(false);
    if (CModelHoopDisplayItem* item = getItem(index))
        item->setSelected(true);
}

void CUICEbyModelHoop::detectHoop()
{
    // Released before the request goes out, so that a following status message may select the
    // attached hoop.
    mSelectionFixed = false;
    mDetectSender.send();
}

// An exact name wins. Otherwise an item fits if its name occurs within the detected one: item Oval
// is found for a hoop called Oval Large. Should several fit, the first in the map's order is
// taken.
CModelHoopDisplayItem* CUICEbyModelHoop::findItemOf(const HGD::CHoop& detected) const
{
    const auto found = mHoopsByName.find(detected.getHoopName());
    if (found != mHoopsByName.end())
        return found->second;
    for (const auto& [name, item] : mHoopsByName)
        if (detected.getHoopName().find(name) != std::string::npos)
            return item;
    return nullptr;
}

// Turns a hoop status into the attached index, the detected values and, if the selection is not
// fixed, a new selection. Status 0 brings just a position while the hoop moves, 1 and 2 are
// handled in full, and others are ignored.
void CUICEbyModelHoop::onMessage(const EBYI::CMsgEBYHoopStatus& message)
{
    const std::int32_t status = message.getMovingStatus();
    const std::int32_t x = message.getPosInHoopX();
    const std::int32_t y = message.getPosInHoopY();
    if (status == 0) {
        notifyHoopListeners(eHoopMoving);
        setHoopPosition(x, y);
        return;
    }
    if (status != 1 && status != 2)
        return;
    // Status 2 gives this extra notice first and is then handled like status 1.
    if (status == 2)
        notifyHoopListeners(eHoopMovingNotAllowed);
    notifyHoopListeners(eHoopStatusReceived);

    // Hoop type 0 means that no hoop is there, so the manager is not asked for it.
    HGD::CHoop* detected = message.getHoopType() != 0 ? HGD::CHoopMgr::getInstance().getHoop(message.getHoopType())
                                                      : nullptr;
    CModelHoopDisplayItem* item = nullptr;
    if (detected != nullptr) {
        if (mDetectedHoopModel != nullptr)
            mDetectedHoopModel->setDetectedValue(detected->getHardwareId());
        // The type number needs the exact name, whereas findItemOf() also accepts part of it. A
        // hoop found by part of its name therefore sets the attached item but a detected type of
        // 0.
        const auto found = mHoopsByName.find(detected->getHoopName());
        item = findItemOf(*detected);
        if (mDetectedHoopTypeModel != nullptr)
            mDetectedHoopTypeModel->setDetectedValue(
                found != mHoopsByName.end() ? found->second->getHoopTypeNumber() : 0);
    }
    std::int32_t index = -1;
    if (item != nullptr) {
        index = item->getIndex();
        item->addHoopData(detected);
    }
    if (index >= 0) {
        notifyHoopListeners(eHoopAttached);
    } else {
        index = -1;
        notifyHoopListeners(eNoHoopAttached);
    }
    const std::int32_t typeNumber = item != nullptr ? item->getHoopTypeNumber() : 0;
    const PARI::CVariant* hoopType = latestValue(PARI::EBY_HOOP_TYPE);
    // Sent only when it differs, so that repeated status messages do not repeat the change. A
    // missing or non-numeric parameter is left alone.
    if (hoopType != nullptr && hoopType->isNumeric() && hoopType->getInt() != typeNumber)
        mChangeSender.sendInt(PARI::EBY_HOOP_TYPE, typeNumber);

    // Taken before the selection can change below; it tells whether the hoop now attached is the
    // kind already selected.
    const bool sameHardware
        = detected != nullptr && mSelectedHoop != nullptr && detected->getHardwareId() == mSelectedHoop->getHardwareId();
    if (index != mAttachedHoopIndex) {
        const std::int32_t oldIndex = mAttachedHoopIndex;
        mAttachedHoopIndex = index;
        for (CModelHoopDisplayItem* each : mHoops)
            each->setActive(false);
        if (CModelHoopDisplayItem* attached = getItem(index))
            attached->setActive(true);
        notifyListeners();
        // Told of every change of the attached index.
        if (mAttachedHoopIsValidModel != nullptr)
            mAttachedHoopIsValidModel->notifyListeners();
        // If a hoop was attached before and the new one has the hardware id of the selection, the
        // selection stays fixed and no change of the attached hoop is announced. After having none
        // attached, the old index is -1 and any hoop counts as a change.
        if (!(sameHardware && oldIndex >= 0)) {
            mSelectionFixed = false;
            // This hardware id does not settle which hoop it is, so the user is asked to pick from
            // the selectable ones.
            if (detected != nullptr && detected->getHardwareId() == kSelectableHoopsHardwareId)
                chooseSelectableHoop();
            notifyHoopListeners(eAttachedHoopChanged);
        }
    }
    notifyListeners();
    if (mSelectedHoopIndex < 0)
        mSelectionFixed = false;
    if (!(mSelectedHoopIndex >= 0 && mSelectionFixed)) {
        // Compared afresh, because chooseSelectableHoop() may have changed the selected hoop since
        // the first comparison.
        const bool stillSame = detected != nullptr && mSelectedHoop != nullptr
            && detected->getHardwareId() == mSelectedHoop->getHardwareId();
        // Nothing is selected here if the selection already has the detected hardware id, or if
        // there is neither a detected hoop type nor a selection.
        if ((message.getHoopType() != 0 || isHoopSelected()) && !stillSame) {
            mChangeSender.sendInt(PARI::EBY_HOOP_TYPE, 0);
            selectHoop(mAttachedHoopIndex);
        }
    }
    // Comes after the selection, since setHoopPosition() checks the point against the selected
    // hoop. With no attached item the position is left as it was.
    if (index >= 0)
        setHoopPosition(x, y);
}

void CUICEbyModelHoop::chooseSelectableHoop()
{
    const PARI::CParameterPtr selectable = PARI::getParameter(PARI::EBY_SELECTABLE_HOOPS);
    const std::vector<std::int32_t> values = intsOf(selectable);
    if (values.empty())
        return;
    // The box writes its answer into this copy, so the shared parameter keeps the full list of
    // selectable types.
    const PARI::CParameterPtr copy(selectable->clone());
    const std::string foot = latestText(PARI::ZEL_PRESSER_FOOT_NAME);
    std::string text;
    for (CModelHoopDisplayItem* item : mHoops) {
        if (std::find(values.begin(), values.end(), item->getHoopTypeNumber()) == values.end())
            continue;
        const HGD::CHoop* hoop = item->getHoopDataForFoot(foot);
        // One entry per offered hoop: button path, blank, size text and a slash. An item without
        // data for the foot has an empty path but still gets its entry.
        text += (hoop != nullptr ? hoop->getPathButton() : std::string()) + " " + item->getSizeText() + "/";
    }
    // Modal: the model's further messages wait in its queue meanwhile.
    const std::int32_t result = UICUtil::IUIWinMsgBox::showMsgBox(kSelectableHoopsBox, text, copy, nullptr, "");
    const std::vector<std::int32_t> chosen = intsOf(copy);
    // Cancelling the box or giving no answer leaves the selection as it was.
    if (result != UICUtil::IUIWinMsgBox::kResultConfirmed || chosen.empty())
        return;
    // Every item of the type, in list order: the last one stays selected.
    const std::vector<CModelHoopDisplayItem*> items = mHoops;
    // Walks a copy of the list because selectHoop() calls listeners on the way. The index is asked
    // of the item at each call, so it fits the order of that moment.
    for (CModelHoopDisplayItem* item : items)
        if (item->getHoopTypeNumber() == chosen.front())
            selectHoop(item->getIndex());
}

void CUICEbyModelHoop::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull())
        return;
    if (parameter->getId() == PARI::EBY_HOOP_ORDER) {
        orderHoops(textsOf(parameter));
        return;
    }
    // Foot changes count only while the model is initialized; a new hoop order is taken at any
    // time.
    if (parameter->getId() == PARI::ZEL_PRESSER_FOOT_NAME && isInitialized()) {
        const std::vector<std::string> texts = textsOf(parameter);
        onPresserFootChanged(texts.empty() ? std::string() : texts.front());
    }
}

void CUICEbyModelHoop::onPresserFootChanged(const std::string& footName)
{
    // A fixed selection is adapted to the foot; otherwise the attached hoop is. With neither, the
    // foot has no effect here.
    const std::int32_t index = mSelectionFixed ? mSelectedHoopIndex : mAttachedHoopIndex;
    if (index < 0)
        return;
    HGD::CHoop* const old = mSelectedHoop;
    if (CModelHoopDisplayItem* item = getItem(index)) {
        // The item stays and its data change with the foot. Null is possible; size, centre and the
        // inside test then fall back on the item at the selected index.
        mSelectedHoop = item->getHoopDataForFoot(footName);
        updateHoopTypeParameter(index);
    }
    // Compares pointers: two feet that share the same hoop data cause no notification and no
    // movement.
    if (mSelectedHoop == old)
        return;
    if (isHoopAttached())
        mDefinedPositionSender.send(kDefinedPosition);
    else if (isHoopSelected())
        notifyHoopListeners(eSelectedHoopChanged);
    notifyHoopListeners(eHoopDataChanged);
    sendSelectedVirtualHoop();
    notifyListeners();
}

// Puts the listed hoops first, in the order of the names, and the others after them by growing
// area. With hoops A of 100 x 100, B of 200 x 100 and C of 50 x 50 and just B listed, the result
// is B, C, A.
void CUICEbyModelHoop::orderHoops(const std::vector<std::string>& names)
{
    // Held as pointers, since sorting makes the two indices point to other items.
    CModelHoopDisplayItem* const attached = getItem(mAttachedHoopIndex);
    CModelHoopDisplayItem* const selected = getItem(mSelectedHoopIndex);
    // Where a name is listed first (a name given twice keeps its first place).
    std::map<std::string, std::size_t> places;
    for (std::size_t i = 0; i < names.size(); ++i)
        places.emplace(names[i], i);
    const auto area = [](CModelHoopDisplayItem* item) {
        // An item without data counts as area 0 and so comes first among the unlisted ones. The
        // product is formed in 64 bits so that it cannot overflow.
        const HGD::CHoop* hoop = item->getHoopDataForFoot("");
        return hoop != nullptr ? static_cast<std::int64_t>(hoop->getSize().getX()) * hoop->getSize().getY() : 0;
    };
    std::stable_sort(mHoops.begin(), mHoops.end(), [&](CModelHoopDisplayItem* a, CModelHoopDisplayItem* b) {
        const auto placeA = places.find(a->getHoopName());
        const auto placeB = places.find(b->getHoopName());
        const bool listedA = placeA != places.end();
        const bool listedB = placeB != places.end();
        // Listed against unlisted is settled first, so places are compared just when both have
        // one. This keeps the order consistent, as sorting requires.
        if (listedA != listedB)
            return listedA;
        if (listedA)
            return placeA->second < placeB->second;
        return area(a) < area(b);
    });
    // Index and position must agree again before the two indices below are read back from the
    // items.
    for (std::size_t i = 0; i < mHoops.size(); ++i)
        mHoops[i]->setIndex(static_cast<std::int32_t>(i));
    mAttachedHoopIndex = attached != nullptr ? attached->getIndex() : mAttachedHoopIndex;
    mSelectedHoopIndex = selected != nullptr ? selected->getIndex() : mSelectedHoopIndex;
    notifyListeners();
}

bool CUICEbyModelHoop::getHoopSize(std::int32_t& width, std::int32_t& height) const
{
    // Without data for the current foot, the size comes from the data the selected item gives for
    // an empty foot name.
    if (mSelectedHoop == nullptr)
        return getHoopSizeAt(mSelectedHoopIndex, width, height);
    width = mSelectedHoop->getSize().getX();
    height = mSelectedHoop->getSize().getY();
    return true;
}

bool CUICEbyModelHoop::getHoopSizeAt(std::int32_t index, std::int32_t& width, std::int32_t& height) const
{
    // Cleared before anything can fail: getHoopCentre() and isInsideHoop() ignore the result and
    // rely on 0 by 0 when there is no hoop.
    width = 0;
    height = 0;
    CModelHoopDisplayItem* item = getItem(index);
    const HGD::CHoop* hoop = item != nullptr ? item->getHoopDataForFoot("") : nullptr;
    if (hoop == nullptr)
        return false;
    width = hoop->getSize().getX();
    height = hoop->getSize().getY();
    return true;
}

bool CUICEbyModelHoop::getAttachedHoopSize(std::int32_t& width, std::int32_t& height) const
{
    return getHoopSizeAt(mAttachedHoopIndex, width, height);
}

void CUICEbyModelHoop::getHoopCentre(std::int32_t& x, std::int32_t& y) const
{
    if (mSelectedHoop != nullptr) {
        x = mSelectedHoop->getHoopCentre().getX();
        y = mSelectedHoop->getHoopCentre().getY();
        return;
    }
    // Without hoop data the centre is half the size, or (0,0) if no size is known either.
    std::int32_t width = 0;
    std::int32_t height = 0;
    getHoopSizeAt(mSelectedHoopIndex, width, height);
    x = width / 2;
    y = height / 2;
}

bool CUICEbyModelHoop::isInsideHoop(std::int32_t x, std::int32_t y) const
{
    // The hoop's own shape decides if there are data. Otherwise the test is a rectangle including
    // its edges, which shrinks to the single point (0,0) when no hoop is selected.
    if (mSelectedHoop != nullptr)
        return inHoopRange(x, y) && mSelectedHoop->isInside(x, y);
    std::int32_t width = 0;
    std::int32_t height = 0;
    getHoopSizeAt(mSelectedHoopIndex, width, height);
    return x >= 0 && x <= width && y >= 0 && y <= height;
}

void CUICEbyModelHoop::getHoopPosition(std::int32_t& x, std::int32_t& y) const
{
    x = mHoopPositionX;
    y = mHoopPositionY;
}

// True means that the position has really changed. The same point again and a point outside the
// selected hoop are both refused, with no notification; moveHoopTo() and restoreHoopPosition() use
// this to decide whether to send a move.
bool CUICEbyModelHoop::setHoopPosition(std::int32_t x, std::int32_t y)
{
    if (x == mHoopPositionX && y == mHoopPositionY)
        return false;
    if (!isInsideHoop(x, y))
        return false;
    mHoopPositionX = x;
    mHoopPositionY = y;
    notifyHoopListeners(eHoopPositionChanged);
    return true;
}

bool CUICEbyModelHoop::moveHoopTo(std::int32_t x, std::int32_t y)
{
    // The order matters: the new position is stored and announced even if the model is not
    // selected, and just the move message is left out.
    if (!setHoopPosition(x, y) || !isSelected())
        return false;
    mMoveSender.send(x, y);
    return true;
}

// There is room for one position; saving again replaces the earlier one.
void CUICEbyModelHoop::saveHoopPosition()
{
    mSavedPositionX = mHoopPositionX;
    mSavedPositionY = mHoopPositionY;
}

void CUICEbyModelHoop::restoreHoopPosition(bool move)
{
    // Without a move the saved position is just stored and announced. With one, the move condition
    // has to hold first; if it does not, the violation is reported and the position stays as it
    // is.
    if (!move) {
        setHoopPosition(mSavedPositionX, mSavedPositionY);
        return;
    }
    if (!CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(kMoveConditionItem)) {
        mViolatedSender.send(kMoveConditionItem);
        return;
    }
    if (setHoopPosition(mSavedPositionX, mSavedPositionY) && isSelected())
        mMoveSender.send(mSavedPositionX, mSavedPositionY);
}

void CUICEbyModelHoop::moveHoopToDefinedPosition3() { mDefinedPositionSender.send(kDefinedPosition); }

void CUICEbyModelHoop::drawOutline(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, std::int32_t style) const
{
    PegScreen* screen = screenFor(widget, 560);
    if (screen == nullptr || !isHoopSelected())
        return;
    // Read after screenFor() has ruled out a null widget.
    const PegRect& clip = widget->clipRect();
    if (mSelectedHoop == nullptr) {
        // A selected hoop without hoop data: its size as a plain frame.
        std::int32_t width = 0;
        std::int32_t height = 0;
        getHoopSize(width, height);
        // Two opposite corners are converted; the other two are put together from their
        // coordinates.
        const CClipPoint a = toScreen(mapping, 0, height);
        const CClipPoint b = toScreen(mapping, width, 0);
        drawPolygon(*screen, clip, { a, CClipPoint { b.x, a.y }, b, CClipPoint { a.x, b.y } },
            PegColor(kBlack, kWhite, PegColor::fill), 1);
        return;
    }
    const HGD::CLineCollection& outline = mSelectedHoop->getOutline();
    std::vector<CClipPoint> points;
    // Takes the start point of each line, which relies on every line beginning where the one
    // before it ends.
    for (const HGD::CLine* line : outline.getLines())
        points.push_back(toScreen(mapping, line->getStartPoint().getX(), line->getStartPoint().getY()));
    if (points.empty())
        return;
    // Repeats the first point at the end unless the outline already returns to it, so that the
    // frame has no gap.
    if (points.back().x != points.front().x || points.back().y != points.front().y)
        points.push_back(points.front());
    const std::uint32_t colour = outline.getColor() & 0xFFFFFF;
    PegColor brush;
    int frame = 1;
    // Each style picks the frame colour, its width and whether the inside is filled white. The two
    // styles for a design that goes beyond the hoop use red at width 3, the background has no
    // frame, and an unknown style draws nothing.
    switch (style) {
    case eBackground:
        brush = PegColor(kWhite, kWhite, PegColor::fill);
        frame = 0;
        break;
    case eDesignInside:
        brush = PegColor(colour, kWhite, PegColor::noFill);
        break;
    case eDesignOutside:
        brush = PegColor(kRed, kWhite, PegColor::noFill);
        frame = 3;
        break;
    case eNormal:
        brush = PegColor(colour, kWhite, PegColor::fill);
        break;
    case eDesignDoesNotFit:
        brush = PegColor(kRed, kWhite, PegColor::fill);
        frame = 3;
        break;
    default:
        return;
    }
    drawPolygon(*screen, clip, points, brush, frame);
}

void CUICEbyModelHoop::drawCrossHair(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping) const
{
    PegScreen* screen = screenFor(widget, 619);
    if (screen == nullptr || mSelectedHoop == nullptr)
        return;
    // Drawn in its own colour; the replacement of light colours applies just to the grid.
    const HGD::CLineCollection& lines = mSelectedHoop->getCrossHair();
    drawLines(*screen, widget->clipRect(), mapping, lines, lines.getColor() & 0xFFFFFF);
}

void CUICEbyModelHoop::drawGrid(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping) const
{
    PegScreen* screen = screenFor(widget, 628);
    if (screen == nullptr || mSelectedHoop == nullptr)
        return;
    // Each direction has its own colour, so the light colour test is made for the two separately.
    for (const HGD::CLineCollection* lines : { &mSelectedHoop->getGridVertical(), &mSelectedHoop->getGridHorizontal() })
        drawLines(*screen, widget->clipRect(), mapping, *lines, gridColour(lines->getColor()));
}

void CUICEbyModelHoop::drawHoopPositionMarker(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping) const
{
    PegScreen* screen = screenFor(widget, 637);
    if (screen == nullptr || !isHoopSelected())
        return;
    const PegRect& clip = widget->clipRect();
    const CClipPoint at = toScreen(mapping, mHoopPositionX, mHoopPositionY);
    // Widened to 64 bits, so that adding the arm length cannot overflow however far the mapping
    // puts the point.
    const std::int64_t x = at.x;
    const std::int64_t y = at.y;
    // Half the length of the arms and the radius of the circle: 8 for one particular hoop name, 10
    // for the others and when there are no hoop data.
    const std::int64_t c = mSelectedHoop != nullptr && mSelectedHoop->getHoopName() == "Mega" ? 8 : 10;
    const PegColor white(kWhite, kWhite, PegColor::noFill);
    const PegColor black(kBlack, kBlack, PegColor::noFill);
    // White lines one pixel to either side of each arm, then the black cross on top: the marker
    // stands out on dark ground as well as on light.
    drawLine(*screen, clip, x - 1, y - c, x - 1, y + c, white);
    drawLine(*screen, clip, x + 1, y - c, x + 1, y + c, white);
    drawLine(*screen, clip, x - c, y - 1, x + c, y - 1, white);
    drawLine(*screen, clip, x - c, y + 1, x + c, y + 1, white);
    drawLine(*screen, clip, x, y - c, x, y + c, black);
    drawLine(*screen, clip, x - c, y, x + c, y, black);
    // The circle needs a rectangle of plain integers, so positions outside half their range get no
    // circle. The lines above take the wide coordinates and are already drawn.
    if (x - c < std::numeric_limits<int>::min() / 2 || x + c > std::numeric_limits<int>::max() / 2
        || y - c < std::numeric_limits<int>::min() / 2 || y + c > std::numeric_limits<int>::max() / 2)
        return;
    drawEllipse(*screen, clip,
        PegRect(static_cast<int>(x - c), static_cast<int>(y - c), static_cast<int>(x + c), static_cast<int>(y + c)),
        black, 1);
}

// Builds a closed line of stitches inside the outline: move the corners inwards, fill the
// stretches with points, then thin these out by the minimum distance. Without a selected hoop,
// hoop data or enough points the iterator comes back empty, not null.
MMU::CRcPtr<UEPI::IStitchIterator> CUICEbyModelHoop::createBastingStitches(std::int32_t minDistance) const
{
    auto* stitches = new UEPI::CSimpleStitchIterator();
    // Takes hold of the iterator at once, so that the early returns hand it over properly.
    MMU::CRcPtr<UEPI::IStitchIterator> result(stitches);
    if (!isHoopSelected() || mSelectedHoop == nullptr)
        return result;
    std::int32_t width = 0;
    std::int32_t height = 0;
    getHoopSize(width, height);
    const std::int32_t cx = width / 2;
    const std::int32_t cy = height / 2;
    std::vector<SBastingPoint> moved;
    for (const HGD::CLine* line : mSelectedHoop->getOutline().getLines()) {
        const std::int32_t x = line->getStartPoint().getX();
        const std::int32_t y = line->getStartPoint().getY();
        // Each coordinate moves towards the centre by itself. With a width of 200 the centre is
        // 100, so x = 0 becomes 20 and x = 200 becomes 180.
        moved.push_back({ static_cast<std::int16_t>(x < cx ? x + kBastingInset : x - kBastingInset),
            static_cast<std::int16_t>(y <= cy ? y + kBastingInset : y - kBastingInset) });
    }
    // A line needs two points; fewer make no basting line.
    if (moved.size() < 2)
        return result;
    // Starts with the first corner because subdivide() leaves out the point it starts from.
    std::vector<SBastingPoint> points { moved.front() };
    for (std::size_t i = 1; i < moved.size(); ++i)
        subdivide(points, moved[i - 1], moved[i], true);
    // Closes the ring. The flag is false because the first corner is already in the list and would
    // otherwise be added again when the last one is close to it.
    subdivide(points, moved.back(), moved.front(), false);
    if (points.size() < 2)
        return result;
    std::vector<SBastingPoint> thinned { points.front() };
    std::size_t reference = 1;
    // Looks from the reference for the next point at least minDistance away and makes it the new
    // reference. With points 10 apart on a straight line and a distance of 25, reference 1 leads
    // to point 4 and then to 7. If none is far enough, the reference moves on by one. It grows on
    // each pass, so the loop ends.
    while (reference + 1 < points.size()) {
        std::size_t next = reference + 1;
        while (next < points.size() && distance(points[next], points[reference]) < minDistance)
            ++next;
        if (next < points.size()) {
            thinned.push_back(points[next]);
            reference = next;
        } else {
            ++reference;
        }
    }
    for (const SBastingPoint& point : thinned)
        stitches->addStitch(point.x, point.y, 0);
    // Back to the first stitch, so that the line is closed whatever was thinned out.
    stitches->addStitch(thinned.front().x, thinned.front().y, 0);
    return result;
}

} // namespace UICEby
