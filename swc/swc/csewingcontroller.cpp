#include "swc/swc/csewingcontroller.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/vfm/ckeycodehandler.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "swc/swc/ccontrolinputcb.h"
#include "swc/swc/cinoperation.h"
#include "swc/swc/coperationadapter.h"
#include "swc/swc/csewingcontrollercb.h"
#include "swc/swc/cstateoutputcb.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswcerrorhandler.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/iswcstitchmanager.h"
#include "swc/swc/swctrace.h"
#include "swc/swci/isewingcontrollermgr.h"
#include "trace/tcsi/ctimetrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/celementpositionrecord.h"
#include "usp/uspi/iuniversalsewingprocessor.h"
#include "usp/uspi/iuniversalsewingprocessormgr.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace SWC {

namespace {

    constexpr const char* kStarLine = " ********************************************************************";

    // The activated flags of the virtual functions are the process's.
    struct CActivatedFlags {
        bool mReverseSewing = false;
        bool mBackStepping = false;
        bool mReverseStepping = false;
        bool mSegmentChange = false;
        bool mPatternTemporaryBreakAtEnd = false;
        bool mFunctionChainSecuring = false;
        bool mFunctionChainTemporaryBreakAtEnd = false;
        bool mFunctionChainFootControllerBackKick = false;
        bool mActionTemporaryImmediatelyInsertSecuringStitches = false;
    };
    CActivatedFlags gActivated;

    // The state the condition item was last sent with: none, fulfilled or not.
    enum class ESentState : std::uint8_t { None, Fulfilled, NotFulfilled };
    ESentState gLastSentConditionState = ESentState::None;

    TCSI::CTraceArea& area() { return getTraceArea(); }

    void traceLine(std::int32_t type, const std::string& text)
    {
        if (area().isEnabled(type))
            area().traceText(type, text);
    }

    bool isValid(const PARI::CParameterPtr& parameter) { return parameter && parameter.hasValue(); }

    PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        return isValid(parameter) ? parameter->getValue(PARI::LAYER_TEMP) : nullptr;
    }

    // The latest published value of the number, or null.
    PARI::CVariant* latestValue(PARI::PARAM_ID id, PARI::CParameterPtr& holder)
    {
        holder = PARI::getParameter(id);
        return valueOf(holder);
    }

    // The same when it is a number or a bool; a value of another type, as a
    // PC may publish one, counts as none.
    const PARI::CVariant* latestNumber(PARI::PARAM_ID id, PARI::CParameterPtr& holder)
    {
        const PARI::CVariant* value = latestValue(id, holder);
        return value != nullptr && (value->isNumeric() || value->isBool()) ? value : nullptr;
    }

    // As a number: a value of another type is none, not false.
    bool latestBool(PARI::PARAM_ID id, bool& value)
    {
        PARI::CParameterPtr holder;
        const PARI::CVariant* variant = latestNumber(id, holder);
        if (variant == nullptr)
            return false;
        value = variant->getDouble() != 0.0;
        return true;
    }

    // The entries of a list parameter as numbers; empty for any other value.
    std::vector<double> listOf(const PARI::CVariant* variant)
    {
        std::vector<double> values;
        if (variant == nullptr)
            return values;
        if (variant->isDoubleVector())
            return variant->getDoubleVector();
        if (variant->isIntVector())
            for (std::int32_t value : variant->getIntVector())
                values.push_back(value);
        return values;
    }

    PARI::CParameterPtr makeParameter(
        PARI::PARAM_ID id, PARI::CVariant* value, PARI::CVariant* minimum = nullptr, PARI::CVariant* maximum = nullptr)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, value, minimum, maximum));
    }

    PARI::CParameterPtr makeInt(PARI::PARAM_ID id, std::int32_t value)
    {
        return makeParameter(id, new PARI::CVariant(value));
    }

    // Within [0, 360).
    double normaliseAngle(double degrees)
    {
        double angle = std::fmod(degrees, 360.0);
        if (angle < 0.0)
            angle += 360.0;
        return angle;
    }

    std::string onOff(bool on) { return on ? "true" : "false"; }

} // namespace

// ---------------------------------------------------------------------------
// Parameter-changed queue

CSewingController::CSwcMsgParameterChangedQueue::CSwcMsgParameterChangedQueue(std::uint16_t periodMs)
    : mPeriodMs(periodMs)
{
}

void CSewingController::CSwcMsgParameterChangedQueue::add(PARI::CParameterPtr parameter)
{
    ZEL_ASSERT(parameter);
    if (!parameter)
        return;
    const PARI::PARAM_ID id = parameter->getId();
    mPending[id] = std::move(parameter);
}

void CSewingController::CSwcMsgParameterChangedQueue::stop() { stopTimer(); }

void CSewingController::CSwcMsgParameterChangedQueue::restart()
{
    stopTimer();
    startTimerCyclic(mPeriodMs);
}

void CSewingController::CSwcMsgParameterChangedQueue::onMessage(const MSGI::CMsgTimer&)
{
    if (mPending.empty() || !mEnabled)
        return;
    // Taken first: a receiver may queue the next change while we publish.
    std::map<PARI::PARAM_ID, PARI::CParameterPtr> published;
    published.swap(mPending);
    for (const auto& [id, parameter] : published)
        send(parameter);
    traceLine(TCSI::eTraceInfo,
        "CMsgPARParameterChanged ---> parameter queue published with " + std::to_string(published.size())
            + " elements");
}

// ---------------------------------------------------------------------------
// Condition item

void CSewingController::CSwcConditionItemStateChangedSender::notify(bool state)
{
    mLastState = state;
    const ESentState wanted = state ? ESentState::Fulfilled : ESentState::NotFulfilled;
    if (wanted == gLastSentConditionState)
        return;
    gLastSentConditionState = wanted;
    send(kConditionItemId, state, false);
}

void CSewingController::CSwcConditionItemStateChangedSender::resetLastSent()
{
    gLastSentConditionState = ESentState::None;
}

// ---------------------------------------------------------------------------
// Construction and destruction

std::unique_ptr<CSewingController> CSewingController::create(const std::string& name, ISwcStitchManager* stitchManager,
    SWCI::ISewingControllerMGR* manager, std::unique_ptr<CSwcControllerParts> parts)
{
    USPI::IUniversalSewingProcessorMGR* pUSPMgr = USPI::IUniversalSewingProcessorMGR::getInstance();
    USPI::IUniversalSewingProcessor* processor = pUSPMgr != nullptr ? pUSPMgr->getIUniversalSewingProcessor() : nullptr;
    if (processor == nullptr) {
        // The controller is made over no facade; the report stops the system.
        traceLine(TCSI::eTraceError,
            "USPI::IUniversalSewingProcessorMGR* pUSPMgr = USPI::IUniversalSewingProcessorMGR::getInstance();  "
            "failed...");
        ZEL_ASSERT(processor != nullptr);
    }
    auto controller = std::make_unique<CSewingController>(name, stitchManager, manager, processor, std::move(parts));
    controller->mSharedProcessorSource = pUSPMgr;
    return controller;
}

template <class T> T* CSewingController::append(std::unique_ptr<T> part)
{
    T* raw = part.get();
    if (raw != nullptr)
        mParts.push_back(std::move(part));
    return raw;
}

void CSewingController::traceBanner(const std::string& middle)
{
    for (const std::string& line :
        { std::string(kStarLine), std::string(" *"), middle, std::string(" *"), std::string(kStarLine) })
        traceLine(TCSI::eTraceInfo, line);
}

