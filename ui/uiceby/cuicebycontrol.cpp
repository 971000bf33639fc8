/*
 * Runs an embroidery screen as an event-driven control. Callbacks from catalogue, hoop model and
 * document, and messages about the stitching, mostly become events queued with post; the chart
 * that takes them uses the step methods further down to load, save, check and stitch out designs.
 * Models are built in create and listeners added in startUp; shutDown and terminate undo this, and
 * the destructor gives back the document and the hoop model. The current stitch is held twice, in
 * mCurrentStitch for the counters and in the document for positions and searches, so a step that
 * moves one usually has to move the other.
 */
#include "ui/uiceby/cuicebycontrol.h"

#include "embroidery/uepi/cboundingbox.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/iuepstopworkcb.h"
#include "frame/bti/numerichelpers.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"
#include "persistence/sddi/ilogicdevicerequest.h"
#include "trace/seri/iserializable.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/ccmddesign.h"
#include "ui/uiceby/cdesignpositioningdrawer.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/iuicebyendlesseby.h"
#include "ui/uiceby/iuicebyviewkind.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/iuiwinmsgbox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UICEby {

namespace {
    // Left without a value, the parameter is published as undefined. startStitchOut uses this to
    // say that monochrome stitching is not on offer, which differs from sending false.
    PARI::CParameterPtr makeParameter(std::int32_t id, PARI::CVariant* value = nullptr)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
    }

    // For sums and differences formed in 64 bits: 3000000000 becomes 2147483647 instead of
    // wrapping round to a negative stitch number.
    std::int32_t clampToInt(std::int64_t value)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }

    // "" while the catalogue shows no device.
    std::string deviceNameOf(UICUtil::CUIStorageDeviceCatalog& catalog)
    {
        const char* name = catalog.getDeviceNameText();
        return name != nullptr ? std::string(name) : std::string();
    }

    // A design coordinate as the hoop takes it: truncated, clamped, and 0
    // for a point that is no number.
    std::int32_t toStitchUnits(float value)
    {
        if (!std::isfinite(value))
            return 0;
        // The float is limited before the cast, because casting a float outside the integer's
        // range is undefined in C++. The cast truncates toward zero, so -3.7 gives -3.
        return clampToInt(static_cast<std::int64_t>(std::clamp(value, -2.0e9F, 2.0e9F)));
    }

    // Distances are compared and not shown, so no root is taken. The 64-bit products matter: a
    // difference of 50000 squares to 2500000000, more than 32 signed bits hold.
    std::int64_t squaredDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
        const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
        return dx * dx + dy * dy;
    }
} // namespace

CUICEbyControl::~CUICEbyControl()
{
    // The states go first; nothing of this control may run afterwards.
    std::unique_lock<std::recursive_mutex> lock = leaveQueue();
    mChart.reset();
    // These two references are held until here; terminate removes the listeners but keeps the
    // pointers, so late steps of the chart still find both objects.
    if (mDocument != nullptr)
        mDocument->release();
    if (mHoopModel != nullptr)
        mHoopModel->release();
}

void CUICEbyControl::post(OMEvent* event)
{
    // The call stands outside the assertion, so the event is queued whatever the macro expands to.
    const bool posted = gen(event);
    ZEL_ASSERT(posted);
}

void CUICEbyControl::setMode(std::int32_t mode)
{
    // An unchanged mode tells nobody. The member is set before the listeners are called, so one
    // that asks back finds the new mode.
    if (mode == mMode)
        return;
    mMode = mode;
    notifyListeners();
}

void CUICEbyControl::viewKind(std::int32_t kind)
{
    // The drawer is optional and is forgotten in terminate; a view change without one is dropped.
    if (mDrawer != nullptr)
        mDrawer->setViewKind(kind);
}

// Life cycle.

bool CUICEbyControl::create()
{
    // The control holds one reference to itself while it is in use. The flag keeps repeated calls
    // from adding more, and terminate gives that one back.
    if (!mValueReferenced) {
        UIF::CUIFValueModel::addRef();
        mValueReferenced = true;
    }
    // The text model stands for the whole set: if it exists, the others were built with it.
    // terminate sets it to null, so a later create builds the set anew.
    if (mDesignNumberText == nullptr) {
        mDesignNumberText = new UICUtil::CUIModelText(UICUtil::CUIModelText::kModeNumeric);
        mDesignNumberText->UIF::CUIFSimpleTextPresentationModel::addRef();
        getContainer().addThing(mDesignNumberText);
        mSelectByNumberCB = new CSelectDesignByNumberCB(this);
        // Stores a model and takes the reference that drop gives back in terminate. A model added
        // here needs its drop line there. The presser feet and the number callback are not counted
        // and are deleted there instead.
        auto hold = [](auto*& model, auto* made) {
            model = made;
            model->addRef();
        };
        hold(mSkip, new CModelSkipStitches(this));
        hold(mTotalTime, new CModelTotalRemainingStitchingTime(this));
        hold(mLayerTime, new CModelLayerRemainingStitchingTime(this));
        hold(mTotalStitches, new CModelTotalRemainingStitches(this));
        hold(mLayerStitches, new CModelLayerRemainingStitches(this));
        hold(mTutorial, new CModelTutorialIsActive(this));
        hold(mProgress, new CModelRecalculateStitchesProgress(this));
        hold(mBasting, new CModelAddBastingStitches(this));
        hold(mResequence, new CModelResequenceColorLayers(this));
        mPresserFeet = new CSupportedEbyPresserfeet(this);
        mSkip->setText("0");
        mTotalTime->setMinutes(0);
        mLayerTime->setMinutes(0);
    }
    return getContainer().create();
}

void CUICEbyControl::initialize(UICI::CUIConfirmationTokenPtr token) { post(new evUICEbyInitialize(token)); }

void CUICEbyControl::deinitialize(UICI::CUIConfirmationTokenPtr token) { post(new evUICEbyDeInitialize(token)); }

bool CUICEbyControl::startBehavior(OMThread* thread)
{
    // The thread is set before the behaviour starts; startUp later hands the same thread to the
    // combined design.
    OMReactive::setThread(thread);
    return OMReactive::startBehavior();
}

void CUICEbyControl::start() { post(new evUICEbyStart()); }

// Undoes create. The pointers to the models are emptied as they are given back, so a second call
// finds nothing left to release.
void CUICEbyControl::terminate()
{
    // The member is cleared before the release, so code that runs during the release meets null
    // and not a model on its way out.
    auto drop = [](auto*& model) {
        if (auto* held = std::exchange(model, nullptr))
            held->release();
    };
    if (mDocument != nullptr)
        mDocument->removeDocumentListener(this);
    if (mHoopModel != nullptr)
        mHoopModel->unregisterHoopCB(this);
    mDrawer = nullptr;
    drop(mSkip);
    drop(mTotalTime);
    drop(mLayerTime);
    drop(mTotalStitches);
    drop(mLayerStitches);
    drop(mTutorial);
    drop(mProgress);
    drop(mBasting);
    drop(mResequence);
    delete std::exchange(mPresserFeet, nullptr);
    // The callback must leave the text model before it is deleted, or the model would go on
    // holding a dead pointer.
    if (mDesignNumberText != nullptr && mSelectByNumberCB != nullptr)
        mDesignNumberText->removeTextCB(mSelectByNumberCB);
    delete std::exchange(mSelectByNumberCB, nullptr);
    getContainer().terminate();
    // The container was given this model in create, so the control's own reference is kept until
    // the container has been terminated.
    if (UICUtil::CUIModelText* text = std::exchange(mDesignNumberText, nullptr))
        text->UIF::CUIFSimpleTextPresentationModel::release();
    // Comes last, with the flag cleared first. This may be the final reference and lead to
    // destroyUnreferenced, so no member may be used after the release.
    if (mValueReferenced) {
        mValueReferenced = false;
        UIF::CUIFValueModel::release();
    }
}

