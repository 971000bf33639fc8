/*
 * Turns knob messages into value changes. A message is posted as an event, the ready state adds up
 * the deltas, and once the settle timeout expires the total is scaled to an increment and given to
 * the topmost binding. Bindings come and go through the map's actions, which look the encoder up
 * by its code when they run. Bindings over a range keep a remainder, so what rounding cuts off
 * counts in the next turn. The set of live maps lets an action that outlasts its map do nothing.
 */
#include "ui/uicutil/cuimanualincrementencoder.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/uicutilevents.h"
#include "ui/uif/cuifvaluemodel.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <utility>

namespace UICUtil {

namespace {

    constexpr const char* kSource = "cuimanualincrementencoder";
    // Turning a knob by a full rotation without degrees changes the value
    // by 32 steps.
    constexpr float kStepsPerRotation = 32.0F;

    // For these parameters CActionIncrementParam ignores the declared limits and clamps to -1000
    // and 1000.
    bool isOrientationAngle(std::int32_t id) { return id == 334 || id == 338; }

    // Step 0: no rounding.
    float roundToStep(float v, float step)
    {
        if (step == 0.0F)
            return v;
        const float half = step / 2.0F;
        // Gives the nearest multiple, with ties going away from zero: at step 0.5, 1.3 becomes 1.5
        // and -1.25 becomes -1.5.
        return std::trunc((v >= 0.0F ? v + half : v - half) / step) * step;
    }