CSewingController::CSewingController(const std::string& name, ISwcStitchManager* stitchManager,
    SWCI::ISewingControllerMGR* manager, USPI::IUniversalSewingProcessor* processor,
    std::unique_ptr<CSwcControllerParts> parts)
    : mFactory(parts ? std::move(parts) : std::make_unique<CSwcControllerParts>())
    , mStitchManager(stitchManager)
    , mManager(manager)
    , mProcessor(processor)
{
    OMThread* thread = manager != nullptr ? manager->getThread() : nullptr;

    mParameterSetPacker = std::make_unique<PARI::CPublicParamSetPacker>(name);
    mConfiguration = std::make_unique<CSwcConfiguration>();
    mErrorHandler = std::make_unique<CSwcErrorHandler>();
    mLMSUpdater = mFactory->createLMSUpdater(thread);
    mCombinationStarter = append(mFactory->createCombinationStarter(*this, thread));

    CSWCHelper::setProcessor(mProcessor);
    mUserCB = std::make_unique<CSewingControllerCB>(*this);
    if (mProcessor != nullptr)
        mProcessor->setUserCallback(mUserCB.get());

    mSewingWorker = append(mFactory->createSewingWorker(*mConfiguration, *this));
    traceBanner(
        std::string(" * Strategy \"SewingWorkerDualLayerCoords\"  loaded by ") + mConfiguration->getClassName());
    mMainDrive = append(mFactory->createMainDrive(*this));
    traceBanner(" * Strategy \"MainDriveComposition\"          loaded by PreInitialization");
    if (mMainDrive != nullptr) {
        mImmediatelyBeforeStartRegistered = true;
        mMainDrive->doRegisterImmediatelyBeforeStart();
    }

    mParameterChangedQueue = std::make_unique<CSwcMsgParameterChangedQueue>(
        mConfiguration->MyNotificationTimeOutMsgParameterChangedQueue());
    mParameterChangedQueue->restart();
    mConditionItemSender = std::make_unique<CSwcConditionItemStateChangedSender>();

    append(mFactory->createNeedlePositionXObserver(*this));
    mLMSSensorCB = append(mFactory->createLMSSensorCB(*this, thread));
    mStateOutputCB = append(std::make_unique<CStateOutputCB>());
    mControlInputCB = append(std::make_unique<CControlInputCB>());

    ZEL_ASSERT(stitchManager != nullptr);
    ZEL_ASSERT(manager != nullptr);
    mKeyCodeHandler = std::make_unique<VFM::CKeyCodeHandler>();

    mFunctionChainController = append(mFactory->createFunctionChainController(*this, thread));
    mOperations = append(mFactory->createOperations(*this));
    mMsgBusClient = append(mFactory->createMsgBusClient(thread));
    mStitchSnapShot = append(mFactory->createStitchSnapShot(*this));
}

CSewingController::~CSewingController()
{
    ZEL_ASSERT(mParameterSetPacker != nullptr && mConfiguration != nullptr);
    mParameterSetPacker.reset();
    // The parts still read the configuration while they go.
    for (std::unique_ptr<ASwcObject>& part : mParts)
        part.reset();
    mParts.clear();
    mCombinationStarter = nullptr;
    mSewingWorker = nullptr;
    mMainDrive = nullptr;
    mLMSSensorCB = nullptr;
    mStateOutputCB = nullptr;
    mControlInputCB = nullptr;
    mFunctionChainController = nullptr;
    mOperations = nullptr;
    mMsgBusClient = nullptr;
    mStitchSnapShot = nullptr;
    mControlInputObserver = nullptr;
    mStateOutputObserver = nullptr;
    mConfiguration.reset();
    activateVFFunctionChainSecuring(false);
    for (std::unique_ptr<COperationAdapter>& adapter : mAdapters)
        adapter.reset();
    mKeyCodeHandler.reset();
    mLMSUpdater.reset();
    mConditionItemSender.reset();
    if (mProcessor != nullptr)
        mProcessor->clearUserCallback(mUserCB.get());
    if (CSWCHelper::getProcessor() == mProcessor)
        CSWCHelper::setProcessor(nullptr);
    mUserCB.reset();
    mParameterChangedQueue.reset();
    mErrorHandler.reset();
    // The shared facade's elements were taken on this thread: they go here,
    // not with the processor manager at the process's end on another one.
    if (mSharedProcessorSource != nullptr
        && mSharedProcessorSource == USPI::IUniversalSewingProcessorMGR::getInstance())
        mSharedProcessorSource->releaseIUniversalSewingProcessor();
}

// ---------------------------------------------------------------------------
// Boot steps

bool CSewingController::doReadConfiguration()
{
    mConfiguration->forgetReadKeys();
    bool result = mConfiguration->load(PLAI::IPersistenceMGR::getInstance());
    result = mParameterSetPacker->loadAndPublish() && result;
    result = (mOperations != nullptr && mOperations->readConfiguration()) && result;
    result = (mSewingWorker != nullptr && mSewingWorker->doReadConfiguration()) && result;
    mParameterChangedQueue->setPeriod(mConfiguration->MyNotificationTimeOutMsgParameterChangedQueue());
    mParameterChangedQueue->restart();
    return result;
}

bool CSewingController::doInitialize()
{
    bool result = mCombinationStarter != nullptr && mCombinationStarter->startBehavior();
    result = (mSewingWorker != nullptr && mSewingWorker->doStartBehavior()) && result;
    result = (mMainDrive != nullptr && mMainDrive->startBehavior()) && result;
    result = (mLMSSensorCB != nullptr && mLMSSensorCB->startBehavior()) && result;
    result = (mFunctionChainController != nullptr && mFunctionChainController->startFunctionChains()) && result;
    result = (mMsgBusClient != nullptr && mMsgBusClient->startBehavior()) && result;

    if (mFunctionChainController != nullptr)
        mFunctionChainController->setOperations(mOperations);
    if (mLMSSensorCB != nullptr)
        mLMSSensorCB->setOperations(mOperations);
    if (mStateOutputCB != nullptr)
        mStateOutputCB->setOperations(mOperations);
    if (mControlInputCB != nullptr)
        mControlInputCB->setOperations(mOperations);
    mStateOutputObserver = mStateOutputCB;
    mControlInputObserver = mControlInputCB;

    createAdapters();
    doDisableStart();
    activateVFFunctionChainSecuring(true);
    if (mMsgBusClient != nullptr)
        mMsgBusClient->setParts(mOperations, mStitchManager, this);
    resolveTestPin(mConfiguration->MyTestPin1(), mTestPin1);
    resolveTestPin(mConfiguration->MyTestPin2(), mTestPin2);
    return result;
}

void CSewingController::resolveTestPin(const std::string& name, IOPI::IDigitalOutput*& pin)
{
    pin = nullptr;
    if (name.empty())
        return;
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
        return;
    IOPI::IDigitalOutput* output = IOPI::asDigitalOutput(points->getIOPoint(name));
    // Driven only when the point starts and enables, as its users do.
    if (output != nullptr && output->startup() && output->enable())
        pin = output;
}

void CSewingController::createAdapters()
{
    struct CAdapterRow {
        EAdapter mWhich;
        const char* mName;
        ESwcAdapterOperation mOperation;
        std::int32_t mFunctionId;
    };
    static constexpr CAdapterRow kRows[] = {
        { eReverseSewingStart, "ReverseSewing Start", ESwcAdapterOperation::TemporaryReverseSewingStart, 2 },
        { eReverseSewingStop, "ReverseSewing Stop", ESwcAdapterOperation::TemporaryReverseSewingStop, 3 },
        { eBackSteppingPressed, "BackStepping Pressed", ESwcAdapterOperation::BackSteppingPressed, 2 },
        { eBackSteppingReleased, "BackStepping Released", ESwcAdapterOperation::BackSteppingReleased, 3 },
        { eSegmentChange, "SegmentChange", ESwcAdapterOperation::SegmentChange, 1 },
        { ePatternTemporaryBreakAtEnd, "PatternTemporaryBreakAtEnd", ESwcAdapterOperation::PatternTemporaryBreakAtEnd,
            12 },
        { eFunctionChainSecuring, "FunctionChainSecuring", ESwcAdapterOperation::FunctionChainSecuring, 42 },
        { eFunctionChainPatternTemporaryBreakAtEnd, "FunctionChainPatternTemporaryBreakAtEnd",
            ESwcAdapterOperation::FunctionChainPatternTemporaryBreakAtEnd, 47 },
        { eActionTemporaryImmediatelyInsertSecuringStitches, "ActionTemporaryImmediatelyInsertSecuringStitches",
            ESwcAdapterOperation::ActionTemporaryImmediatelyInsertSecuringStitches, 48 },
        { eFunctionChainFootControllerBackKick, "FunctionChainFootControllerBackKick",
            ESwcAdapterOperation::FunctionChainFootControllerBackKick, 49 },
    };
    if (mOperations == nullptr)
        return;
    for (const CAdapterRow& row : kRows) {
        // An operation the table lacks leaves its adapter out.
        CInOperation* operation = mOperations->getInOperation(row.mOperation);
        if (operation != nullptr)
            mAdapters[row.mWhich] = std::make_unique<COperationAdapter>(row.mName, operation, row.mFunctionId);
    }
}

void CSewingController::deleteAdapter(EAdapter which) { mAdapters[which].reset(); }

// ---------------------------------------------------------------------------
// Virtual functions

void CSewingController::registerVirtualFunction(std::uint16_t functionId, VFM::IVirtualFunctionCB* callback)
{
    if (mKeyCodeHandler != nullptr)
        mKeyCodeHandler->registerVirtualFunctionCB(functionId, callback);
}