void CUICEbyControl::destroyUnreferenced()
{
    // The last reference to the screen value ends the chart; the framework
    // deletes the control after that step.
    getContainer().terminate();
    // Set before the event is posted, since the chart may take the event at once on its own
    // thread.
    setDeleteOnTerminate(true);
    // A running chart ends through its terminate event and is deleted after it. One that was not
    // started, or has already ended, takes no more events, so it is deleted directly below.
    if (isBehaviorStarted() && !isTerminated()) {
        post(new evUICEbyTerminate());
        return;
    }
    delete this;
}

void CUICEbyControl::startUp(UICI::CUIConfirmationTokenPtr token)
{
    listenToParameter(PARI::EBY_MOVE_HOOP_WHILE_EDITING, true);
    listenToParameter(PARI::EBY_MIN_TRIM_DISTANCE, true);
    mHoopModel->registerHoopCB(this);
    mDocument->addDocumentListener(this);
    if (mDesignNumberText != nullptr && mSelectByNumberCB != nullptr)
        mDesignNumberText->addTextCB(mSelectByNumberCB);
    // A tutorial flag left over from an earlier visit is cleared, and the model is told only if
    // the flag was really set.
    if (mTutorialActive) {
        mTutorialActive = false;
        if (mTutorial != nullptr)
            mTutorial->notifyListeners();
    }
    // The recalculation reports on this thread.
    if (UEPI::ICombinedDesign* combined = mDocument->getCombinedDesign())
        combined->setActiveContext(OMReactive::getThread());
    // The container comes last, when the listeners are in place, so changes it sets off already
    // reach the control.
    getContainer().initialize(token);
}

// Takes away the hoop, document and number callbacks that startUp added, and only then passes the
// token on. The models themselves live on until terminate.
void CUICEbyControl::shutDown(UICI::CUIConfirmationTokenPtr token)
{
    mHoopModel->unregisterHoopCB(this);
    mDocument->removeDocumentListener(this);
    if (mDesignNumberText != nullptr && mSelectByNumberCB != nullptr)
        mDesignNumberText->removeTextCB(mSelectByNumberCB);
    if (mTutorialActive) {
        mTutorialActive = false;
        if (mTutorial != nullptr)
            mTutorial->notifyListeners();
    }
    getContainer().deinitialize(token);
}

// Posting operations.

void CUICEbyControl::postAddBastingStitches(std::int32_t alongHoop) { post(new evUICEbyAddBastingStitches(alongHoop)); }
// These calls queue an event and return; whether the request is honoured depends on the state the
// chart is in when it takes the event. A caller cannot count on the work being done on return.
void CUICEbyControl::postAddDesign() { post(new evUICEbyAddDesign()); }
void CUICEbyControl::postAdjustThreadTension() { post(new evUICEbyAdjustThreadTension()); }
void CUICEbyControl::postChangeStitchSettings() { post(new evUICEbyChangeStitchSettings()); }
void CUICEbyControl::postChangeThreadBrand() { post(new evUICEbyChangeThreadBrand()); }
void CUICEbyControl::postCheckDesignBottomLeft() { post(new evUICEbyCheckDesignBottomLeft()); }
void CUICEbyControl::postCheckDesignBottomRight() { post(new evUICEbyCheckDesignBottomRight()); }
void CUICEbyControl::postCheckDesignCenter() { post(new evUICEbyCheckDesignCenter()); }
void CUICEbyControl::postCheckDesignOutline()
{
    // Set before posting, so the value is in place whenever the event is taken. postPositionDesign
    // marks its own request with 33 in the same way.
    mCheckOrigin = 12;
    post(new evUICEbyCheckDesignOutline());
}
void CUICEbyControl::postCheckDesignTopLeft() { post(new evUICEbyCheckDesignTopLeft()); }
void CUICEbyControl::postCheckDesignTopRight() { post(new evUICEbyCheckDesignTopRight()); }
void CUICEbyControl::postDeleteDesign() { post(new evUICEbyDeleteDesign()); }
void CUICEbyControl::postEditDesign() { post(new evUICEbyEditDesign()); }
void CUICEbyControl::postEndlessEbyFillHoop() { post(new evUICEbyEndlessEbyFillHoop()); }
void CUICEbyControl::postEscape() { post(new evUICEbyEscape()); }
void CUICEbyControl::postInitStitchData() { post(new evUICEbyInitStitchData()); }
void CUICEbyControl::postMoveHoop() { post(new evUICEbyMoveHoop()); }
void CUICEbyControl::postMoveHoopToThreadingPosition() { post(new evUICEbyMoveHoopToThreadingPosition()); }
void CUICEbyControl::postNewDesign() { post(new evUICEbyNewDesign()); }
void CUICEbyControl::postOK() { post(new evUICEbyOK()); }
void CUICEbyControl::postPositionDesign()
{
    mCheckOrigin = 33;
    post(new evUICEbyPositionDesign());
}
void CUICEbyControl::postSaveDesign() { post(new evUICEbySaveDesign()); }
void CUICEbyControl::postSelectDesignByNumber() { post(new evUICEbySelectDesignByNumber()); }
void CUICEbyControl::postSelectTestDesign() { post(new evUICEbySelectTestDesign()); }
void CUICEbyControl::postSkipStitches(std::int32_t count) { post(new evUICEbySkipStitches(count)); }
void CUICEbyControl::postStartShaper() { post(new evUICEbyStartShaper()); }
void CUICEbyControl::postStitchOut() { post(new evUICEbyStitchOut()); }
void CUICEbyControl::postUndoSkipStitches() { post(new evUICEbyUndoSkipStitches()); }
void CUICEbyControl::postWait() { post(new evUICEbyWait()); }

CUICEbyControl::CActionSetMode* CUICEbyControl::createActionSetMode(std::int32_t mode)
{
    return new CActionSetMode(this, mode);
}

CUICEbyControl::CActionSetPendingMode* CUICEbyControl::createActionSetPendingMode(std::int32_t mode)
{
    return new CActionSetPendingMode(this, mode);
}

// Catalogue callbacks.

void CUICEbyControl::visitEntry(const PCC::CCatalogNodePtr& entry) { post(new evUICEbySelectCatalogEntry(entry)); }

void CUICEbyControl::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    // Opening a folder changes nothing in the chart, so it is done directly; an entry, in
    // contrast, goes through an event.
    if (UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog())
        catalog->openFolder(folder);
}

void CUICEbyControl::onCatalogError() { post(new evUICEbyError()); }

void CUICEbyControl::onReaderReceived(SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& node)
{
    // The reader is wrapped at once and travels inside the event, because the load happens later,
    // when the chart takes it.
    post(new evUICEbyLoadDesign(TReaderPtr(reader), node));
}

void CUICEbyControl::onWriterReceived(SDDI::CDeviceCatalogWriter* writer, const PCC::CCatalogNodePtr& node)
{
    post(new evUICEbyWriteDesign(TWriterPtr(writer), node));
}

