/*
 * Builds the encoder windows from a stored record, ties them to the position point and carries
 * step events to them. readConfiguration loads the record, with create supplying the window
 * objects; initialize then finds the I/O points, drops windows that do not fit, builds one step
 * object per encoder step and starts the helpers. From then on onPosition posts events to the
 * steps, and onSync gives the active windows their first position. The manager owns the windows
 * through raw pointers, so each removal from the map needs its own delete.
 */
#include "drive/ums/cwindowencodermanager.h"

#include "drive/ums/cactualposition.h"
#include "drive/ums/cencoder2window.h"
#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cpropagateposparam.h"
#include "drive/ums/csyncobserver.h"
#include "drive/ums/ctrigger2encoder.h"
#include "drive/ums/cwindow2encoder.h"
#include "drive/ums/cwindow2encoderwithoffset.h"
#include "drive/ums/cwindow2msg.h"
#include "drive/ums/cwindowdata.h"
#include "drive/ums/umsexceptions.h"
#include "drive/ums/umstrace.h"
#include "frame/exmi/exceptions.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/ccvi/cconditionitems.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexmap.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <atomic>

namespace UMS {

namespace {

    std::atomic<CWindowEncoderManager*> gInstance { nullptr };

    // A point that is not configured gives null, not an error: initialize goes on without it and
    // fails the token at the end.
    template <class T> T* lookUp(IOPI::IIOPointMGR* points, const char* name, T* (*as)(IOPI::IIOPoint*))
    {
        if (points == nullptr || !points->hasIOPoint(name))
            return nullptr;
        return as(points->getIOPoint(name));
    }

} // namespace

CWindowEncoderManager::CWindowEncoderManager(const void* owner, OMThread* thread)
    : mOwner(owner)
    , mThread(thread)
{
    CWindowEncoderManager* expected = nullptr;
    // The slot is taken only while it is empty, so a second instance trips the assertion but does
    // not displace the first. The destructor likewise clears the slot only if it holds this
    // object.
    const bool first = gInstance.compare_exchange_strong(expected, this);
    ZEL_ASSERT(first);
}

CWindowEncoderManager::~CWindowEncoderManager()
{
    // The position point lets go of this object and its observer first, so it cannot call into
    // parts that are being deleted.
    if (mPosition != nullptr) {
        mPosition->setPositionCB(nullptr);
        mPosition->reportSyncLost(nullptr);
    }
    // Taken down against the order of building: the helpers first, then the windows, and last the
    // steps through which the windows are reached.
    mWindow2Msg.reset();
    mPropagatePosParam.reset();
    mSyncObserver.reset();
    mSyncLostObserver.reset();
    mActualPosition.reset();
    mWindowData.reset();
    for (auto& window : mWindows)
        delete window.second;
    mWindows.clear();
    mSteps.clear();
    CWindowEncoderManager* expected = this;
    gInstance.compare_exchange_strong(expected, nullptr);
}

CWindowEncoderManager* CWindowEncoderManager::getInstance(const void* owner)
{
    CWindowEncoderManager* instance = gInstance.load();
    // A caller with another owner gets null even though an instance exists.
    return instance != nullptr && instance->mOwner == owner ? instance : nullptr;
}

bool CWindowEncoderManager::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(*this);
    // Made whether or not the record was loaded, so geometry queries have an object to ask.
    mWindowData = std::make_unique<CWindowData>(this);
    return loaded;
}