void CSewingController::unregisterVirtualFunction(VFM::IVirtualFunctionCB* callback)
{
    if (mKeyCodeHandler != nullptr)
        mKeyCodeHandler->unregisterVirtualFunctionCB(callback);
}

bool CSewingController::activate(
    const char* name, bool on, bool& activated, std::initializer_list<EAdapter> adapters, bool resetChainsFirst)
{
    if (adapters.size() == 0)
        return false;
    for (EAdapter which : adapters)
        if (mAdapters[which] == nullptr)
            return false;
    if (on && !activated) {
        for (EAdapter which : adapters)
            registerVirtualFunction(
                static_cast<std::uint16_t>(mAdapters[which]->getFunctionId()), mAdapters[which].get());
    } else if (!on && activated) {
        if (resetChainsFirst)
            resetFunctionChains();
        for (EAdapter which : adapters)
            unregisterVirtualFunction(mAdapters[which].get());
    } else {
        traceLine(TCSI::eTraceInfo,
            std::string("CSewingController::") + name + "( " + onOff(on) + " )  und  activated = " + onOff(activated));
    }
    traceLine(TCSI::eTraceInfo, std::string("CSewingController::") + name + "( " + onOff(on) + " )");
    activated = on;
    return true;
}

bool CSewingController::activateVFReverseSewingStartStop(bool on)
{
    // A reverse in progress ends with its key function.
    if (!on && gActivated.mReverseSewing && mAdapters[eReverseSewingStart] != nullptr
        && mAdapters[eReverseSewingStop] != nullptr)
        mAdapters[eReverseSewingStop]->execute();
    return activate("activateVFReverseSewingStartStop", on, gActivated.mReverseSewing,
        { eReverseSewingStart, eReverseSewingStop }, false);
}

bool CSewingController::activateVFBackSteppingPressedReleased(bool on)
{
    return activate("activateVFBackSteppingPressedReleased", on, gActivated.mBackStepping,
        { eBackSteppingPressed, eBackSteppingReleased }, false);
}

bool CSewingController::activateVFReverseSteppingPressedReleased(bool on)
{
    // No adapters exist for it: it never activates.
    return activate("activateVFReverseSteppingPressedReleased", on, gActivated.mReverseStepping, {}, false);
}

bool CSewingController::activateVFSegmentChange(bool on)
{
    return activate("activateVFSegmentChange", on, gActivated.mSegmentChange, { eSegmentChange }, false);
}

bool CSewingController::activateVFPatternTemporaryBreakAtEnd(bool on)
{
    return activate("activateVFPatternTemporaryBreakAtEnd", on, gActivated.mPatternTemporaryBreakAtEnd,
        { ePatternTemporaryBreakAtEnd }, false);
}

bool CSewingController::activateVFFunctionChainSecuring(bool on)
{
    return activate(
        "activateVFFunctionChainSecuring", on, gActivated.mFunctionChainSecuring, { eFunctionChainSecuring }, true);
}

bool CSewingController::activateVFFunctionChainTemporaryBreakAtEnd(bool on)
{
    return activate("activateVFFunctionChainTemporaryBreakAtEnd", on, gActivated.mFunctionChainTemporaryBreakAtEnd,
        { eFunctionChainPatternTemporaryBreakAtEnd }, true);
}

bool CSewingController::activateVFFunctionChainFootControllerBackKick(bool on)
{
    return activate("activateVFFunctionChainFootControllerBackKick", on,
        gActivated.mFunctionChainFootControllerBackKick, { eFunctionChainFootControllerBackKick }, true);
}

bool CSewingController::activateVFActionTemporaryImmediatelyInsertSecuringStitches(bool on)
{
    return activate("activateVFActionTemporaryImmediatelyInsertSecuringStitches", on,
        gActivated.mActionTemporaryImmediatelyInsertSecuringStitches,
        { eActionTemporaryImmediatelyInsertSecuringStitches }, false);
}

void CSewingController::resetActivatedFlags() { gActivated = CActivatedFlags(); }

// ---------------------------------------------------------------------------
// Processor access

PARI::CParameterPtr CSewingController::processorParameter(PARI::PARAM_ID id) const
{
    return mProcessor != nullptr ? mProcessor->getControlLinkParameter(id, -1, -1, -1) : PARI::CParameterPtr();
}

PARI::CParameterPtr CSewingController::stateOutputParameter(PARI::PARAM_ID id) const
{
    return mProcessor != nullptr ? mProcessor->getStateOutputParameter(id, -1, -1, -1) : PARI::CParameterPtr();
}