void CUICEbyControl::onFolderChanged(const PCC::CCatalogNodePtr& folder)
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    if (catalog == nullptr)
        return;
    // The card's entries have names only, the machine's own have numbers;
    // the view setting of the card has no counterpart in the catalogue.
    if (deviceNameOf(*catalog) == kUsbDevice) {
        // The property shown, the key and the sort order are changed together; a key that the
        // entries of this device do not carry would find nothing.
        catalog->setKeyProperty(PARI::ZEL_CATALOG_NODE_NAME);
        catalog->setFolderDisplayProperty(static_cast<std::uint8_t>(PARI::ZEL_CATALOG_NODE_NAME));
        catalog->setSortOrder(PARI::ZEL_CATALOG_NODE_NAME, true);
        return;
    }
    catalog->setFolderDisplayProperty(static_cast<std::uint8_t>(PARI::ZEL_FEATURE_LABEL));
    catalog->setKeyProperty(PARI::ZEL_CATALOG_NODE_INDEX);
    // The folder may be null and is tested before its name is read. It is the one folder sorted by
    // index here; the others are given -1 in place of a property.
    if (folder && folder->getName() == "MyDesign")
        catalog->setSortOrder(PARI::ZEL_CATALOG_NODE_INDEX, false);
    else
        catalog->setSortOrder(-1, true);
}

PARI::CParameterPtr CUICEbyControl::getPreviewThumbnail(
    const std::string& deviceName, const PCC::CCatalogNodePtr& entry)
{
    // Asked on the catalogue's thread, which is the UI thread here: the
    // guard is taken for the request as a whole and never contended.
    const OMGuard guard(getGuard());
    // A placeholder of the list is stored nowhere: the device has nothing to read.
    if (!entry || mDocument == nullptr || entry->hasFlag(UICUtil::CUIStorageDeviceCatalog::kPlaceholderFlag))
        return PARI::CParameterPtr();
    // Opened for this one request and declared before the reader, so it outlives the reader when
    // both are destroyed in reverse order.
    SDDI::CSynchronousStorageDeviceCatalog catalog(deviceName);
    const auto reader = catalog.openReader(entry);
    if (!reader)
        return PARI::CParameterPtr();
    const CUICEbySettings& settings = CUICEbySettings::get();
    return mDocument->createThumbnail(reader.get(), entry, settings.thumbnailWidth, settings.thumbnailHeight, false);
}

void CUICEbyControl::onUniqueEntryName(const std::string& name) { post(new evUICEbyUniqueEntryName(name)); }

// Hoop callbacks.

void CUICEbyControl::onHoopAttached() { post(new evUICEbyHoopAttached()); }
void CUICEbyControl::onHoopDataChanged() { post(new evUICEbyHoopDataChanged()); }
// One refusal arrives twice, here and as a hoop status message, in either order. Coming first,
// this call keeps the check state for the message; coming second, it just clears the mark the
// message left, so the next refusal starts afresh.
void CUICEbyControl::onHoopMovingNotAllowed()
{
    if (mRefusalMessageFirst) {
        mRefusalMessageFirst = false;
    } else {
        mRefusalTold = true;
        // Read before the event is posted, since taking that event may leave the check state.
        mRefusalInCheck = isInCheckDesignPositions();
    }
    post(new evUICEbyHoopMovingNotAllowed());
}
void CUICEbyControl::onNoHoopAttached() { post(new evUICEbyNoHoopAttached()); }
void CUICEbyControl::onHoopPositionChanged() { post(new evUICEbyHoopPosChanged()); }

void CUICEbyControl::onSelectedHoopChanged()
{
    const std::int32_t selected = static_cast<std::int32_t>(mHoopModel->getValue());
    const std::int32_t old = mDocument->getSelectedHoopId();
    // Only a change the user can take back becomes a command: the first selection, with -1 as the
    // old hoop, does not, nor does a hoop the document is choosing itself. The old id must be read
    // before it is overwritten below.
    if (selected != old && old != -1 && !mDocument->isChoosingHoop()) {
        mDocument->pushCommand(new CCmdHoopDesign(mDocument, old, selected));
    }
    mDocument->setSelectedHoopId(selected);
    mDocument->centreDesignOnHoop(true, nullptr, false);
}

// Document callbacks.

void CUICEbyControl::onDesignChanged(bool restartRedraw, std::int32_t /*reason*/)
{
    // A changed design gives the stitches new numbers, so a resume position kept from before would
    // point to the wrong stitch.
    if (restartRedraw && isInEditDesign())
        clearResumeStitch();
    // Many changes in a row lead to one event: while one is waiting, further calls are covered by
    // it. If posting fails, the flag stays false and the next change tries again.
    if (mDesignChangePending)
        return;
    mDesignChangePending = gen(new evUICEbyDesignChanged());
    ZEL_ASSERT(mDesignChangePending);
}

void CUICEbyControl::onStitchSelected(std::int32_t previous, std::int32_t selected, std::int32_t delta)
{
    post(new evUICEbyNearestStitchSelected(previous, selected, delta));
}

void CUICEbyControl::onStopLayerSelected(std::int32_t previous, std::int32_t selected)
{
    // The start of a stitch-out places the stitch itself: the layer change
    // it causes must not reset the resume count it shows.
    if (isInReadyToStitch() && !mStartingStitchOut)
        post(new evUICEbyStopLayerSelected(previous, selected));
}

OMTakeResult CUICEbyControl::consumeEvent(OMEvent& ev)
{
    // Cleared before the event is handled, so a change made during the handling queues a new event
    // and is not lost.
    if (ev.getId() == evUICEbyDesignChanged::kId)
        mDesignChangePending = false;
    return OMReactive::consumeEvent(ev);
}

// Messages.

void CUICEbyControl::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || parameter->getId() != PARI::EBY_MOVE_HOOP_WHILE_EDITING || !parameter.hasValue())
        return;
    if (!isInEditDesign())
        return;
    // Anyone may publish the flag with a value of any type.
    bool move = false;
    const PARI::CVariant* value = PARI::definedValue(parameter);
    // A false flag, a missing value and one that cannot be read as a flag are treated alike: the
    // hoop goes to its defined position.
    if (value != nullptr && value->readBool(move) && move)
        moveHoopToCurrentStitch();
    else
        mHoopModel->moveHoopToDefinedPosition3();
}

void CUICEbyControl::onMessage(const EBYI::CMsgEBYStitchingStarted& /*message*/)
{
    post(new evUICEbyStitchingStarted());
}

void CUICEbyControl::onMessage(const EBYI::CMsgEBYStitchingStatus& message)
{
    // The indices are limited to 32 bits for the event, while the times pass through unchanged.
    post(new evUICEbyStitchingStatus(clampToInt(message.getStitchIndex()), clampToInt(message.getLayerIndex()),
        message.getLayerTime(), message.getTotalTime()));
}

void CUICEbyControl::onMessage(const EBYI::CMsgEBYStitchingStopped& message)
{
    switch (message.getStopReason()) {
    case 0:
    case 1: {
        // Layers count from 0, so with three layers a stop in layer 2 finishes the design and a
        // stop in layer 1 finishes just that layer.
        const std::int32_t last = mDocument->getStopLayerCount() - 1;
        if (mDocument->getCurrentStopLayerIndex() != last)
            post(new evUICEbyStitchingStoppedLayerFinished());
        else
            post(new evUICEbyStitchingStoppedDesignFinished());
        break;
    }
    case 2:
        post(new evUICEbyStitchingStoppedBeginSecured());
        break;
    case 3:
        post(new evUICEbyStitchingStoppedByUser());
        break;
    case 4:
        post(new evUICEbyThreadBreakage());
        break;
    case 5:
        // The search starts behind the current stitch. If nothing further lies inside the hoop,
        // the design counts as finished; otherwise nextStitchOutOfHoop repeats the same search
        // when the event is taken.
        if (mDocument->findStitchInsideHoop(mDocument->getCurrentStitch() + 1, true) >= 0)
            post(new evUICEbyStitchingStoppedNextStitchOutOfHoop());
        else
            post(new evUICEbyStitchingStoppedDesignFinished());
        break;
    case 6: {
        // Keeps the system mode locked while the box is open. The lock ends with the braces of
        // this case.
        MACI::CMsgMACLockSystemMode::CLockSystemMode lock;
        const std::int32_t answer
            = UICUtil::IUIWinMsgBox::showMsgBox(2, "htm://m2.htm", PARI::CParameterPtr(), nullptr, std::string());
        if (answer == UICUtil::IUIWinMsgBox::kResultConfirmed) {
            // A confirmed box sends the hoop to defined position 3 and counts as a stop by the
            // user; closing it in another way is handled like a broken thread.
            mDefinedPositionSender.send(3);
            post(new evUICEbyStitchingStoppedByUser());
        } else {
            post(new evUICEbyThreadBreakage());
        }
        break;
    }
    default:
        break;
    }
}