void CWindowEncoderManager::initialize(SYMI::CConfirmationTokenPtr token)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    mDirection = lookUp(points, "diUmsAbDirection", &IOPI::asDigitalInput);
    mPosition = lookUp(points, "IO_MachinePosition", &IOPI::asMachinePosition);
    mMeasuredSpeed = lookUp(points, "diSpeed2", &IOPI::asDigitalInput);
    if (mPosition != nullptr) {
        mPosition->startup();
        mPosition->enable();
        mPosition->setPositionCB(this);
    }
    for (IOPI::IDigitalInput* input : { mDirection, mMeasuredSpeed })
        if (input != nullptr) {
            input->startup();
            input->enable();
        }
    // The record is data: a window off the encoder is a format error that
    // fails the boot step, never a fault of the program.
    bool placed = true;
    if (mEncoderSize == 0) {
        getTraceArea().traceText(TCSI::eTraceError, "EncoderSize 0: no window can be placed");
        placed = false;
    }
    // Steps run from 0 to EncoderSize - 1, so on 360 steps an edge at 360 is already off. With
    // size 0 no window passes. The iterator advances either here or through erase, never both.
    for (auto it = mWindows.begin(); it != mWindows.end();) {
        CManager2Encoder* window = it->second;
        if (window != nullptr && window->getCurrentStart() < mEncoderSize && window->getCurrentStop() < mEncoderSize) {
            ++it;
            continue;
        }
        // A window of an unknown class was traced when it was read.
        if (window != nullptr) {
            getTraceArea().traceText(TCSI::eTraceError,
                "Window " + it->first + " (" + std::to_string(window->getCurrentStart()) + ", "
                    + std::to_string(window->getCurrentStop()) + ") lies beyond EncoderSize "
                    + std::to_string(mEncoderSize));
            placed = false;
        }
        delete window;
        it = mWindows.erase(it);
    }
    mProbe = lookUp(points, kProbeOutput, &IOPI::asDigitalOutput);
    for (auto& [name, window] : mWindows) {
        if (name == kProbeWindow)
            window->setProbe(mProbe);
    }
    ZEL_ASSERT(mSteps.empty());
    // The index in mSteps is the encoder step itself; onPosition and getEncoder2Window rely on
    // that.
    for (std::uint32_t step = 0; step < mEncoderSize; ++step)
        mSteps.push_back(std::make_unique<CEncoder2Window>(step, *this, mThread));
    // The probe window's name is fixed, so it is never empty: a record
    // without that window counts as naming none, and every step drives it.
    if (mProbe != nullptr && mWindows.find(kProbeWindow) == mWindows.end())
        for (auto& step : mSteps)
            step->setProbe(mProbe);
    mSyncObserver = std::make_unique<CSyncObserver>(*this, mThread);
    if (mPosition != nullptr) {
        mSyncLostObserver = std::make_unique<CSyncLostObserver>(*this, mThread);
        // The sync edge: the emulated encoder reports it at once.
        mPosition->reportPosition(mSyncObserver.get());
    }
    // Only now do the steps exist that a window may ask for through getEncoder2Window.
    for (auto& [name, window] : mWindows)
        window->initWindow(this, name);
    // The failure is reported after the wiring, so the windows that fit still work. An empty token
    // is allowed and reports nothing.
    if ((!placed || mDirection == nullptr || mPosition == nullptr || mMeasuredSpeed == nullptr) && token)
        token->fail();
    mWindow2Msg = std::make_unique<CWindow2Msg>(this);
    mPropagatePosParam = std::make_unique<CPropagatePosParam>(*this);
    mActualPosition = std::make_unique<CActualPosition>(mPosition, mEncoderSize);
}

void CWindowEncoderManager::onPosition(std::int32_t position, bool forward)
{
    // Also drops every position when the encoder size was 0, because mSteps is empty then.
    if (position < 0 || static_cast<std::uint32_t>(position) >= mSteps.size())
        return;
    // The time is taken before the event is queued, so a wait in the queue does not falsify it.
    std::uint64_t stamp = 0;
    OSSI::readHighResCounter(stamp);
    mSteps[static_cast<std::size_t>(position)]->post(forward, stamp);
}

std::int32_t CWindowEncoderManager::getDirection()
{
    std::int32_t speed = 0;
    // The measured speed says whether the shaft turns, the direction input
    // which way.
    if (mMeasuredSpeed == nullptr || !mMeasuredSpeed->getValue(speed) || speed == 0)
        return 0;
    // Only the input decides the sign: speed -600 with the input at 1 still gives +1, and 600 with
    // the input at 0 gives -1.
    return isDirectionForward() ? 1 : -1;
}

bool CWindowEncoderManager::isDirectionForward()
{
    // Preset to 1, so a missing direction input counts as forward.
    std::int32_t forward = 1;
    if (mDirection != nullptr)
        mDirection->getValue(forward);
    return forward != 0;
}