bool CSewingController::getAxisRange(ESwcAxisRole role, CSwcAxisRange& range) const
{
    if (mSewingWorker == nullptr)
        return false;
    switch (role) {
    case ESwcAxisRole::NeedlePositionX:
        return mSewingWorker->getRangeOfNeedlePositionX(range);
    case ESwcAxisRole::FabricFeedX:
        return mSewingWorker->getRangeOfFabricFeedX(range);
    case ESwcAxisRole::FabricFeedY:
        return mSewingWorker->getRangeOfFabricFeedY(range);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Parameters

void CSewingController::setLMSSensorValue(float value)
{
    PARI::CParameterPtr holder;
    const PARI::CVariant* resolution = latestNumber(PARI::SEW_LMS_TOOL_RESOLUTION, holder);
    if (resolution != nullptr) {
        // A float beyond the 32-bit range or NaN counts as 0.
        std::int32_t published = 0;
        resolution->readInt(published);
        if (published > 0) {
            mLMSToolResolution = published;
        } else {
            // A division by it would fail: the last good one stays.
            traceLine(TCSI::eTraceError,
                "CSewingController::setLMSSensorValue()  tool resolution " + std::to_string(published)
                    + " ignored, keeping " + std::to_string(mLMSToolResolution));
        }
    }
    const auto counts = static_cast<std::int32_t>(value * 0.9F * 1000.0F);
    if (mLMSSensorCB != nullptr)
        mLMSSensorCB->postSensorValue(counts / mLMSToolResolution);
}

void CSewingController::addChangedParameter(PARI::CParameterPtr parameter)
{
    mParameterChangedQueue->add(std::move(parameter));
}

bool CSewingController::observeParameters(PARI::IParameterSet& set)
{
    return mOperations != nullptr && mOperations->observeParameters(set);
}

bool CSewingController::stopObservingParameters(PARI::IParameterSet& set)
{
    return mOperations != nullptr && mOperations->stopObservingParameters(set);
}

void CSewingController::doDisableParameterQueue()
{
    if (mMsgBusClient != nullptr)
        mMsgBusClient->setParameterQueueEnabled(false);
    flushParameterQueue();
}

void CSewingController::flushParameterQueue() { mParameterChangedQueue->stop(); }

void CSewingController::doEnableParameterQueue()
{
    if (mMsgBusClient != nullptr)
        mMsgBusClient->setParameterQueueEnabled(true);
    restartParameterQueueTimer();
    doForceNotification();
}

void CSewingController::restartParameterQueueTimer() { mParameterChangedQueue->restart(); }

void CSewingController::sendChangeParameter(PARI::PARAM_ID id, double value)
{
    CMsgPARChangeParameterSender::sendFloat(id, static_cast<float>(value));
}

void CSewingController::sendChangeParameterRef(PARI::CParameterPtr parameter)
{
    if (parameter)
        CMsgPARChangeParameterSender::send(parameter);
}

void CSewingController::sendParameterChanged(PARI::PARAM_ID id)
{
    const PARI::CParameterPtr latest = PARI::getParameter(id);
    if (latest)
        CMsgPARParameterChangedSender::send(latest);
}

void CSewingController::sendParameterChangedRef(PARI::CParameterPtr parameter)
{
    if (!parameter)
        return;
    CMsgPARParameterChangedSender::send(parameter);
    traceLine(TCSI::eTraceInfo, "Parameters published with   1   elements");
}

void CSewingController::initTieUpStitches()
{
    if (CSWCHelper::getProcessor() != nullptr)
        CMsgPARParameterChangedSender::send(makeInt(PARI::SEW_TIE_UP_STITCHES, 1));
}

bool CSewingController::notifyThreadTension()
{
    const PARI::CParameterPtr tension = processorParameter(PARI::SEW_THREAD_TENSION);
    if (!isValid(tension))
        return false;
    addChangedParameter(PARI::CParameterPtr(tension->clone()));
    return true;
}

// ---------------------------------------------------------------------------
// Main drive

void CSewingController::doCancelFading()
{
    if (mMainDrive != nullptr)
        mMainDrive->doCancelFading();
}

void CSewingController::doConfirmReadyForStart(std::int32_t value)
{
    if (mMainDrive != nullptr)
        mMainDrive->doConfirmReadyForStart(value);
}

void CSewingController::doSetConditionsForVSRMode()
{
    if (mMainDrive != nullptr)
        mMainDrive->doSetConditionsForVSRMode();
}

void CSewingController::doSetConditionsForFreeHandSewingMode()
{
    if (mMainDrive != nullptr)
        mMainDrive->doSetConditionsForFreeHandSewingMode();
}

void CSewingController::doSetConditionsForServiceBalanceAdjustmentMode()
{
    if (mMainDrive != nullptr)
        mMainDrive->doSetConditionsForServiceBalanceAdjustmentMode();
}

void CSewingController::doSetConditionsForSewingMode()
{
    if (mMainDrive != nullptr)
        mMainDrive->doSetConditionsForSewingMode();
}

void CSewingController::doSetConditionsForThreadlessStitchingMode()
{
    if (mMainDrive != nullptr)
        mMainDrive->doSetConditionsForThreadlessStitchingMode();
}

void CSewingController::doDisableStart()
{
    if (mMainDrive != nullptr)
        mMainDrive->doDisableStart();
}

void CSewingController::doEnableStart()
{
    if (mMainDrive != nullptr && mProcessor != nullptr && !mProcessor->isCombinationEmpty())
        mMainDrive->doEnableStart();
}

void CSewingController::doRegisterMainDriveForVSR()
{
    if (mMainDrive != nullptr)
        mMainDrive->doRegisterMainDriveForVSR();
}

void CSewingController::doRegisterMainDriveForVSRFreeHandSewing()
{
    if (mMainDrive != nullptr)
        mMainDrive->doRegisterMainDriveForVSRFreeHandSewing();
}

void CSewingController::doRegisterMainDriveForRegularSewing()
{
    if (mMainDrive != nullptr)
        mMainDrive->doRegisterMainDriveForRegularSewing();
}

bool CSewingController::doReleaseNeedleToggle() { return mMainDrive != nullptr && mMainDrive->doReleaseNeedleToggle(); }

void CSewingController::doRevokeSpeedRestriction()
{
    if (mMainDrive != nullptr)
        mMainDrive->doRevokeSpeedRestriction();
}

void CSewingController::doRevokeConditionsForThreadlessSitchingMode()
{
    if (mMainDrive != nullptr)
        mMainDrive->doRevokeConditionsForThreadlessSitchingMode();
}

void CSewingController::doSetSpeedRestriction(std::int32_t restriction)
{
    if (mMainDrive != nullptr)
        mMainDrive->doSetSpeedRestriction(restriction);
}

void CSewingController::doUnregisterMainDrive()
{
    if (mMainDrive != nullptr)
        mMainDrive->doUnregisterMainDrive();
}

bool CSewingController::isMainDriveRunning() { return mMainDrive != nullptr && mMainDrive->isMainDriveRunning(); }

void CSewingController::doRevokeConditions()
{
    if (mMainDrive != nullptr)
        mMainDrive->doRevokeConditions();
}

void CSewingController::startFading()
{
    if (mMainDrive != nullptr)
        mMainDrive->doStartFading();
}

void CSewingController::registerImmediatelyBeforeStart()
{
    if (mMainDrive == nullptr)
        return;
    mImmediatelyBeforeStartRegistered = true;
    mMainDrive->doRegisterImmediatelyBeforeStart();
}

void CSewingController::unregisterImmediatelyBeforeStart()
{
    if (mMainDrive == nullptr)
        return;
    mImmediatelyBeforeStartRegistered = false;
    mMainDrive->doUnregisterImmediatelyBeforeStart();
}

void releaseFadeAndBreak(
    CSwcMainDrive& drive, ISwcFunctionChainController* chain, const USPI::IUspDualLayeredCommand& command, bool skip)
{
    if (!skip) {
        switch (command.getBreakMode()) {
        case 0:
            drive.doReleaseStopPositionReached();
            break;
        case 1:
            drive.doReleaseBreakAtPreselected();
            break;
        case 2:
            drive.doReleaseBreakAtTop();
            break;
        case 3:
            drive.doReleaseBreakAtBottom();
            break;
        default:
            drive.doReleaseCancelFading();
            break;
        }
        if (chain != nullptr)
            chain->receiveStopPositionReached();
    }
    if (command.getBreakFlag())
        drive.doReleaseStartFading();
    else if (!skip)
        drive.doReleaseCancelFading();
}

void CSewingController::handleFadeAndBreak(USPI::RcUspDualLayeredCommandPtr command, bool skip)
{
    if (command && mMainDrive != nullptr)
        releaseFadeAndBreak(*mMainDrive, mFunctionChainController, *command, skip);
}

// ---------------------------------------------------------------------------
// Sewing worker

bool CSewingController::doForcedFeedStep(bool reset)
{
    return mSewingWorker != nullptr && mSewingWorker->doForcedFeedStep(reset);
}

void CSewingController::doDisableAxisMoves()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doDisableAxisMoves();
}

void CSewingController::doEnableAxisMoves()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doEnableAxisMoves();
}

void CSewingController::doEnterSilentMode()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doEnterSilentMode();
}

void CSewingController::doExitSilentMode()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doExitSilentMode();
}

void CSewingController::doUpdateCurrentStitch(std::int32_t count, bool immediately)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doUpdateCurrentStitch(count, immediately);
}

void CSewingController::doUpdatePresserFootPressure(float pressure)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doUpdatePresserFootPressure(pressure);
}

void CSewingController::doUpdateThreadTension()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doUpdateThreadTension();
}

void CSewingController::doUpdateUpperFeedY()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doUpdateUpperFeedY();
}

void CSewingController::doForceProcessTrigger()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doForceProcessTrigger();
}

bool CSewingController::hasFabricFeedX() { return mSewingWorker != nullptr && mSewingWorker->hasFabricFeedX(); }

bool CSewingController::hasNeedleBarClutch() { return mSewingWorker != nullptr && mSewingWorker->hasNeedleBarClutch(); }

std::int32_t CSewingController::queryCommandSupplier()
{
    return mSewingWorker != nullptr ? mSewingWorker->queryCommandSupplier() : 0;
}

bool CSewingController::isInTriggerWindow() { return mSewingWorker != nullptr && mSewingWorker->isInTriggerWindow(); }

bool CSewingController::isTieUpRequested() { return mSewingWorker != nullptr && mSewingWorker->isTieUpRequested(); }

bool CSewingController::doFinishTieUp()
{
    bool result = mSewingWorker != nullptr && mSewingWorker->doFinishTieUp();
    if (mFunctionChainController != nullptr)
        result = mFunctionChainController->finishTieUp();
    return result;
}

void CSewingController::notifyStitchPatternParameter(PARI::CParameterPtr parameter)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->notifyStitchPatternParameter(std::move(parameter));
}

void CSewingController::updateClutchInvolvement()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->updateClutchInvolvement();
}

void CSewingController::requestLMSReset()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->requestLMSReset();
}

void CSewingController::refreshClutchInvolvement()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->refreshClutchInvolvement();
}

bool CSewingController::setClutchInvolvementEnabled(bool enabled)
{
    const bool flag = queryProcessorState() || enabled;
    return mSewingWorker != nullptr && mSewingWorker->setClutchInvolvementEnabled(flag);
}

void CSewingController::setClutchRequest(bool request)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->setClutchRequest(request);
}

bool CSewingController::isArgumentAccepted(const std::string& argument)
{
    return mSewingWorker != nullptr && mSewingWorker->isArgumentAccepted(argument);
}

bool CSewingController::applyThreadTensionStrategies(PARI::CParameterPtr parameter)
{
    if (parameter)
        setMaxDifferenceCoordsRecalculation(false);
    return mSewingWorker != nullptr && mSewingWorker->applyThreadTensionStrategies(std::move(parameter));
}

void CSewingController::passToCommandSupplier(std::int32_t argument)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->passToCommandSupplier(argument);
}

void CSewingController::setBaseAxisFlag(bool flag)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->setBaseAxisFlag(flag);
}

void CSewingController::insertTieUpCommand()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->insertTieUpCommand();
}

void CSewingController::releaseTieUpStitches()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->releaseTieUpStitches();
}

void CSewingController::resetNeedleBarClutch()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->resetNeedleBarClutch();
}

void CSewingController::releaseConfiguredTieUpStitches(std::int32_t unused)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->releaseConfiguredTieUpStitches(unused);
}

void CSewingController::applyNeedleBarClutch()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->applyNeedleBarClutch();
}

void CSewingController::setVSRInsertSecuringStitchesIsActive(bool active)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->setVSRInsertSecuringStitchesIsActive(active);
}