void CUICEbyControl::onMessage(const EBYI::CMsgEBYLoadStitchData& message)
{
    // Uses the same event as onReaderReceived, so a design sent by message takes the same way in
    // as one chosen in the catalogue.
    post(new evUICEbyLoadDesign(message.getReader(), message.getNode()));
}

void CUICEbyControl::onMessage(const EBYI::CMsgEBYHoopStatus& message)
{
    // Of the moving states, 2 is the refusal; the others need no answer here.
    if (message.getMovingStatus() != 2)
        return;
    // The hoop model reports the same refusal, and the event it makes us
    // post may be taken before this message: the check state is the one
    // at the refusal, whichever of the two came first.
    bool inCheck = false;
    if (mRefusalTold) {
        mRefusalTold = false;
        inCheck = mRefusalInCheck;
    } else {
        inCheck = isInCheckDesignPositions();
        // Tells onHoopMovingNotAllowed, which is still to come, that this refusal has been dealt
        // with. Without the mark it would store a check state that the next refusal would wrongly
        // use.
        mRefusalMessageFirst = true;
    }
    if (inCheck && message.getHoopType() != 0)
        mMessageBoxSender.send(1, std::string("htm://m31.htm"));
}

// Resume stitch.

bool CUICEbyControl::readResumeWord(std::int32_t& value)
{
    // The device is acquired before it is asked for and stays acquired through the read. On
    // failure value is left alone, which is why callers start it at -1.
    FSAI::IEepromDevice::CAcquire lock;
    if (!FSAI::IEepromDevice::exists())
        return false;
    std::uint32_t word = 0;
    if (!FSAI::IEepromDevice::getInstance()->readHeaderWord(kResumeStitchWord, word))
        return false;
    value = static_cast<std::int32_t>(word);
    return true;
}

void CUICEbyControl::clearResumeStitch()
{
    // A negative member means there is nothing to forget, so repeated calls, for example on each
    // edit, do not reach the device.
    if (mResumeStitch < 0)
        return;
    mResumeStitch = -1;
    FSAI::IEepromDevice::CAcquire lock;
    if (!FSAI::IEepromDevice::exists())
        return;
    FSAI::IEepromDevice* device = FSAI::IEepromDevice::getInstance();
    std::uint32_t word = 0;
    // The word is read first and written just when it still names a stitch. This spares the
    // EEPROM, whose cells stand a limited number of writes.
    if (device->readHeaderWord(kResumeStitchWord, word) && static_cast<std::int32_t>(word) >= 0)
        device->writeHeaderWord(kResumeStitchWord, static_cast<std::uint32_t>(-1));
}

// Returns true when there is something to work on: designs already in the document, or a snapshot
// brought back. On false the caller has to let the user choose a design.
bool CUICEbyControl::chooseResumeOrSelection()
{
    if (!mDocument->isEmpty())
        return true;
    mResumeStitch = -1;
    std::int32_t word = -1;
    if (readResumeWord(word))
        mResumeStitch = word;
    // A stored 0 is a valid stitch and also leads to a restore. The snapshot is not touched when
    // the word is negative, since the second test is then skipped.
    if (mResumeStitch >= 0 && mDocument->restoreSnapshot() >= 0) {
        post(new evUICEbyStitchOut());
        return true;
    }
    mResumeStitch = -1;
    return false;
}

// Counters and texts.

void CUICEbyControl::setLayerRemainingMinutes(std::int32_t minutes)
{
    // The model is updated on a change alone, so status messages that repeat the same minute do
    // not cause a redraw.
    if (minutes == mLayerMinutes)
        return;
    mLayerMinutes = minutes;
    if (mLayerTime != nullptr)
        mLayerTime->setMinutes(minutes);
}

void CUICEbyControl::setTotalRemainingMinutes(std::int32_t minutes)
{
    if (minutes == mTotalMinutes)
        return;
    mTotalMinutes = minutes;
    if (mTotalTime != nullptr)
        mTotalTime->setMinutes(minutes);
}

void CUICEbyControl::setSkippedStitches(std::int32_t count)
{
    // Cleared before the comparison: even when the count stays the same, a pending skip must end,
    // or skipStitches and undoSkipStitches would refuse further requests.
    mSkipPending = false;
    if (count == mSkippedStitches)
        return;
    mSkippedStitches = count;
    if (mSkip != nullptr) {
        mSkip->setText(std::to_string(count));
        mSkip->notifyListeners();
    }
}

void CUICEbyControl::resetProgressDisplay()
{
    // Resets the control's copy alone; callers that want the document at the first stitch set that
    // separately.
    setCurrentStitchMember(0);
    setTotalRemainingMinutes(0);
    setLayerRemainingMinutes(0);
}

void CUICEbyControl::resetSkipCounter() { setSkippedStitches(0); }

void CUICEbyControl::setCurrentStitchMember(std::int32_t stitch)
{
    // An unchanged number leaves the texts as they are. After new stitch data the totals may
    // differ at the same stitch, which is why startStitchOut and rebuildStitchData refresh both
    // texts themselves.
    if (stitch == mCurrentStitch)
        return;
    mCurrentStitch = stitch;
    updateTotalRemainingStitchesText();
    updateLayerRemainingStitchesText();
}

void CUICEbyControl::updateTotalRemainingStitchesText()
{
    if (mTotalStitches == nullptr)
        return;
    const std::int32_t layer = mDocument->getStopLayerOfStitch(mCurrentStitch);
    const UEPI::IStopLayer* stopLayer = mDocument->getStopLayer(layer);
    // The bar's float may stand at or past the 32-bit end (a design's stitch
    // count from a file): held to what an integer holds.
    const std::int32_t maximum = BTI::saturatedInt32(mTotalStitches->getMax());
    std::int32_t shown = BTI::saturatedInt32(mTotalStitches->getValue());
    std::int32_t total = maximum;
    // In a stone layer the bar's own numbers are not shown; both sides are counted again over real
    // stitches, from 0 to the current stitch and from 0 to the bar's end.
    if (stopLayer != nullptr && stopLayer->isStoneLayer()) {
        shown = mDocument->countRealStitches(0, mCurrentStitch);
        total = mDocument->countRealStitches(0, maximum);
    }
    mTotalStitches->setText(std::to_string(shown) + " / " + std::to_string(total));
    mTotalStitches->notifyListeners();
}