bool CWindowEncoderManager::readEncoderPosition(std::int32_t& step)
{
    // False when there is no position point, with step left as it was.
    return mPosition != nullptr && mPosition->getPosition(step);
}

CManager2Encoder* CWindowEncoderManager::findWindow(const std::string& name)
{
    CManager2Encoder* window = lookUpWindow(name);
    // lookUpWindow has already traced the name, so an unknown one leaves both a trace and an
    // assertion here.
    ZEL_ASSERT(window != nullptr);
    return window;
}

CManager2Encoder* CWindowEncoderManager::lookUpWindow(const std::string& name)
{
    const auto found = mWindows.find(name);
    if (found != mWindows.end())
        return found->second;
    getTraceArea().traceText(TCSI::eTraceError, "Unknown Window: " + name);
    return nullptr;
}

CEncoder2Window* CWindowEncoderManager::getEncoder2Window(std::uint32_t step)
{
    ZEL_ASSERT(step < mEncoderSize && step < mSteps.size());
    // The bound is tested again after the assertion, so a bad step yields null and not an access
    // past the end.
    return step < mSteps.size() ? mSteps[step].get() : nullptr;
}

void CWindowEncoderManager::enableCompare(std::uint32_t step)
{
    if (mPosition != nullptr)
        mPosition->enablePosition(static_cast<std::int32_t>(step));
}

void CWindowEncoderManager::disableCompare(std::uint32_t step)
{
    if (mPosition != nullptr)
        mPosition->disablePosition(static_cast<std::int32_t>(step));
}

void CWindowEncoderManager::onSync(std::uint32_t step, bool forward)
{
    // The windows find where the shaft is before any step counts; from now
    // on a loss of the mark is watched at the position point as well.
    for (auto& [name, window] : mWindows)
        if (window->isActive())
            window->onEncoderPosition(step, forward, 0);
    // Watched only from the first sync on; before it a loss has no meaning. The observer exists
    // only if the position point does.
    if (mPosition != nullptr && mSyncLostObserver != nullptr)
        mPosition->reportSyncLost(mSyncLostObserver.get());
    mSynchronised = true;
}

void CWindowEncoderManager::onSyncLost()
{
    auto* exception = new EXMI::CZEL_MainDriveBlocked("Sync Error");
    ZEL_ASSERT(exception != nullptr);
    // The drive is blocked first; after that the synchronised item goes out as not fulfilled.
    raiseMainDriveBlocked(exception);
    send(CCVI::kMainShaftPositionSynchronized, false, false);
    getTraceArea().traceText(TCSI::eTraceError, "Main Motor Blocked: Sync Error");
}

// Called for each window of the record. The callback for minimum times is handed over here, so
// setMinTimeCB has to run before the record is read; a trigger is returned without it.
SERI::IComplexType* CWindowEncoderManager::create(const char* className)
{
    // A std::string must not be built from null, so a missing name becomes an empty one and ends
    // as an unknown class.
    const std::string name = className != nullptr ? className : "";
    CManager2Encoder* window = nullptr;
    if (name == CWindow2Encoder::kClassName)
        window = new CWindow2Encoder();
    else if (name == CWindow2EncoderWithOffset::kClassName)
        window = new CWindow2EncoderWithOffset();
    else if (name == CTrigger2Encoder::kClassName)
        return new CTrigger2Encoder();
    if (window == nullptr) {
        // From the stored record: a format error, not a program fault.
        getTraceArea().traceText(TCSI::eTraceError, "Unknown Window Class: " + name);
        return nullptr;
    }
    window->setMinTimeCB(mMinTimeCB);
    return window;
}

void CWindowEncoderManager::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> size("EncoderSize", &mEncoderSize, false);
    sink.addSimpleAttribute(size);
    SERI::CSimpleAttribute<std::uint32_t> reaction("ReactionTimeUs", &mReactionTimeUs, false);
    sink.addSimpleAttribute(reaction);
    // The manager passes itself as the factory, which is how the class names in the record reach
    // create.
    SERI::CComplexMap<std::map<std::string, CManager2Encoder*>> windows("Windows", this, &mWindows);
    sink.addCollection(windows);
}

} // namespace UMS