void CSewingController::setMyWaitForLMS(bool wait)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->setMyWaitForLMS(wait);
}

void CSewingController::setNeedleBarClutchState(bool state)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->setNeedleBarClutchState(state);
}

bool CSewingController::selectStitchTypeShifter(PARI::CParameterPtr parameter)
{
    const bool result = mSewingWorker != nullptr && mSewingWorker->selectStitchTypeShifter(std::move(parameter));
    applyThreadTensionStrategies(PARI::CParameterPtr());
    return result;
}

bool CSewingController::selectStitchPatternShifter(PARI::CParameterPtr parameter)
{
    const bool result = mSewingWorker != nullptr && mSewingWorker->selectStitchPatternShifter(std::move(parameter));
    applyThreadTensionStrategies(PARI::CParameterPtr());
    return result;
}

void CSewingController::requestTieUp()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->requestTieUp();
}

bool CSewingController::prepareCurrentStitchUpdate()
{
    const bool result = mSewingWorker != nullptr && mSewingWorker->prepareCurrentStitchUpdate();
    doUpdateCurrentStitch(-1, false);
    return result;
}

void CSewingController::setCommandSupplierFlag(std::int32_t value)
{
    if (mSewingWorker != nullptr)
        mSewingWorker->setCommandSupplierFlag(value);
}

void CSewingController::valueFromLMSReceived()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->valueFromLMSReceived();
}

// Every caller passes an empty reference: the flag parameter is made here.
bool CSewingController::insertSecuringStitchAtNeedle(PARI::CParameterPtr)
{
    const PARI::CParameterPtr off = makeInt(PARI::ZEL_INSERT_SECURING_STITCHES_IS_ACTIVE, 0);
    addChangedParameter(off);
    return mSewingWorker != nullptr && mSewingWorker->resetSecuringStitches(off);
}

bool CSewingController::insertSecuringStitches(
    PARI::CParameterPtr request, std::int32_t first, std::int32_t second, std::int32_t)
{
    if (!isValid(request))
        return false;
    bool active = false;
    if (request->getId() == PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND
        && latestBool(PARI::ZEL_INSERT_SECURING_STITCHES_IS_ACTIVE, active) && active) {
        insertSecuringStitchAtNeedle(PARI::CParameterPtr());
        return false;
    }
    addChangedParameter(makeInt(PARI::ZEL_INSERT_SECURING_STITCHES_IS_ACTIVE, 1));
    if (mSewingWorker != nullptr)
        mSewingWorker->insertSecuringStitches(
            first, makeInt(PARI::ZEL_INSERT_SECURING_STITCHES_IS_ACTIVE, 0), std::move(request), second);
    return true;
}

// ---------------------------------------------------------------------------
// Stitch snapshot and stitch manager

SWCI::RcSewCombinationStitchesPtr CSewingController::getStitchSnapShot(bool openRange)
{
    return mStitchSnapShot != nullptr ? mStitchSnapShot->getSnapShot(openRange) : SWCI::RcSewCombinationStitchesPtr();
}

bool CSewingController::sendStitchSnapShot()
{
    if (mStitchSnapShot == nullptr)
        return false;
    return mStitchSnapShot->buildCurrentSnapShot(CSWCHelper::getCurrentPatternIndex(), -1, -1);
}

void CSewingController::resetStitchSnapShot()
{
    if (mStitchSnapShot != nullptr)
        mStitchSnapShot->requestCompleteSnapShot();
}

void CSewingController::restartStitchSnapShot(std::int32_t pattern)
{
    if (mStitchSnapShot != nullptr)
        mStitchSnapShot->requestPatternSnapShot(pattern);
}

void CSewingController::updateStitchSnapShot(std::int32_t first, std::int32_t second)
{
    if (mStitchSnapShot != nullptr)
        mStitchSnapShot->requestCompleteSnapShot(first, second);
}

void CSewingController::completeStitchSnapShot()
{
    if (mStitchSnapShot != nullptr)
        mStitchSnapShot->clearSnapShot();
}

bool CSewingController::sendStitchSnapShotData(std::int32_t pattern, double stretchFactor)
{
    return mStitchSnapShot != nullptr && mStitchSnapShot->sendSnapShot(pattern, stretchFactor);
}

void CSewingController::notifyStitchManagerEdit()
{
    if (mStitchManager != nullptr)
        mStitchManager->enterEditing();
}

void CSewingController::notifySewingFinished()
{
    if (mStitchManager != nullptr)
        mStitchManager->quitEditing();
}

bool CSewingController::notifyPatternSelected(std::int32_t& pattern)
{
    return mStitchManager != nullptr && mStitchManager->queryPatternSelected(pattern);
}

std::int32_t CSewingController::getStitchManagerState()
{
    return mStitchManager != nullptr ? mStitchManager->getState() : 0;
}

void CSewingController::prepareForNewCombination()
{
    restartCommandSupply();
    insertSecuringStitchAtNeedle(PARI::CParameterPtr());
    if (mStitchSnapShot != nullptr)
        mStitchSnapShot->resetElementPointerRepeats();
}

void CSewingController::notifyElementPointer(bool continuing)
{
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    CSWCHelper::getCurrentPosition(pattern, segment, action);
    if (mStitchManager != nullptr && mStitchManager->isDeselected()) {
        // The pattern the user points at, else the current one.
        std::int32_t pointer[3] = { pattern, segment, action };
        if (mProcessor != nullptr)
            mProcessor->adjustElementPosition(pointer[0], pointer[1], pointer[2]);
        pattern = pointer[0];
        segment = 0;
        action = 0;
    } else if (mStitchSnapShot != nullptr) {
        mStitchSnapShot->adjustElementPointer(pattern, segment, action, continuing);
    }
    bool enabled = true;
    if (latestBool(PARI::SEW_ELEMENT_POINTER_INDEX_ENABLE, enabled) && !enabled)
        return;
    addChangedParameter(makeParameter(
        PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(std::vector<std::int32_t> { pattern, segment, action })));
}

// ---------------------------------------------------------------------------
// Combination starter, message-bus client, function chains, operation table

void CSewingController::restartCombination(std::int32_t value)
{
    if (mCombinationStarter != nullptr)
        mCombinationStarter->restartAtCurrentPosition(value);
}

void CSewingController::resetCombinationStarter()
{
    if (mCombinationStarter != nullptr)
        mCombinationStarter->reset();
}

void CSewingController::doForceNotification()
{
    if (mMsgBusClient != nullptr)
        mMsgBusClient->forceNotification();
}

bool CSewingController::isMsgBusAllowed() { return mMsgBusClient != nullptr && mMsgBusClient->isSubscribed(); }

void CSewingController::notifyEnterAbsoluteCoords()
{
    if (mMsgBusClient == nullptr)
        return;
    const bool posted = mMsgBusClient->enterAbsoluteCoordsActive();
    ZEL_ASSERT(posted);
}

bool CSewingController::setMaxDifferenceCoordsRecalculation(bool flag)
{
    if (mMsgBusClient != nullptr) {
        const bool posted = mMsgBusClient->requestMaxDifferenceCoordsRecalculation(flag);
        ZEL_ASSERT(posted);
    }
    return true;
}

void CSewingController::setMsgBusAllowed(bool on)
{
    if (mMsgBusClient == nullptr)
        return;
    if (on) {
        mMsgBusClient->subscribe(mConfiguration->MyNotificationTimeOutSnapShotEnabled(),
            mConfiguration->MyNotificationTimeOutSnapShotDisabled(), mConfiguration->MyHotSnapShotNotificationEnabled());
    } else {
        doForceNotification();
        mMsgBusClient->unsubscribe();
    }
}

bool CSewingController::resetFunctionChains()
{
    return mFunctionChainController != nullptr && mFunctionChainController->resetFunctionChains();
}

CSwcFunctionChain* CSewingController::getItsFunctionChainFootControllerBackKick()
{
    return mFunctionChainController != nullptr ? mFunctionChainController->getFootControllerBackKickChain() : nullptr;
}

CSwcFunctionChain* CSewingController::getItsFunctionChainSecuring()
{
    return mFunctionChainController != nullptr ? mFunctionChainController->getSecuringChain() : nullptr;
}

bool CSewingController::releaseInsertSecuringStitchesInSingleMode()
{
    return mOperations != nullptr && mOperations->releaseInsertSecuringStitchesInSingleMode();
}

bool CSewingController::observeFunctionChainSecuring()
{
    return mOperations != nullptr && mOperations->observeFunctionChainSecuring();
}