void CUICEbyControl::updateLayerRemainingStitchesText()
{
    if (mLayerStitches == nullptr)
        return;
    const std::int32_t layer = mDocument->getStopLayerOfStitch(mCurrentStitch);
    const UEPI::IStopLayer* stopLayer = mDocument->getStopLayer(layer);
    const std::int32_t first = mDocument->getFirstStitchOfStopLayer(layer);
    const std::int32_t count = mDocument->getStopLayerStitchCount(layer);
    std::string text;
    // Other layers count from 1: with the layer starting at stitch 500 and 520 current, the text
    // begins with 21. A stone layer is counted over real stitches, up to first + count - 1, the
    // layer's last one.
    if (stopLayer != nullptr && stopLayer->isStoneLayer())
        text = std::to_string(mDocument->countRealStitches(first, mCurrentStitch)) + " / "
            + std::to_string(mDocument->countRealStitches(first, first + count - 1));
    else
        text = std::to_string(clampToInt(static_cast<std::int64_t>(mCurrentStitch) - first + 1)) + " / "
            + std::to_string(count);
    mLayerStitches->setText(text);
    mLayerStitches->notifyListeners();
}

// Catalogue steps.

void CUICEbyControl::clearCatalogSelection()
{
    if (UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog())
        catalog->setValue(-1.0F);
}

void CUICEbyControl::clearCatalogFilter()
{
    if (UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog())
        catalog->setFilterParameter(PARI::CParameterPtr());
}

void CUICEbyControl::prepareDeleteCatalog(bool filter)
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    if (catalog == nullptr)
        return;
    catalog->setValue(-1.0F);
    // Lets through entries whose read-only property is 0, the value buildDesignProperties gives to
    // designs saved here.
    if (filter)
        catalog->setFilterParameter(makeParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(0)));
}

void CUICEbyControl::selectCatalogNode(const PCC::CCatalogNodePtr& entry)
{
    // The design chosen in the browser is read: its reader's arrival loads
    // it. Selecting it in the folder again would only visit it once more.
    if (entry && entry->isEntry())
        openEntryReader(entry);
}

void CUICEbyControl::acquireTestDesigns()
{
    if (UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog())
        catalog->acquireFolder("EmbroideryTestDesigns", PARI::CParameterPtr(), true);
}

bool CUICEbyControl::isCatalogFolder(const char* name) const
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    if (catalog == nullptr)
        return false;
    const PCC::CCatalogNodePtr folder = catalog->getCurrentFolder();
    // Either name will do, the folder's or the device's. A folder with another name on the USB
    // device therefore still counts as being on that device.
    return (folder && folder->getName() == name) || deviceNameOf(*catalog) == name;
}

void CUICEbyControl::selectUserDesignsFolder()
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    if (catalog == nullptr)
        return;
    const std::string device = deviceNameOf(*catalog);
    // Someone already browsing their own designs or the USB device stays where they are; from
    // elsewhere the catalogue is taken to the user's designs. The display settings below apply in
    // both cases.
    if (device != kUserDesignsDevice && device != kUsbDevice) {
        catalog->acquireFolder(kUserDesignsDevice, PARI::CParameterPtr(), true, PARI::ZEL_FEATURE_LABEL);
        catalog->setFreeSpaceDevice(kMyDesignDevice);
    }
    catalog->setFolderDisplayProperty(static_cast<std::uint8_t>(PARI::ZEL_FEATURE_LABEL));
    catalog->setOptions(1, true);
}

void CUICEbyControl::prepareSaveDelete()
{
    mDocument->selectDesign(-1);
    mDocument->setStopLayerMode(false);
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    if (catalog == nullptr) {
        // Nothing can be saved or deleted without a catalogue, so the chart is asked to leave
        // again.
        postEscape();
        return;
    }
    // The current place is kept if it is one of the two that can be written to from here, so a
    // chosen subfolder on the USB device survives.
    if (!isCatalogFolder(kMyDesignDevice) && !isCatalogFolder(kUsbDevice))
        catalog->acquireFolder(kMyDesignDevice, PARI::CParameterPtr(), true);
    catalog->setFilterParameter(makeParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(0)));
}

float CUICEbyControl::freeSpace() const
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    SDDI::ILogicDevice* device = catalog != nullptr ? catalog->getCurrentDevice() : nullptr;
    // Having no device counts as no space, so a save into a new entry is refused and not
    // attempted.
    return device != nullptr ? device->getFreeSpace() : 0.0F;
}

void CUICEbyControl::showStorageFull()
{
    mMessageBoxSender.send(1, std::string(kStorageFullText));
    post(new evUICEbyError());
}

void CUICEbyControl::checkSpaceAndMakeUniqueName()
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    const float free = freeSpace();
    // The need is estimated as two units of free space for each stitch: 10000 stitches ask for
    // 20000. overwriteOrCreateDesignEntry must use the same estimate.
    const float need = 2.0F * static_cast<float>(mDocument->getStitchCount());
    // Free space has to exceed the need; an exact fit is refused. A missing catalogue makes room
    // false, so the next step can use the pointer without asking again.
    bool room = catalog != nullptr && free > 0.0F && free - need > 0.0F;
    // The machine's own folder has a limit on entries besides its space: once the catalogue's
    // maximum reaches 99, a new one is refused as if storage were full.
    if (room && isCatalogFolder(kMyDesignDevice))
        room = catalog->getMax() < 99.0F;
    if (room)
        makeUniqueEntryName();
    else
        showStorageFull();
}

// Returns a new set, which the callers hand straight on to createEntry or overwriteEntry. A
// picture or colour list that cannot be made is left out and does not stop the save.
SDDI::CPropertySet* CUICEbyControl::buildDesignProperties()
{
    auto* properties = new SDDI::CPropertySet();
    const CUICEbySettings& settings = CUICEbySettings::get();
    if (PARI::CParameterPtr picture
        = mDocument->renderThumbnail(settings.thumbnailWidth, settings.thumbnailHeight, nullptr, false))
        properties->insert(picture.get());
    if (UEPI::ICombinedDesign* combined = mDocument->getCombinedDesign()) {
        // Made with a reference of its own, which the set takes over.
        if (PARI::CParameter* colours = combined->createColorInformation()) {
            properties->insert(colours);
            colours->release();
        }
    }
    properties->insert(makeParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(0)).get());
    return properties;
}

void CUICEbyControl::overwriteOrCreateDesignEntry(const PCC::CCatalogNodePtr& entry)
{
    if (!entry)
        return;
    const float free = freeSpace();
    const float need = 2.0F * static_cast<float>(mDocument->getStitchCount());
    // The entry's own size counts as room, on a full device as well.
    if (free + static_cast<float>(entry->getSize()) - need > 0.0F) {
        MACI::CMsgMACLockSystemMode::CLockSystemMode lock;
        const PARI::CParameterPtr picture = UICUtil::CUIStorageDeviceCatalog::readEntryThumbnail(entry);
        const std::int32_t answer
            = UICUtil::IUIWinMsgBox::showMsgBox(12, entry->getName(), picture, nullptr, std::string());
        // Declining is reported with the same event as an error, so the chart does not go on
        // waiting for a writer.
        if (answer != UICUtil::IUIWinMsgBox::kResultConfirmed)
            post(new evUICEbyError());
        else
            overwriteEntry(entry, buildDesignProperties());
    } else {
        showStorageFull();
    }
    // The selection is cleared whatever the outcome, so the entry does not stay marked while the
    // overwrite or the return goes on.
    clearCatalogSelection();
}

void CUICEbyControl::writeDesignEntry(const std::string& name) { createEntry(name, buildDesignProperties()); }

void CUICEbyControl::saveDesign(const TWriterPtr& writer)
{
    // The writer streams the document's combined design into the entry.
    class CDesignWriting : public SERI::ISerializable {
    public:
        explicit CDesignWriting(CUICEbyCombinedDesign& document)
            : mDocument(document)
        {
        }
        const char* getClassName() const override { return "CDesignWriting"; }
        void readFrom(SERI::IInputStreamer& /*streamer*/) override {}
        // The interface returns nothing, so the document's own result is kept here for the check
        // after the write.
        void writeTo(SERI::IOutputStreamer& streamer) override { mWritten = mDocument.saveDesign(streamer); }
        bool mWritten = false;

    private:
        CUICEbyCombinedDesign& mDocument;
    };
    CDesignWriting writing(*mDocument);
    // Three things can fail: no writer, a writer that reports an error, and a document that could
    // not stream its design. The last would go unnoticed if the writer's result alone were tested.
    if (!writer || !writer->write(writing) || !writing.mWritten)
        mMessageBoxSender.send(1, std::string(kStorageFullText));
}