    float limitOf(const PARI::CVariant* value, float fallback)
    {
        return value != nullptr && value->isNumeric() ? value->getFloat() : fallback;
    }

} // namespace

using CEncoder = CUIManualIncrementEncoder;

// --- bindings

namespace {
    std::uint64_t nextSerial()
    {
        // The first serial is 1, which leaves 0 free to mean that an action has no binding up.
        static std::uint64_t last = 0;
        return ++last;
    }
} // namespace

CEncoder::CActionItem::CActionItem(UIF::IUIFActionCB* action, float perRotation)
    : mPerRotation(perRotation)
    , mSerial(nextSerial())
{
    UIF::assignReference(mAction, action);
}

CEncoder::CActionItem::~CActionItem() { UIF::dropReference(mAction); }

void CEncoder::CActionItem::execute(float increment)
{
    if (mAction == nullptr)
        return;
    // Keep the action while it runs: it may pop its own binding.
    UIF::IUIFActionCB* action = mAction;
    action->addRef();
    if (auto* target = dynamic_cast<IIncrementCB*>(action))
        target->onIncrement(increment);
    if (auto* uiAction = dynamic_cast<UICI::IUIAction*>(action))
        uiAction->doAction({});
    else
        action->execute(nullptr);
    // The action may have deleted this item by popping it, so only the local pointer may be used
    // from here on.
    action->release();
}

// The rate starts at 0, and applyTotal skips such a binding. Derived constructors therefore have
// to call computePerRotation, which they do through modelChanged.
CEncoder::CActionIncrementRange::CActionIncrementRange(float degrees, float step)
    : CActionItem(nullptr, 0.0F)
    , mDegrees(degrees)
    , mStep(step)
    , mGivenDegrees(degrees)
    , mGivenStep(step)
{
}

void CEncoder::CActionIncrementRange::computePerRotation(float minimum, float maximum)
{
    // Starts from the given values on each call, because mDegrees and mStep lose their sign below.
    // A minus on either one, or on both, reverses the knob once.
    mSign = mGivenDegrees < 0.0F || mGivenStep < 0.0F ? -1.0F : 1.0F;
    mDegrees = std::fabs(mGivenDegrees);
    mStep = std::fabs(mGivenStep);
    float perRotation = kStepsPerRotation;
    // Degrees win over the step: a range of 0 to 100 over 180 degrees gives 200 per rotation.
    // Without degrees a step of 0.5 gives 16, and with neither the rate is 32.
    if (mDegrees > 0.0F)
        perRotation = (maximum - minimum) * 360.0F / mDegrees;
    else if (mStep > 0.0F)
        perRotation = mStep * kStepsPerRotation;
    mPerRotation = mSign * perRotation;
}

CEncoder::CActionIncrementParam::CActionIncrementParam(UICI::CUIParamAdapter* adapter, float degrees, float step)
    : CActionIncrementRange(degrees, step)
{
    UIF::listenTo(mAdapter, adapter, this);
    // Sets the rate for the present range; without this call the knob would stay dead until the
    // first change report.
    modelChanged();
}

CEncoder::CActionIncrementParam::~CActionIncrementParam() { UIF::stopListening(mAdapter, this); }

void CEncoder::CActionIncrementParam::modelChanged()
{
    computePerRotation(
        mAdapter != nullptr ? mAdapter->getMin() : 0.0F, mAdapter != nullptr ? mAdapter->getMax() : 1.0F);
    // The value may have been changed elsewhere, so the next turn starts from the parameter and
    // not from mLastValue.
    mRereadValue = true;
}

void CEncoder::CActionIncrementParam::execute(float x)
{
    if (mAdapter == nullptr)
        return;
    const std::int32_t id = mAdapter->getParameterId();
    const PARI::CParameterPtr parameter = PARI::getParameter(id);
    const PARI::CVariant* value = parameter.isNull() ? nullptr : parameter->getValue(PARI::LAYER_TEMP, true);

    // With no change report since the last setValue, the value set then is the base. Otherwise the
    // parameter is read, a bool as 0 or 1, and a missing or other value as 0.
    float current = mLastValue;
    if (mRereadValue) {
        current = 0.0F;
        if (value != nullptr && value->isBool())
            current = value->getBool() ? 1.0F : 0.0F;
        else if (value != nullptr && (value->isInt() || value->isFloat()))
            current = value->getFloat();
    }

    // The declared type: a parameter not yet published is turned from 0.
    float next = 0.0F;
    switch (PARI::getParameterType(id)) {
    case PARI::BOOL:
        // Only the direction counts here; the size of the turn and the remainder play no part.
        next = x > 0.0F ? 1.0F : 0.0F;
        break;
    case PARI::LONG: {
        // Slow turns add up through the remainder: from 5 without a step, 0.6 gives 5.6, so 5
        // stays and 0.6 is kept; another 0.6 gives 6.2, so 6 is set and 0.2 kept.
        const float v = current + x + mRemainder;
        const float i = std::trunc(v);
        if (mStep == 0.0F) {
            next = i;
        } else {
            // Half a step is cut to a whole number as well: at step 5 it is 2, so 12 goes to 10
            // and 13 to 15.
            float half = std::trunc(mStep / 2.0F);
            if (i < 0.0F)
                half = -half;
            next = std::trunc((i + half) / mStep) * mStep;
        }
        mRemainder = v - next;
        // Nothing is set, but the remainder is already stored, so the movement is not lost.
        if (next == std::trunc(current))
            return;
        break;
    }
    case PARI::FLOAT: {
        // The remainder can be negative: at step 0.5, a 1.0 turned by 0.2 stays and keeps 0.2; the
        // next 0.2 makes 1.4, which rounds to 1.5 and leaves -0.1.
        const float v = current + x + mRemainder;
        next = roundToStep(v, mStep);
        mRemainder = v - next;
        if (next == current)
            return;
        break;
    }
    default:
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }

    float minimum = -1000.0F;
    float maximum = 1000.0F;
    // A limit that is missing or not numeric counts as 0 below and 1 above, as do both limits of a
    // parameter not yet published.
    if (!isOrientationAngle(id)) {
        minimum = parameter.isNull() ? 0.0F : limitOf(parameter->getMinValue(), 0.0F);
        maximum = parameter.isNull() ? 1.0F : limitOf(parameter->getMaxValue(), 1.0F);
    }
    if (next < minimum || next > maximum) {
        next = next < minimum ? minimum : maximum;
        // At a limit the rest is dropped, so that turning back starts from the limit itself.
        mRemainder = 0.0F;
    }
    // Both fields are set before setValue, because a change report arriving during it can ask for
    // a reread, and clearing the flag afterwards would undo that request.
    mLastValue = next;
    mRereadValue = false;
    // Keep the adapter: its change report may reach this item.
    UICI::CUIParamAdapter* adapter = mAdapter;
    adapter->addRef();
    adapter->setValue(next);
    adapter->release();
}

CEncoder::CActionIncrementValue::CActionIncrementValue(UIF::CUIFValueModel* model, float degrees, float step)
    : CActionIncrementRange(degrees, step)
{
    UIF::listenTo(mModel, model, this);
    modelChanged();
}

CEncoder::CActionIncrementValue::~CActionIncrementValue() { UIF::stopListening(mModel, this); }

void CEncoder::CActionIncrementValue::modelChanged()
{
    computePerRotation(mModel != nullptr ? mModel->getMin() : 0.0F, mModel != nullptr ? mModel->getMax() : 1.0F);
}

void CEncoder::CActionIncrementValue::execute(float x)
{
    if (mModel == nullptr)
        return;
    // The model is read on each turn, so no last value or reread flag is needed as for a
    // parameter.
    const float current = mModel->getValue();
    const float v = mRemainder + (current + x);
    const float next = roundToStep(v, mStep);
    mRemainder = v - next;
    if (next == current)
        return;
    // As with the adapter, the model is held across setValue. The remainder is settled before the
    // call, and afterwards only the local pointer is used.
    UIF::CUIFValueModel* model = mModel;
    model->addRef();
    if (next > model->getMax()) {
        mRemainder = 0.0F;
        model->setValue(model->getMax());
    } else if (next < model->getMin()) {
        mRemainder = 0.0F;
        model->setValue(model->getMin());
    } else {
        model->setValue(next);
    }
    model->release();
}

// --- the map and its actions

using CMap = CEncoder::CMIEMapAction;

namespace {
    // The maps alive: a screen's knob actions run at its teardown, which can
    // come after the main application has terminated its map.
    std::set<const CMap*>& liveMaps()
    {
        static std::set<const CMap*> maps;
        return maps;
    }
    std::mutex gLiveMapsLock;
}

CMap::CMIEMapAction()
{
    const std::lock_guard<std::mutex> lock(gLiveMapsLock);
    liveMaps().insert(this);
}

CMap::~CMIEMapAction()
{
    const std::lock_guard<std::mutex> lock(gLiveMapsLock);
    liveMaps().erase(this);
}

bool CMap::isAlive(const CMIEMapAction* map)
{
    const std::lock_guard<std::mutex> lock(gLiveMapsLock);
    // Compares the address only and never reads through it, so a pointer to a deleted map may be
    // passed.
    return liveMaps().count(map) != 0;
}

CMap::CAction::CAction(std::int16_t code, CMIEMapAction* map)
    : mCode(code)
    , mMap(map)
{
    if (map == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
}

void CMap::CAction::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    // The check has to come before findEncoder, the first call that reads the map.
    if (mMap == nullptr || !isAlive(mMap))
        return;
    // The lookup happens on each run, so an action can be made before its encoder is added.
    // Without an encoder of that code the run does nothing.
    if (CUIManualIncrementEncoder* encoder = mMap->findEncoder(mCode))
        apply(*encoder);
}

void CMap::CActionPopAction::apply(CUIManualIncrementEncoder& encoder) { encoder.pop(); }

void CMap::CAction::pushItem(CUIManualIncrementEncoder& encoder, std::unique_ptr<CActionItem> item)
{
    // The serial has to be read before the move, which leaves item empty.
    mPushed = item->getSerial();
    encoder.push(std::move(item));
}

CMap::CActionPopPushAction::CActionPopPushAction(std::int16_t code, CMIEMapAction* map, CAction* push)
    : CAction(code, map)
{
    UIF::assignReference(mPush, push);
}

CMap::CActionPopPushAction::~CActionPopPushAction() { UIF::dropReference(mPush); }

void CMap::CActionPopPushAction::apply(CUIManualIncrementEncoder& encoder)
{
    // The push action has not run yet, or its binding was taken out by an earlier run.
    if (mPush == nullptr || mPush->getPushed() == 0)
        return;
    // Removal goes by serial, not by position: if this binding is 1 and another screen pushed 2
    // above it, 2 stays and goes on serving. If the binding has already been popped, nothing is
    // removed.
    encoder.remove(mPush->getPushed());
    mPush->forgetPushed();
}

CMap::CActionPushAction::CActionPushAction(
    std::int16_t code, CMIEMapAction* map, UIF::IUIFActionCB* action, float perRotation)
    : CAction(code, map)
    , mPerRotation(perRotation)
{
    // Held as long as this action lives, because each run makes a new binding from it.
    UIF::assignReference(mAction, action);
}

CMap::CActionPushAction::~CActionPushAction() { UIF::dropReference(mAction); }

void CMap::CActionPushAction::apply(CUIManualIncrementEncoder& encoder)
{
    pushItem(encoder, std::make_unique<CActionItem>(mAction, mPerRotation));
}

void CMap::CActionPushNULLAction::apply(CUIManualIncrementEncoder& encoder)
{
    // The empty binding covers those below it: its rate of 0 makes applyTotal skip the turn, so
    // the knob rests until this one is popped.
    pushItem(encoder, std::make_unique<CActionItem>(nullptr, 0.0F));
}

CMap::CActionPushParamAction::CActionPushParamAction(
    std::int16_t code, CMIEMapAction* map, UICI::CUIParamAdapter* adapter, float degrees, float step)
    : CAction(code, map)
    , mDegrees(degrees)
    , mStep(step)
{
    if (adapter == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    UIF::assignReference(mAdapter, adapter);
}

CMap::CActionPushParamAction::~CActionPushParamAction() { UIF::dropReference(mAdapter); }

void CMap::CActionPushParamAction::apply(CUIManualIncrementEncoder& encoder)
{
    // Without an adapter nothing is pushed and no serial is remembered, so the matching
    // popPushAction leaves the stack alone.
    if (mAdapter != nullptr)
        pushItem(encoder, std::make_unique<CActionIncrementParam>(mAdapter, mDegrees, mStep));
}

CMap::CActionPushValueAction::CActionPushValueAction(
    std::int16_t code, CMIEMapAction* map, UIF::CUIFValueModel* model, float degrees, float step)
    : CAction(code, map)
    , mDegrees(degrees)
    , mStep(step)
{
    if (model == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    UIF::assignReference(mModel, model);
}

CMap::CActionPushValueAction::~CActionPushValueAction() { UIF::dropReference(mModel); }

void CMap::CActionPushValueAction::apply(CUIManualIncrementEncoder& encoder)
{
    if (mModel != nullptr)
        pushItem(encoder, std::make_unique<CActionIncrementValue>(mModel, mDegrees, mStep));
}

UICI::IUIAction* CMap::popAction(std::int16_t code) { return new CActionPopAction(code, this); }

UICI::IUIAction* CMap::popPushAction(std::int16_t code, UICI::IUIAction* push)
{
    // Another map's action, or none: the newest goes, as with popAction.
    auto* own = dynamic_cast<CAction*>(push);
    if (own == nullptr)
        return popAction(code);
    return new CActionPopPushAction(code, this, own);
}

UICI::IUIAction* CMap::pushAction(std::int16_t code, UIF::IUIFActionCB* action, float perRotation)
{
    return new CActionPushAction(code, this, action, perRotation);
}

UICI::IUIAction* CMap::pushNullAction(std::int16_t code) { return new CActionPushNULLAction(code, this); }

UICI::IUIAction* CMap::pushParamAction(std::int16_t code, UICI::CUIParamAdapter* adapter, float degrees, float step)
{
    return new CActionPushParamAction(code, this, adapter, degrees, step);
}

UICI::IUIAction* CMap::pushValueAction(std::int16_t code, UIF::CUIFValueModel* model, float degrees, float step)
{
    return new CActionPushValueAction(code, this, model, degrees, step);
}

void CMap::addEncoder(CUIManualIncrementEncoder* encoder)
{
    // The map stores plain pointers and owns no encoder. An encoder must be taken out with
    // removeEncoder before it is destroyed, since findEncoder reads through the entries.
    if (encoder != nullptr && std::find(mEncoders.begin(), mEncoders.end(), encoder) == mEncoders.end())
        mEncoders.push_back(encoder);
}

void CMap::removeEncoder(CUIManualIncrementEncoder* encoder) { std::erase(mEncoders, encoder); }

CUIManualIncrementEncoder* CMap::findEncoder(std::int16_t code) const
{
    for (CUIManualIncrementEncoder* encoder : mEncoders)
        if (encoder->getEncoderCode() == static_cast<std::uint16_t>(code))
            return encoder;
    return nullptr;
}

void CMap::terminate()
{
    IUIThing::terminate();
    // Must come last, and needs a map created with new. The destructor takes the map out of the
    // live set, which turns the remaining actions into no-ops.
    delete this;
}

// --- the knob service

CEncoder::CUIManualIncrementEncoder(std::uint16_t encoderCode, OMThread* thread)
    : UICI::IUIReactive(thread)
    , mEncoderCode(encoderCode)
{
}

CEncoder::~CUIManualIncrementEncoder()
{
    // A timeout still running must not come due for a service that is gone.
    if (mSettle)
        cancelTimeout(mSettle);
}

// The item must not be null, as applyTotal dereferences the top of the stack.
void CEncoder::push(std::unique_ptr<CActionItem> item) { mBindings.push_back(std::move(item)); }

void CEncoder::pop()
{
    if (!mBindings.empty())
        mBindings.pop_back();
}

void CEncoder::remove(std::uint64_t serial)
{
    const auto found = std::find_if(mBindings.begin(), mBindings.end(),
        [serial](const std::unique_ptr<CActionItem>& item) { return item->getSerial() == serial; });
    if (found != mBindings.end())
        mBindings.erase(found);
}

void CEncoder::onMessage(const MIEI::CMsgMIEEncoderValueChanged& message)
{
    // These turns are dropped, not delayed. The waiting count belongs to the event class, not to
    // this one encoder.
    if (mBindings.empty() || evUICUtilMIEValueChanged::getWaitingCount() >= kEventsInFlightLimit)
        return;
    // Kept here and not in the event, so applyTotal scales the whole total by the figure of the
    // latest message.
    mTicksPerRotation = static_cast<float>(message.mTicksPerRotation);
    post(new evUICUtilMIEValueChanged(message.mDelta));
}

void CEncoder::doInitialize(UICI::CUIConfirmationTokenPtr token)
{
    subscribe(mEncoderCode);
    token.reset();
}

void CEncoder::doDeinitialize(UICI::CUIConfirmationTokenPtr token)
{
    unsubscribe(mEncoderCode);
    // The ready state is left: so is valueChanged.
    if (mState == EState::eValueChanged)
        exitValueChanged();
    // Clears the total without applying it: a turn still settling at shutdown is discarded.
    enterIdle();
    token.reset();
}

bool CEncoder::handleReadyEvent(OMEvent& event)
{
    // Turns are collected once the service is started; before, they go.
    if (event.getId() == evUICUtilMIEValueChanged::kId && isStarted()) {
        // Each turn cancels the running timeout and starts a new one, so the total waits until the
        // knob rests. Deltas of 3, 2 and -1 are applied once, as 4.
        mTotal += static_cast<evUICUtilMIEValueChanged&>(event).mDelta;
        if (mState == EState::eValueChanged)
            exitValueChanged();
        enterValueChanged();
        return true;
    }
    // Comparing the handle leaves any timeout other than the current one to the base class.
    if (event.getId() == OMTimeoutEventId && mState == EState::eValueChanged
        && static_cast<OMTimeout&>(event).getHandle() == mSettle) {
        // This timeout has already fired, so the handle is cleared first and exitValueChanged
        // finds nothing to cancel.
        mSettle = {};
        exitValueChanged();
        // Has to run before enterIdle, which sets the total to 0.
        applyTotal();
        enterIdle();
        return true;
    }
    return UICI::IUIReactive::handleReadyEvent(event);
}

void CEncoder::enterIdle()
{
    mState = EState::eIdle;
    mTotal = 0;
}

void CEncoder::enterValueChanged()
{
    mState = EState::eValueChanged;
    mSettle = scheduleTimeout(kSettleMs);
}

void CEncoder::exitValueChanged()
{
    if (mSettle)
        cancelTimeout(mSettle);
}

void CEncoder::applyTotal()
{
    // The last binding may have been popped while the knob was settling.
    if (mBindings.empty())
        return;
    // The whole total goes to the binding on top now, even if another one was there when the turn
    // began.
    CActionItem& top = *mBindings.back();
    // With 24 ticks per rotation and a rate of 32, a total of 3 gives an increment of 4. The first
    // condition also guards the division against zero ticks.
    if (mTicksPerRotation > 0.0F && top.getPerRotation() != 0.0F)
        top.execute(static_cast<float>(mTotal) * top.getPerRotation() / mTicksPerRotation);
}

} // namespace UICUtil