bool CSewingController::observeInsertSecuringStitchesInSingleMode()
{
    return mOperations != nullptr && mOperations->observeInsertSecuringStitchesInSingleMode();
}

void CSewingController::observeVSRInsertSecuringStitches(bool on)
{
    if (mOperations != nullptr)
        mOperations->observeVSRInsertSecuringStitches(on);
}

void CSewingController::observeTieUpStitches(bool on)
{
    if (mOperations != nullptr)
        mOperations->observeTieUpStitches(on);
}

// ---------------------------------------------------------------------------
// Processor

bool CSewingController::restartCommandSupply() { return mProcessor != nullptr && mProcessor->resyncRegularSupplier(); }

void CSewingController::doDeselectCombination()
{
    if (mProcessor != nullptr)
        mProcessor->deselectCombination(1);
}

bool CSewingController::getCombinationTitle(std::string& title)
{
    return mProcessor != nullptr && mProcessor->getCombinationTitle(title);
}

bool CSewingController::getPatternTitle(std::string& title)
{
    if (mProcessor == nullptr)
        return false;
    mProcessor->getCurrentPatternTitle(title);
    return !title.empty();
}

bool CSewingController::getSegmentTitle(std::string& title)
{
    if (mProcessor == nullptr)
        return false;
    mProcessor->getCurrentSegmentTitle(title);
    return !title.empty();
}

bool CSewingController::hasSidewayMotion(bool single)
{
    return mProcessor != nullptr && mProcessor->isRotatedOrDistorted(single);
}

bool CSewingController::hasTripleStitch(bool single)
{
    return mProcessor != nullptr && mProcessor->isTripleStitch(single);
}

bool CSewingController::queryProcessorState() { return mProcessor != nullptr && mProcessor->queryProcessorState(); }

bool CSewingController::processorStep()
{
    if (mProcessor == nullptr)
        return false;
    mProcessor->prepareCommandList(CSWCHelper::getCurrentPatternIndex(), true);
    return true;
}

bool CSewingController::notifyProcessorPosition(std::int32_t index)
{
    return mProcessor != nullptr && mProcessor->setCommandPosition(index, !mRestartAtCurrentPosition);
}

bool CSewingController::overrideSecuringStitchDataForFunctionChainFootControllerBackKick()
{
    return mProcessor != nullptr && mProcessor->overrideSecuringStitchDataForFunctionChain();
}

bool CSewingController::overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd(
    PARI::IParameterSet& securing)
{
    return mProcessor != nullptr && mProcessor->overrideSecuringStitchDataForFunctionChain(securing);
}

void CSewingController::overrideSecuringStitchesForImmediatelyBeforeThreadCutter()
{
    traceLine(TCSI::eTraceError,
        "CSewingController::overrideSecuringStitchesForImmediatelyBeforeThreadCutter()  no handler available");
    ZEL_ASSERT(false);
}

bool CSewingController::prepareCombinationForSewing()
{
    observeInsertSecuringStitchesInSingleMode();
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    return processor != nullptr && processor->prepareSewingCombination();
}

// ---------------------------------------------------------------------------
// Registration with the processor and modes

void CSewingController::doRegisterCB()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doRegisterCB();
    ZEL_ASSERT(mControlInputObserver != nullptr && mStateOutputObserver != nullptr);
    if (mProcessor != nullptr) {
        if (mControlInputObserver != nullptr)
            mProcessor->addControlInputObserver(mControlInputObserver);
        if (mStateOutputObserver != nullptr)
            mProcessor->addStateOutputObserver(mStateOutputObserver);
    }
    mObserversRegistered = true;
}

void CSewingController::doUnregisterCB()
{
    if (mSewingWorker != nullptr)
        mSewingWorker->doUnregisterCB();
    if (mProcessor != nullptr) {
        if (mControlInputObserver != nullptr)
            mProcessor->removeControlInputObserver(mControlInputObserver);
        if (mStateOutputObserver != nullptr)
            mProcessor->removeStateOutputObserver(mStateOutputObserver);
    }
    mObserversRegistered = false;
}

bool CSewingController::doPrepareModeChange()
{
    doUnregisterCB();
    return true;
}

bool CSewingController::doPrepareSewingMode() { return mFactory->prepareMode(ESwcSewingMode::Sewing, *this); }

bool CSewingController::doPrepareVSRSewingMode() { return mFactory->prepareMode(ESwcSewingMode::VSRSewing, *this); }

bool CSewingController::doPrepareVSRFreeHandSewingMode()
{
    return mFactory->prepareMode(ESwcSewingMode::VSRFreeHandSewing, *this);
}

void CSewingController::doFirstModePreparation()
{
    if (!mFirstPreparationPending)
        return;
    mFirstPreparationPending = false;
    if (USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor()) {
        processor->setErrorHandler(mErrorHandler.get());
        processor->setFadeAndBreakWanted(mConfiguration->MyWantFadeAndBreak());
        // Nothing else sets the process-wide processor up, and before that
        // it takes no combination. Once: the controller prepares first once.
        processor->initializeMachineDefaults(0);
    }
    if (mStitchManager != nullptr)
        mStitchManager->reapplyCombinationMode();
}

void CSewingController::doDeinitialize()
{
    activateVFReverseSewingStartStop(false);
    activateVFSegmentChange(false);
    activateVFPatternTemporaryBreakAtEnd(false);
    activateVFFunctionChainTemporaryBreakAtEnd(false);
    activateVFActionTemporaryImmediatelyInsertSecuringStitches(false);
    for (EAdapter which : { eReverseSewingStart, eReverseSewingStop, eSegmentChange, ePatternTemporaryBreakAtEnd,
             eFunctionChainPatternTemporaryBreakAtEnd, eActionTemporaryImmediatelyInsertSecuringStitches })
        deleteAdapter(which);
    if (mSewingWorker != nullptr && mMainDrive != nullptr)
        mMainDrive->doRevokeAllRestrictions();
    doRevokeConditions();
}

void CSewingController::doEnterCombinationMode()
{
    mCombinationMode = true;
    const bool fed = doForcedFeedStep(false);
    if (mProcessor != nullptr)
        mProcessor->enterCombinationMode();
    if (mSewingWorker != nullptr)
        mSewingWorker->setCombinationMode(true);
    if (mCombinationStarter != nullptr)
        mCombinationStarter->restartAtCurrentPattern();
    if (fed)
        releaseConfiguredTieUpStitches(0);
    setRestrictedRangeX(PARI::getParameter(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE), true);
}

void CSewingController::doExitCombinationMode()
{
    const PARI::CParameterPtr move = processorParameter(PARI::SEW_MULTI_PATTERN_MOVE);
    if (isValid(move) && mProcessor != nullptr) {
        PARI::CParameterPtr off(move->clone());
        off->setTempBool(false);
        mProcessor->setControlLinkValue(off, nullptr, true, true, false, PARI::LAYER_TEMP);
    }
    mCombinationMode = false;
    resetStitchSnapShot();
    const bool fed = doForcedFeedStep(false);
    if (mProcessor != nullptr)
        mProcessor->enterSingleMode();
    if (mSewingWorker != nullptr)
        mSewingWorker->setCombinationMode(false);
    if (mCombinationStarter != nullptr)
        mCombinationStarter->restartAtCurrentPattern();
    if (fed)
        releaseConfiguredTieUpStitches(0);
    setRestrictedRangeX(PARI::getParameter(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE), true);
}

// ---------------------------------------------------------------------------
// Configuration values

bool CSewingController::getDragAndDropRegularSize(std::int32_t& size)
{
    if (mConfiguration == nullptr)
        return false;
    size = mConfiguration->getDragAndDropRegularSizeExposed();
    return true;
}

bool CSewingController::getElongationProcessDelayTime(std::int32_t& milliseconds)
{
    if (mConfiguration == nullptr)
        return false;
    milliseconds = mConfiguration->MyElongationProcessDelayTimeInMs();
    return true;
}

float CSewingController::getRestrictedRangeXTolerance()
{
    CSwcAxisRange range;
    float resolution = 0.1F;
    if (getAxisRange(ESwcAxisRole::NeedlePositionX, range)) {
        // In 64 bits: a device may report any 32-bit step range.
        const std::int64_t span = std::abs(static_cast<std::int64_t>(range.mMaxSteps) - range.mMinSteps);
        if (span > 0)
            resolution = std::fabs(range.mMaxMm - range.mMinMm) / static_cast<float>(span);
    }
    return mConfiguration->MyRestrictedRangeXTolerance() + resolution;
}