void CUICEbyControl::lockSystemMode(bool on) { mLockSender.send(on); }

void CUICEbyControl::confirmAndDeleteDesign(const PCC::CCatalogNodePtr& entry)
{
    if (!entry)
        return;
    {
        // The lock covers the picture, the question and the request to delete, and ends with this
        // block before the selection is cleared.
        MACI::CMsgMACLockSystemMode::CLockSystemMode lock;
        const PARI::CParameterPtr picture = UICUtil::CUIStorageDeviceCatalog::readEntryThumbnail(entry);
        if (UICUtil::IUIWinMsgBox::showMsgBox(7, entry->getName(), picture, nullptr, std::string())
            == UICUtil::IUIWinMsgBox::kResultConfirmed)
            deleteEntry(entry->getName());
    }
    clearCatalogSelection();
}

// Loading.

void CUICEbyControl::loadNewDesign(const TReaderPtr& reader, const PCC::CCatalogNodePtr& entry)
{
    UEPI::IDesign* design = nullptr;
    // If the reader is missing or the design cannot be added, the user is sent back to choosing.
    // The settings below are left alone then, as they would belong to a design that did not
    // arrive.
    if (!reader || !mDocument->addDesign(design, true, reader.get(), entry, 0) || design == nullptr) {
        postNewDesign();
        clearCatalogSelection();
        return;
    }
    // Choices made for the previous design do not carry over: monochrome stitching, layer
    // resequencing and basting are switched off, and the old resume stitch is dropped.
    mChangeSender.sendBool(PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED, false);
    if (mResequence != nullptr)
        mResequence->setValue(0.0F);
    if (mBasting != nullptr)
        mBasting->setValue(0.0F);
    clearResumeStitch();
}

void CUICEbyControl::loadAddedDesign(const TReaderPtr& reader, const PCC::CCatalogNodePtr& entry)
{
    setMode(28);
    UEPI::IDesign* design = nullptr;
    // Passes false where loadNewDesign passes true, and leaves monochrome, resequencing and
    // basting as chosen, since the designs already there remain in use.
    if (!reader || !mDocument->addDesign(design, false, reader.get(), entry, 0) || design == nullptr) {
        postAddDesign();
        clearCatalogSelection();
        clearResumeStitch();
    }
}

bool CUICEbyControl::hasDesigns() const { return mDocument->getDesignCount() != 0; }

void CUICEbyControl::toggleHoopPosMode() { mDocument->setHoopPosMode(!mDocument->isHoopPosMode()); }

// Recalculation.

void CUICEbyControl::enterRecalculation(bool withUndo)
{
    // Nothing to recalculate and a recalculation that did not start end the same way: the handle
    // is empty and OK is posted, so the chart moves on at once.
    if (mProgress != nullptr && mDocument->needsRecalculation()) {
        setMode(21);
        mProgress->setHandle(mDocument->recalculateStitches(mProgress, withUndo));
        // A handle means the work is running. The step ends here, and the progress model reports
        // the result later.
        if (mProgress->getHandle() != nullptr)
            return;
    }
    if (mProgress != nullptr)
        mProgress->setHandle(nullptr);
    postOK();
}

void CUICEbyControl::leaveRecalculation(bool limitPass)
{
    if (mProgress != nullptr) {
        // The abort reports a failure, which the progress model posts.
        if (UEPI::IUepStopWorkCB* handle = mProgress->getHandle()) {
            // The handle is cleared before the work is stopped, so the failure reported during the
            // abort no longer finds one to stop.
            mProgress->setHandle(nullptr);
            handle->stopWork();
        }
    }
    if (UEPI::ICombinedDesign* combined = mDocument->getCombinedDesign()) {
        // The trims are brought up to date first, since the optional stitch preparation after it
        // works on the same combined design.
        combined->refreshAutomaticTrims();
        if (limitPass)
            combined->prepareStitches();
    }
}

// Design check.

void CUICEbyControl::checkDesignFits()
{
    // A design that fits is confirmed without a change of mode. Otherwise the screen shows the
    // whole work, with no design selected and the layer mode off.
    if (mDocument->fitsIntoHoop()) {
        postOK();
        return;
    }
    setMode(20);
    mDocument->selectDesign(-1);
    mDocument->setStopLayerMode(false);
    viewKind(0);
}

void CUICEbyControl::enterCheckDesignPositions()
{
    mDocument->setStopLayerMode(false);
    checkDesignPosition(0);
    viewKind(0);
}

void CUICEbyControl::checkDesignPosition(std::int32_t corner)
{
    UEPI::CBoundingBox box;
    mDocument->getDesignBoundingBox(mDocument->getSelectedDesign(), box);
    // Corners 0 and 1 lie on the maxY side, 2 and 3 on the minY side, with minX first in both
    // pairs. The table in moveHoopToNearestDesignCorner keeps the same order. Other numbers mean
    // the centre.
    switch (corner) {
    case 0:
        mHoopModel->moveHoopTo(box.minX, box.maxY);
        break;
    case 1:
        mHoopModel->moveHoopTo(box.maxX, box.maxY);
        break;
    case 2:
        mHoopModel->moveHoopTo(box.minX, box.minY);
        break;
    case 3:
        mHoopModel->moveHoopTo(box.maxX, box.minY);
        break;
    default:
        mHoopModel->moveHoopTo(box.getCenterX(), box.getCenterY());
        break;
    }
}

void CUICEbyControl::moveHoopToNearestDesignCorner()
{
    UEPI::CBoundingBox box;
    mDocument->getDesignBoundingBox(mDocument->getSelectedDesign(), box);
    std::int32_t hx = 0;
    std::int32_t hy = 0;
    mHoopModel->getHoopPosition(hx, hy);
    const std::int32_t corners[4][2]
        = { { box.minX, box.maxY }, { box.maxX, box.maxY }, { box.minX, box.minY }, { box.maxX, box.minY } };
    // The starting value is capped at 1000000, the square of 1000 units. From farther away than
    // that, another corner or the centre must lie within 1000 units to be taken in place of corner
    // 0.
    std::int64_t best = std::min<std::int64_t>(squaredDistance(hx, hy, corners[0][0], corners[0][1]), 1000000);
    std::int32_t bestCorner = 0;
    for (std::int32_t i = 1; i < 4; ++i) {
        const std::int64_t distance = squaredDistance(hx, hy, corners[i][0], corners[i][1]);
        // With equal distances the lower corner number stays, and the centre below also has to be
        // strictly nearer to win.
        if (distance < best) {
            best = distance;
            bestCorner = i;
        }
    }
    const std::int32_t cx = box.getCenterX();
    const std::int32_t cy = box.getCenterY();
    if (squaredDistance(hx, hy, cx, cy) < best)
        mHoopModel->moveHoopTo(cx, cy);
    else
        mHoopModel->moveHoopTo(corners[bestCorner][0], corners[bestCorner][1]);
}