float CSewingController::getRestrictedRangeYTolerance()
{
    CSwcAxisRange range;
    float resolution = 0.1F;
    if (getAxisRange(ESwcAxisRole::FabricFeedY, range)) {
        const std::int64_t span = static_cast<std::int64_t>(range.mMaxSteps) - range.mMinSteps;
        if (span > 0)
            resolution = (range.mMaxMm - range.mMinMm) / static_cast<float>(span);
    }
    return mConfiguration->MyRestrictedRangeYTolerance() + resolution;
}

// ---------------------------------------------------------------------------
// Queries on parameters

bool CSewingController::isCombinationRotated(double tolerance)
{
    double angle = 0.0;
    if (const PARI::CVariant* combination = valueOf(processorParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE)))
        angle = combination->getDouble();
    if (const PARI::CVariant* pattern = valueOf(processorParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE)))
        angle += pattern->getDouble();
    angle = normaliseAngle(angle);
    return tolerance < angle && angle < 360.0 - tolerance;
}

bool CSewingController::isInSewingMode()
{
    SWCI::ISewingControllerMGR* manager = SWCI::ISewingControllerMGR::getInstance();
    return manager != nullptr && manager->isInSewingMode();
}

bool CSewingController::isLMSActive() { return isValid(processorParameter(PARI::SEW_LMS_IS_ACTIVE)); }

bool CSewingController::isTaperingActive() { return isValid(processorParameter(PARI::SEW_TAPERING_IS_ACTIVE)); }

bool CSewingController::isLengthControlMode()
{
    const PARI::CVariant* mode = valueOf(processorParameter(PARI::SEW_LENGTH_CONTROL_MODE));
    if (mode == nullptr)
        return false;
    const std::int32_t value = mode->getInt();
    return value == 2 || value == 5 || value == 6;
}

bool CSewingController::isUpperFeedActivated()
{
    bool active = false;
    return latestBool(PARI::ZEL_UPPER_FEED_IS_ACTIVATED, active) && active;
}

bool CSewingController::isStepStitch()
{
    PARI::CParameterPtr holder;
    const PARI::CVariant* ratio = latestNumber(PARI::SEW_STEP_STITCH_RECOGNITION_SL_SW_RATIO, holder);
    const PARI::CVariant* scaleX = valueOf(processorParameter(PARI::SEW_SCALE_X));
    const PARI::CVariant* scaleY = valueOf(processorParameter(PARI::SEW_SCALE_Y));
    if (ratio == nullptr || scaleX == nullptr || scaleY == nullptr)
        return false;
    CSwcAxisRange x;
    CSwcAxisRange y;
    getAxisRange(ESwcAxisRole::NeedlePositionX, x);
    getAxisRange(ESwcAxisRole::FabricFeedY, y);
    const double width = scaleX->getDouble() * (x.mMaxMm - x.mMinMm);
    const double length = scaleY->getDouble() * y.mMaxMm;
    return length > 0.0 && ratio->getDouble() / 100.0 >= width / length;
}

// ---------------------------------------------------------------------------
// Combination

bool CSewingController::initCombination(std::int32_t value)
{
    TCSI::CTimeTrace timer(
        getTimeTraceArea(), TCSI::eTraceInfo, TCSI::eKindDefault, "SWC::CSewingController::initCombination()");
    if (isMainDriveRunning())
        return true;
    bool result = false;
    if (mSewingWorker != nullptr) {
        resetFunctionChains();
        mSewingWorker->handleRestartSegment(value);
        insertSecuringStitchAtNeedle(PARI::CParameterPtr());
        mSewingWorker->doRestartActuations();
        setClutchInvolvementEnabled(false);
        updateRestrictedRangeX(false);
        result = true;
    }
    PARI::CParameterPtr holder;
    const PARI::CVariant* dedicated = latestNumber(PARI::SEW_GENERATE_EXP_DEDICATED, holder);
    if (dedicated != nullptr && dedicated->getInt() == 1 && mStitchManager != nullptr)
        mStitchManager->generateDedicatedExport();
    return result;
}

void CSewingController::notifyImmediatelyBeforeStart(std::int32_t value)
{
    TCSI::CTimeTrace timer(getTimeTraceArea(), TCSI::eTraceInfo, TCSI::eKindDefault,
        "SWC::CSewingController::notifyImmediatelyBeforeStart()");
    doDisableParameterQueue();
    if (mNeedleRangeLeftWhileRunning) {
        sendStitchSnapShot();
        mNeedleRangeLeftWhileRunning = false;
    }
    const bool editing = mStitchManager != nullptr && mStitchManager->isEditing();
    if (!mRestartAtCurrentPosition || (mCombinationMode && editing)) {
        if (mSewingWorker != nullptr)
            mSewingWorker->notifyImmediatelyBeforeStart(value);
    } else {
        processorStep();
    }
    setMyRestartAtCurrentPosition(false);
    if (mStitchManager != nullptr)
        mStitchManager->startSewing(value);
    doEnableParameterQueue();
}

void CSewingController::notifyImmediatelyBeforeStartFailed(std::int32_t) { notifyMachineStopped(); }

bool CSewingController::notifyMachineStarted()
{
    if (mProcessor != nullptr)
        mProcessor->setMachineRunning(true);
    if (mMsgBusClient != nullptr)
        mMsgBusClient->disableSnapshot();
    bool ignore = false;
    CInOperation* range = mOperations != nullptr ? mOperations->getAllowedNeedleBarRangeInput() : nullptr;
    if (latestBool(PARI::SEW_IGNORE_SCALING_RESTRICTION, ignore) && ignore && range != nullptr)
        return range->notifyMachineStarted();
    return false;
}

bool CSewingController::notifyMachineStopped()
{
    if (mProcessor != nullptr)
        mProcessor->setMachineRunning(false);
    if (mMainDrive != nullptr)
        mMainDrive->doReleaseStopPositionReached();
    if (mFunctionChainController != nullptr)
        mFunctionChainController->receiveMachineStopped();
    if (mMsgBusClient != nullptr)
        mMsgBusClient->enableSnapshot();
    if (mCombinationMode && mStitchManager != nullptr)
        mStitchManager->enterEditing();
    bool ignore = false;
    CInOperation* range = mOperations != nullptr ? mOperations->getAllowedNeedleBarRangeInput() : nullptr;
    if (latestBool(PARI::SEW_IGNORE_SCALING_RESTRICTION, ignore) && ignore && range != nullptr)
        return range->notifyMachineStopped();
    return false;
}

void CSewingController::notifyMaxDifferenceCoords(bool force)
{
    TCSI::CTimeTrace timer(getTimeTraceArea(), TCSI::eTraceInfo, TCSI::eKindDefault,
        "SWC::CSewingController::notifyMaxDifferenceCoords()");
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr || !processor->isProcessed())
        return;
    USPI::IUniversalSewingProcessor::TMaxDifferenceCoords extents {};
    const bool valid = processor->getMaxDifferenceCoords(extents);
    if (!mConfiguration->MyUseRealAbsXMaxStroke()) {
        // The stroke is at least the width the pattern really takes.
        const double width = std::fabs(extents[2] - extents[1]);
        if (extents[0] < width) {
            if (area().isEnabled(TCSI::eTraceInfo)) {
                std::string description;
                CSWCHelper::getCombinationInfo(description);
                std::ostringstream text;
                text << "Pattern mit kleinerem StichbreitenHub ( " << extents[0] << " )  als Breite ( " << width
                     << " )  " << description;
                traceLine(TCSI::eTraceInfo, text.str());
            }
            extents[0] = width;
        }
    }
    if (valid && mConfiguration->MySpeedCheckRequired() && mSewingWorker != nullptr)
        mSewingWorker->setMaxDifferenceCoords(extents, force);
}

void CSewingController::notifyMoveCoordinate(double value)
{
    if (isCombinationMode() && std::fabs(value) > 0.1)
        notifyMaxDifferenceCoords(true);
}

bool CSewingController::updateSidewayMotion(bool flag)
{
    bool motion = flag;
    if (mProcessor != nullptr && mProcessor->getSidewayMotionState() != 0) {
        motion = true;
    } else if (isCombinationRotated(0.01)) {
        motion = true;
    } else if (!isMainDriveRunning()) {
        const PARI::CVariant* has = valueOf(stateOutputParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION));
        if (has != nullptr && has->getDouble() != 0.0)
            motion = true;
    }
    if (const PARI::CVariant* balance = valueOf(processorParameter(PARI::SEW_BALANCE_X)))
        motion = motion || balance->getDouble() != 0.0;
    addChangedParameter(makeParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(motion)));
    return mSewingWorker != nullptr && mSewingWorker->setFullFabricFeedXRange(motion);
}

// ---------------------------------------------------------------------------
// Needle range and condition item

void CSewingController::notifyConditionItemStateChanged(bool state) { mConditionItemSender->notify(state); }

void CSewingController::notifyNeedleBarRange(double position)
{
    PARI::CParameterPtr holder;
    const std::vector<double> bounds = listOf(latestValue(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, holder));
    bool inside = false;
    bool matched = false;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (std::fabs(position - bounds[i]) <= 0.1 + 1e-9) {
            matched = true;
            break;
        }
        if (position < bounds[i])
            break;
        // Past an opening bound (even index) the position is inside.
        inside = i % 2 == 0;
    }
    notifyPositionInRange(matched || inside);
}

bool CSewingController::notifyPositionInRange(bool inside)
{
    if (isMainDriveRunning()) {
        mNeedleRangeLeftWhileRunning = !inside;
        return mNeedleRangeLeftWhileRunning;
    }
    notifyConditionItemStateChanged(inside);
    return inside;
}

void CSewingController::setRestrictedRangeX(PARI::CParameterPtr needleBarRange, bool force)
{
    if (CSWCHelper::getProcessor() == nullptr || !isValid(needleBarRange))
        return;
    const std::vector<double> bounds = listOf(valueOf(needleBarRange));
    if (bounds.empty()) {
        notifyConditionItemStateChanged(false);
        return;
    }
    setRestrictedRangeXValues(bounds.front(), bounds.back(), force);
}

void CSewingController::setRestrictedRangeXValues(double from, double to, bool force)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return;
    const auto span = static_cast<float>(to - from);
    const float minimum = -span / 2.0F;
    const float maximum = span / 2.0F;
    bool apply = force;
    const PARI::CParameterPtr current = processorParameter(PARI::SEW_RESTRICTED_RANGE_X);
    if (current && current->getMinValue() != nullptr && current->getMaxValue() != nullptr) {
        if (std::fabs(current->getMinValue()->getDouble() - minimum) > 0.001
            || std::fabs(current->getMaxValue()->getDouble() - maximum) > 0.001)
            apply = true;
    }
    if (!apply)
        return;
    const PARI::CParameterPtr range = makeParameter(PARI::SEW_RESTRICTED_RANGE_X, new PARI::CVariant(0.0F),
        new PARI::CVariant(minimum), new PARI::CVariant(maximum));
    processor->setControlLinkRange(range, nullptr, true, true, true);
    resetStitchSnapShot();
    setMaxDifferenceCoordsRecalculation(false);
}

bool CSewingController::updateRestrictedRangeX(bool full)
{
    bool ignore = false;
    const bool known = latestBool(PARI::SEW_IGNORE_SCALING_RESTRICTION, ignore);
    if ((known && !ignore) || CSWCHelper::isNonFamilyPresserFoot() || !full) {
        setRestrictedRangeX(PARI::getParameter(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE), false);
        return false;
    }
    double from = -4.5;
    double to = 4.5;
    CSWCHelper::getMachineRangeX(from, to);
    PARI::CParameterPtr holder;
    const std::vector<double> bounds = listOf(latestValue(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, holder));
    if (!bounds.empty()) {
        const double span = bounds.back() - bounds.front();
        PARI::CParameterPtr widthHolder;
        const PARI::CVariant* width = latestNumber(
            mCombinationMode ? PARI::SEW_COMBINATION_OVERALL_WIDTH : PARI::SEW_PATTERN_OVERALL_WIDTH, widthHolder);
        if (width != nullptr && span > width->getDouble() + 0.1) {
            from = bounds.front();
            to = bounds.back();
        }
    }
    setRestrictedRangeXValues(from, to, false);
    return true;
}

// ---------------------------------------------------------------------------
// Head-frame button and virtual functions by parameter

void CSewingController::setHeadFrameButtonMode(std::int32_t mode, bool& result)
{
    const PARI::CVariant* notAllowed = valueOf(stateOutputParameter(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED));
    const bool reverseNotAllowed = notAllowed != nullptr && notAllowed->getDouble() != 0.0;
    bool first = true;
    bool second = true;
    if (mode != 1) {
        first = activateVFBackSteppingPressedReleased(false);
        if (!reverseNotAllowed)
            second = activateVFReverseSewingStartStop(!reverseNotAllowed);
    } else if (reverseNotAllowed) {
        first = activateVFReverseSewingStartStop(false);
        second = activateVFBackSteppingPressedReleased(false);
    } else {
        traceLine(TCSI::eTraceInfo, "CSewingController::setHeadFrameButtonMode()  back stepping");
        first = activateVFReverseSewingStartStop(false);
        second = activateVFBackSteppingPressedReleased(true);
    }
    result = result && first && second;
}

bool CSewingController::setStateOfVirtualFunction(PARI::PARAM_ID id, bool on)
{
    switch (id) {
    case PARI::SEW_SEGMENT_CHANGE:
        return activateVFSegmentChange(on);
    case PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END:
        return activateVFPatternTemporaryBreakAtEnd(on);
    case PARI::SEW_TEMPORARY_REVERSE_Y:
    case PARI::SEW_BACK_STEPPING: {
        PARI::CParameterPtr holder;
        if (const PARI::CVariant* mode = latestNumber(PARI::SEW_HEAD_FRAME_BUTTON_MODE, holder)) {
            bool result = true;
            setHeadFrameButtonMode(mode->getInt(), result);
            return result;
        }
        if (const PARI::CVariant* model = latestNumber(PARI::ZEL_MODEL, holder)) {
            const std::int32_t value = model->getInt();
            return value == 2 || value == 3 ? activateVFBackSteppingPressedReleased(on)
                                            : activateVFReverseSewingStartStop(on);
        }
        return true;
    }
    case PARI::SEW_TEMPORARY_REVERSE_ITERATION:
        return activateVFReverseSteppingPressedReleased(on);
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------
// Test pins, axis ranges, VSR range

void CSewingController::setTestPin1(std::int32_t value)
{
    if (mTestPin1 != nullptr)
        mTestPin1->setValue(value);
}

void CSewingController::setTestPin2(std::int32_t value)
{
    if (mTestPin2 != nullptr)
        mTestPin2->setValue(value);
}

void CSewingController::onMessage(const ASLI::CMsgASLRange&)
{
    if (mVSRModeActive)
        publishAxisRanges();
}

void CSewingController::publishAxisRanges()
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return;
    if (isValid(processor->getControlLinkParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, -1, -1, -1)))
        processor->setControlLinkValue(makeParameter(PARI::SEW_PRESSER_FOOT_PRESSURE,
                                           new PARI::CVariant(mConfiguration->MyPresserFootPressureDefault())),
            nullptr, true, true, false, PARI::LAYER_DEFAULT);
    CSwcAxisRange y;
    if (mSewingWorker != nullptr) {
        CSwcAxisRange x;
        if (getAxisRange(ESwcAxisRole::NeedlePositionX, x)) {
            CSWCHelper::setMachineRangeX(x.mMinMm, x.mMaxMm);
            CSWCHelper::setMaxStepX(x.mMinMm, x.mMaxMm);
            CSWCHelper::setMinStepX(x.mOriginMm, x.mZeroMm);
            CSWCHelper::setResolutionOfAxis(x.mMinMm, x.mMaxMm, x.mMinSteps, x.mMaxSteps, PARI::SEW_X_AXIS_RESOLUTION);
        }
        CSwcAxisRange ffx;
        if (getAxisRange(ESwcAxisRole::FabricFeedX, ffx))
            CSWCHelper::setMachineRangeFfx(ffx.mMinMm, ffx.mMaxMm);
        if (getAxisRange(ESwcAxisRole::FabricFeedY, y)) {
            CSWCHelper::setMachineRangeY(y.mMinMm, y.mMaxMm);
            CSWCHelper::setMaxStepY(y.mMinMm, y.mMaxMm);
            CSWCHelper::setMinStepY(y.mOriginMm, y.mZeroMm);
            CSWCHelper::setResolutionOfAxis(y.mMinMm, y.mMaxMm, y.mMinSteps, y.mMaxSteps, PARI::SEW_Y_AXIS_RESOLUTION);
        }
    }
    const PARI::CParameterPtr measure = makeParameter(PARI::SEW_SCALE_MEASURE_Y, new PARI::CVariant(y.mMaxMm),
        new PARI::CVariant(y.mZeroMm), new PARI::CVariant(y.mMaxMm));
    processor->setControlLinkValue(measure, nullptr, true, true, false, PARI::LAYER_TEMP);
    processor->setControlLinkRange(measure, nullptr, true, true, false);
    addChangedParameter(measure);
}

} // namespace SWC