void CUICEbyControl::moveHoopToDesignPoints()
{
    // The needle follows the handle the user works with: the chosen box
    // point while the box handles show, then the chosen free marker while
    // the cross lines show. A design without a chosen point stays put.
    UEPI::IDesign* design = mDocument->getSelectedDesign();
    if (design == nullptr)
        return;
    // A point that has not been chosen comes as null and causes no move, so the hoop keeps its
    // place.
    auto moveTo = [this](const UEPI::IStitchCoord* point) {
        if (point == nullptr)
            return;
        float x = 0.0F;
        float y = 0.0F;
        CUICEbyCombinedDesign::positionOf(*point, x, y);
        mHoopModel->moveHoopTo(toStitchUnits(x), toStitchUnits(y));
    };
    if (CDesignPositioningDrawer::handlesOn())
        moveTo(design->getSelectedBoxPoint());
    if (CDesignPositioningDrawer::crossLinesOn())
        moveTo(design->getSelectedFreeMarker());
}

void CUICEbyControl::moveHoopToCurrentStitch()
{
    // Moving is the default: outside editing the parameter is not asked, and a parameter that
    // cannot be read while editing leaves the default in force.
    bool move = true;
    if (isInEditDesign()) {
        bool value = true;
        if (PARI::getBoolParameterValue(PARI::EBY_MOVE_HOOP_WHILE_EDITING, value))
            move = value;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    mDocument->getHoopMovePosition(x, y);
    if (move)
        mHoopModel->moveHoopTo(x, y);
    else
        mHoopModel->setHoopPosition(x, y);
}

// Stitch-out.

bool CUICEbyControl::isLastRunModeSetup() const
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    // The call delivers both values, but only the run mode is used. rebuildStitchData leaves the
    // stitch data alone when this returns true.
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    return runMode == 3;
}

void CUICEbyControl::startStitchOut()
{
    // While this is set, onStopLayerSelected ignores layer changes. The steps below cause such
    // changes, and answering them would reset the skip counter to 0.
    mStartingStitchOut = true;
    mDocument->acceptChanges();
    if (mResequence != nullptr)
        mResequence->notifyListeners();
    // Where the choice is allowed, a value set earlier is kept and false is sent just when there
    // is none. Where it is not allowed, the parameter is published without a value.
    if (mDocument->isTransformationAllowed(29)) {
        if (!PARI::getParameter(PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED).hasValue())
            mChangeSender.sendBool(PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED, false);
    } else {
        mChangeSender.send(makeParameter(PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED));
    }
    const float basting = mBasting != nullptr ? mBasting->getValue() : 0.0F;
    // A setting of 0 means no basting, 2 goes along the hoop and other positive values take the
    // second form. The basting comes before the stitch is placed below, since an added design
    // changes the stitch numbers.
    if (basting > 0.0F)
        mDocument->addBastingDesign(basting == 2.0F);
    resetProgressDisplay();
    resetSkipCounter();
    mDocument->setCurrentStitch(0);
    mResumeStitch = -1;
    std::int32_t start = 0;
    std::int32_t word = -1;
    if (readResumeWord(word)) {
        mResumeStitch = word;
        // A stored stitch of 350 starts the work there and shows 350 as skipped, so undoing the
        // skip leads back to stitch 0. A negative word means a start from the beginning.
        if (word >= 0) {
            start = word;
            setSkippedStitches(start);
        }
    }
    if (start == 0)
        mChangedSender.send(makeParameter(PARI::ZEL_TIED_ON, new PARI::CVariant(false)));
    mEndless->selectReferenceLinkPoint(0);
    mDocument->selectDesign(-1);
    mDocument->setCurrentStitch(start);
    mDocument->setStopLayerMode(true);
    viewKind(1);
    // Lifted once stitch and layer are placed; from here on a layer change comes from the user and
    // must be answered.
    mStartingStitchOut = false;
    // Stitching is announced as running only after the data went out. If they could not be sent,
    // the chart is taken back to editing.
    if (mDocument->sendStitchData(start)) {
        updateTotalRemainingStitchesText();
        updateLayerRemainingStitchesText();
        mRunningSender.send(true);
    } else {
        postEditDesign();
    }
}

void CUICEbyControl::endStitchOut()
{
    mRunningSender.send(false);
    mStitchDataSender.sendMessage(EBYI::CMsgEBYStitchData::create(true));
    mResumeStitch = mCurrentStitch;
    // Read before the basting is removed and the stitch-out ended, because both may change the
    // document's current stitch.
    const std::int32_t current = mDocument->getCurrentStitch();
    mDocument->removeBastingDesign();
    mDocument->endStitchOut();
    mDocument->selectDesign(-1);
    mDocument->setStopLayerMode(false);
    // Looks for a stitch the hoop can reach from where the work stopped, then from the start. If
    // there is none, the negative result is passed on as the current stitch.
    std::int32_t inside = mDocument->findStitchInsideHoop(std::max(current, 0), true);
    if (inside < 0)
        inside = mDocument->findStitchInsideHoop(0, true);
    mDocument->setCurrentStitch(inside);
    viewKind(0);
}

void CUICEbyControl::onStitchingStatus(std::int32_t stitchIndex, std::int32_t layerTime, std::int32_t totalTime)
{
    if (mSkipPending) {
        mSkipPending = false;
        // The first status after a skip tells where the needle really landed. From stitch 100 to a
        // reported 150, with nothing skipped before, the counter becomes 0 + 150 - 100 = 50. This
        // has to come before mCurrentStitch is overwritten below.
        if (stitchIndex != mCurrentStitch)
            setSkippedStitches(clampToInt(static_cast<std::int64_t>(mSkippedStitches) + stitchIndex - mCurrentStitch));
    }
    setCurrentStitchMember(stitchIndex);
    mDocument->setCurrentStitch(mCurrentStitch);
    setTotalRemainingMinutes(totalTime);
    setLayerRemainingMinutes(layerTime);
}

void CUICEbyControl::moveHoopToStitch(std::int32_t stitch)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    mDocument->getStitchPosition(stitch, x, y);
    mMoveSender.send(x, y, static_cast<std::uint32_t>(stitch));
}

void CUICEbyControl::skipStitches(std::int64_t delta)
{
    // One skip at a time: until a status has confirmed the last one, mCurrentStitch is still the
    // old stitch and a second distance would be measured from the wrong place.
    if (mSkipPending || delta == 0)
        return;
    // Going back stops at the first stitch: 100 back from stitch 30 gives 0. The sum is formed in
    // 64 bits and limited afterwards.
    const std::int32_t from = clampToInt(std::max<std::int64_t>(0, static_cast<std::int64_t>(mCurrentStitch) + delta));
    const std::int32_t target = mDocument->findStitchInsideHoop(from, delta >= 0);
    if (target < 0)
        return;
    // Set only when a target was found. Without a move no status would follow for it, and the flag
    // would block later skips.
    mSkipPending = true;
    moveHoopToStitch(target);
}

void CUICEbyControl::undoSkipStitches()
{
    if (mSkipPending || mSkippedStitches == 0)
        return;
    // Worked out before the counter is cleared. At stitch 170 with 50 skipped the way leads to
    // 120, and with -20 skipped at stitch 80 it leads forward to 100. mSkipPending stays false, so
    // the move is not counted as a new skip.
    const std::int32_t from = clampToInt(static_cast<std::int64_t>(mCurrentStitch) - mSkippedStitches);
    setSkippedStitches(0);
    const std::int32_t target = mDocument->findStitchInsideHoop(from, true);
    if (target >= 0)
        moveHoopToStitch(target);
}

void CUICEbyControl::hoopFollowsDesign()
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    mDocument->getHoopMovePosition(x, y);
    const std::int32_t current = mDocument->getCurrentStitch();
    // If the current position is inside the hoop, it is kept. Otherwise the next reachable stitch
    // is taken, then the first reachable one of the whole work; with none the hoop stays where it
    // is.
    if (mHoopModel->isInsideHoop(x, y)) {
        mMoveSender.send(x, y, static_cast<std::uint32_t>(current));
        return;
    }
    std::int32_t inside = mDocument->findStitchInsideHoop(current, true);
    if (inside < 0)
        inside = mDocument->findStitchInsideHoop(0, true);
    if (inside >= 0)
        moveHoopToStitch(inside);
}

void CUICEbyControl::nextStitchOutOfHoop()
{
    const std::int32_t next = mDocument->findStitchInsideHoop(mDocument->getCurrentStitch() + 1, true);
    if (next < 0) {
        postEditDesign();
        return;
    }
    // Both copies of the current stitch are moved before the hoop position is read, since the
    // document works that position out from its own copy.
    mDocument->setCurrentStitch(next);
    setCurrentStitchMember(next);
    std::int32_t x = 0;
    std::int32_t y = 0;
    mDocument->getHoopMovePosition(x, y);
    mMoveSender.send(x, y, static_cast<std::uint32_t>(next));
    mRunningSender.send(true);
}

void CUICEbyControl::centreDuringStitchOut()
{
    moveHoopToStitch(mDocument->getCurrentStitch());
    mDocument->setHoopPosMode(!mDocument->isHoopPosMode());
}

void CUICEbyControl::selectStopLayer(std::int32_t previous)
{
    std::int32_t layer = mDocument->getCurrentStopLayerIndex();
    std::int32_t stitch = mDocument->findStitchInsideHoop(mDocument->getCurrentStitch(), true);
    // An unchanged layer counts as forward, which is the case for the (0, 0) that
    // leaveBorderReferenceStart posts.
    const std::int32_t direction = previous <= layer ? 1 : -1;
    const std::int32_t last = mDocument->getStopLayerCount() - 1;
    // No stitch inside the hoop from here lies in no layer: the search
    // goes on through the next layers in the direction of the choice.
    while (stitch < 0 || mDocument->getStopLayerOfStitch(stitch) != layer) {
        // Going from layer 2 to 4, when 4 has no stitch inside the hoop, the search tries 5 and
        // on. Going from 4 down to 2, it tries 1 and then 0. Past either end it falls back to the
        // first reachable stitch of the whole work.
        layer += direction;
        if (layer < 0 || layer > last) {
            stitch = mDocument->findStitchInsideHoop(0, true);
            break;
        }
        stitch = mDocument->findStitchInsideHoop(mDocument->getFirstStitchOfStopLayer(layer), true);
    }
    if (stitch < 0)
        stitch = mDocument->findStitchInsideHoop(0, true);
    // With no reachable stitch at all, neither the current stitch nor the hoop is moved, but the
    // skip counter is still reset.
    if (stitch >= 0) {
        mDocument->setCurrentStitch(stitch);
        setCurrentStitchMember(stitch);
        std::int32_t x = 0;
        std::int32_t y = 0;
        mDocument->getHoopMovePosition(x, y);
        mMoveSender.send(x, y, static_cast<std::uint32_t>(stitch));
    }
    resetSkipCounter();
}

void CUICEbyControl::prepareStitchData(bool alongHoop) { rebuildStitchData(true, alongHoop); }

void CUICEbyControl::removeBastingStitches() { rebuildStitchData(false, false); }

void CUICEbyControl::rebuildStitchData(bool withBasting, bool alongHoop)
{
    if (isLastRunModeSetup())
        return;
    resetProgressDisplay();
    if (withBasting)
        mDocument->addBastingDesign(alongHoop);
    else
        mDocument->removeBastingDesign();
    mDocument->selectDesign(-1);
    mDocument->setCurrentStitch(0);
    mDocument->setStopLayerMode(true);
    // Adding or removing basting shifts the numbers of the stitches after it, so a stored resume
    // stitch would no longer mean the same place.
    clearResumeStitch();
    resetSkipCounter();
    if (mDocument->sendStitchData(0)) {
        updateTotalRemainingStitchesText();
        updateLayerRemainingStitchesText();
    }
}

void CUICEbyControl::bastingAfterHoopDataChange()
{
    const float basting = mBasting != nullptr ? mBasting->getValue() : 0.0F;
    // Basting is rebuilt for the new hoop only while the first layer is current. The rebuild goes
    // back to stitch 0, which would throw away the progress made in later layers.
    if (basting > 0.0F && mDocument->getCurrentStopLayerIndex() == 0)
        prepareStitchData(basting == 2.0F);
}

void CUICEbyControl::enterThreadingPosition()
{
    mRunningSender.send(false);
    setMode(19);
    viewKind(0);
    // Saved before the move, as the hoop is about to leave the place where the work has to go on.
    mHoopModel->saveHoopPosition();
    std::int32_t width = 0;
    std::int32_t height = 0;
    mHoopModel->getAttachedHoopSize(width, height);
    std::int32_t x = 0;
    std::int32_t y = 0;
    mHoopModel->getHoopPosition(x, y);
    // Half the hoop's width with y unchanged: a hoop 1200 wide goes to x = 600.
    mHoopModel->moveHoopTo(width / 2, y);
}

void CUICEbyControl::borderReferenceStart()
{
    setMode(26);
    std::int32_t xs = 0;
    std::int32_t ys = 0;
    std::int32_t xe = 0;
    std::int32_t ye = 0;
    mDocument->getBorderRefStartPoint(xs, ys);
    mDocument->getBorderRefEndPoint(xe, ye);
    // 2 * ys - ye is where the start would lie after a shift by ys - ye. With ys = 200 and ye =
    // 300 that is 100, and the design is shifted by -100; with ys = 100 it is -100, so only the
    // display is refreshed. Doubling in 64 bits avoids an overflow.
    if (2 * static_cast<std::int64_t>(ys) - ye < 1)
        onDesignChanged(false, 0);
    else
        mDocument->transformSelectedDesign(3, static_cast<float>(static_cast<std::int64_t>(ys) - ye), 0.0F, true);
    mDocument->selectDesign(-1);
    mDocument->setStopLayerMode(false);
}

void CUICEbyControl::leaveBorderReferenceStart()
{
    resetProgressDisplay();
    mDocument->selectDesign(-1);
    mDocument->setStopLayerMode(true);
    mDocument->setCurrentStopLayer(0);
    mDocument->setCurrentStitch(0);
    // Posted directly, since onStopLayerSelected passes a layer change on only in the ready state.
    // The chosen layer then goes through the search for a reachable stitch.
    post(new evUICEbyStopLayerSelected(0, 0));
}

void CUICEbyControl::moveHoopToBorderReferenceEnd()
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    mDocument->getBorderRefEndPoint(x, y);
    mHoopModel->moveHoopTo(x, y);
}

void CUICEbyControl::enterDesignFinished()
{
    mRunningSender.send(false);
    setMode(15);
    viewKind(0);
    resetProgressDisplay();
    mDocument->selectDesign(-1);
    mDocument->setStopLayerMode(false);
    mDocument->setCurrentStitch(0);
    std::int32_t layerMode = 0;
    // The hoop stays put in one case, when the layer mode can be read and is 22. A mode that
    // cannot be read lets it move.
    if (!PARI::getIntParameterValue(PARI::EBY_LAYER_MODE, layerMode) || layerMode != 22)
        mHoopModel->moveHoopToDefinedPosition3();
}

void CUICEbyControl::refreshAfterSetup()
{
    // The changes are applied in every state and before the restart below, so the stitch data sent
    // again already contain them.
    mDocument->applyDesignChanges();
    // The stitch data are sent again as at the start of a stitch-out.
    if (isInStitchOut())
        startStitchOut();
}

} // namespace UICEby
