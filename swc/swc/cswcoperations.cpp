/*
 * Builds the input and output operations from the generated table and routes parameter traffic to
 * them. Incoming parameters go through two observer registries: change requests, which also take
 * direct deliveries, and changed notices. The processor's notices take another path, through a map
 * from key to output operation with the plain output operation as fallback. The two operation
 * vectors own the objects, while the registries and the map refer to them by raw pointer, so the
 * operations have to exist before anything is bound. The observe and release methods change the
 * input bindings at run time.
 */
#include "swc/swc/cswcoperations.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/iparameterset.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cinopgeometry.h"
#include "swc/swc/cinoplengthcontrol.h"
#include "swc/swc/cinopmachinestate.h"
#include "swc/swc/cinopreverse.h"
#include "swc/swc/cinopsecuring.h"
#include "swc/swc/coutopgeometry.h"
#include "swc/swc/coutoplengthcontrol.h"
#include "swc/swc/coutopmachinesetting.h"
#include "swc/swc/coutopreverse.h"
#include "swc/swc/coutopstitchshape.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcoperationmakers_gen.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <string>

namespace SWC {

using generated::ESwcOperation;

namespace {

    std::size_t indexOf(ESwcOperation which) { return static_cast<std::size_t>(which); }

    // The operations of the virtual-function adapters.
    ESwcOperation adapterOperation(ESwcAdapterOperation which)
    {
        // There is no default case, so a compiler with switch warnings can point out a new adapter
        // value. Until such a value has its own case, it leaves the switch and gets the back kick
        // operation from the return at the end.
        switch (which) {
        case ESwcAdapterOperation::TemporaryReverseSewingStart:
            return ESwcOperation::InOpTemporaryReverseSewingStart;
        case ESwcAdapterOperation::TemporaryReverseSewingStop:
            return ESwcOperation::InOpTemporaryReverseSewingStop;
        case ESwcAdapterOperation::BackSteppingPressed:
            return ESwcOperation::InOpBackSteppingPressed;
        case ESwcAdapterOperation::BackSteppingReleased:
            return ESwcOperation::InOpBackSteppingReleased;
        case ESwcAdapterOperation::SegmentChange:
            return ESwcOperation::InOpSegmentChange;
        case ESwcAdapterOperation::PatternTemporaryBreakAtEnd:
            return ESwcOperation::InOpPatternTemporaryBreakAtEnd;
        case ESwcAdapterOperation::FunctionChainSecuring:
            return ESwcOperation::InOpFunctionChainSecuring;
        case ESwcAdapterOperation::FunctionChainPatternTemporaryBreakAtEnd:
            return ESwcOperation::InOpFunctionChainPatternTemporaryBreakAtEnd;
        case ESwcAdapterOperation::ActionTemporaryImmediatelyInsertSecuringStitches:
            return ESwcOperation::InOpActionTemporaryImmediatelyInsertSecuringStitches;
        case ESwcAdapterOperation::FunctionChainFootControllerBackKick:
            break;
        }
        return ESwcOperation::InOpFunctionChainFootControllerBackKick;
    }

    bool checkRows(const generated::CSwcBindingRow* rows, std::size_t count)
    {
        bool good = true;
        for (std::size_t i = 0; i < count; ++i) {
            // A row carries both name and id; looking the name up again shows an id that has moved
            // in the parameter definitions.
            if (PARI::getParameterId(rows[i].name) == rows[i].id)
                continue;
            traceText(TCSI::eTraceError,
                std::string("CSwcOperations::checkTable()  ") + rows[i].name + " is not parameter "
                    + std::to_string(rows[i].id));
            good = false;
        }
        return good;
    }

} // namespace

bool CSwcOperations::checkTable()
{
    // The three results are gathered before they are combined. Joined directly with &&, a mismatch
    // in the requests would keep the notices and outputs from being checked and traced.
    const bool requests = checkRows(generated::kRequestBindings, std::size(generated::kRequestBindings));
    const bool notices = checkRows(generated::kNoticeBindings, std::size(generated::kNoticeBindings));
    const bool outputs = checkRows(generated::kOutputBindings, std::size(generated::kOutputBindings));
    return requests && notices && outputs;
}

CSwcOperations::CSwcOperations(ISewingController& controller)
    : mController(controller)
    , mChangeRequests(std::make_unique<PARI::CParameterObserverRegistry>())
    , mChangedNotices(std::make_unique<PARI::CParameterObserverRegistry>())
{
#ifndef NDEBUG
    // With NDEBUG defined the table is taken unchecked, which spares a name lookup per row.
    if (!checkTable())
        TCSI::assertFailed("swc/cswcoperations", __LINE__);
#endif
    // The enumeration lists the input operations first and the outputs after them, so an output's
    // place in its vector is its enumeration value minus kInOperationCount. A null result is
    // stored too, before it is reported, so that the operations after it keep their places.
    for (std::int32_t i = 0; i < generated::kOperationCount; ++i) {
        const auto which = static_cast<ESwcOperation>(i);
        if (i < generated::kInOperationCount) {
            mInOperations.emplace_back(generated::makeInOperation(which, controller));
            if (mInOperations.back() == nullptr)
                TCSI::assertFailed("swc/cswcoperations", __LINE__);
        } else {
            mOutOperations.emplace_back(generated::makeOutOperation(which, controller));
            if (mOutOperations.back() == nullptr)
                TCSI::assertFailed("swc/cswcoperations", __LINE__);
        }
    }
    // Binding order is notification order for an id with several observers, so the row order
    // matters. SEW_THREAD_TENSION, for instance, reaches its own operation first and the plain one
    // after it.
    for (const generated::CSwcBindingRow& row : generated::kRequestBindings)
        mChangeRequests->addObserver(row.id, getInOperation(row.operation));
    for (const generated::CSwcBindingRow& row : generated::kNoticeBindings)
        mChangedNotices->addObserver(row.id, getInOperation(row.operation));
    // A key may occur once here, unlike in the request rows, because the map holds one operation
    // per key.
    for (const generated::CSwcBindingRow& row : generated::kOutputBindings)
        addOutOperation(row.id, getOutOperation(row.operation));
}

CSwcOperations::~CSwcOperations()
{
    // Resetting the pointers one by one leaves the vectors at their size, so a lookup made while
    // operations are being destroyed finds null for those already gone. The map goes right after
    // the outputs whose addresses it holds, and the registries go last.
    for (auto& operation : mOutOperations)
        operation.reset();
    mOutputs.clear();
    for (auto& operation : mInOperations)
        operation.reset();
    mChangeRequests.reset();
    mChangedNotices.reset();
}

CInOperation* CSwcOperations::getInOperation(ESwcOperation which) const
{
    const std::size_t index = indexOf(which);
    // Output values start at the size of this vector, so the range check alone tells the two kinds
    // apart.
    return index < mInOperations.size() ? mInOperations[index].get() : nullptr;
}

COutOperation* CSwcOperations::getOutOperation(ESwcOperation which) const
{
    const std::size_t index = indexOf(which);
    const std::size_t first = static_cast<std::size_t>(generated::kInOperationCount);
    // The lower bound is tested first because the indexes are unsigned: index - first is then
    // computed just where it cannot wrap around.
    return index >= first && index - first < mOutOperations.size() ? mOutOperations[index - first].get() : nullptr;
}

CInOperation* CSwcOperations::plainInput() const { return getInOperation(ESwcOperation::InOperation); }

CInOperation* CSwcOperations::getInOperation(ESwcAdapterOperation which)
{
    return getInOperation(adapterOperation(which));
}

CInOperation* CSwcOperations::getAllowedNeedleBarRangeInput()
{
    return getInOperation(ESwcOperation::InOpAllowedNeedleBarRange);
}

bool CSwcOperations::addOutOperation(PARI::PARAM_ID key, COutOperation* operation)
{
    if (operation == nullptr) {
        TCSI::assertFailed("swc/cswcoperations", __LINE__);
        return false;
    }
    // emplace does not overwrite: with the key already taken it leaves the map as it was and
    // reports false in second.
    if (!mOutputs.emplace(key, operation).second) {
        traceText(
            TCSI::eTraceError, std::string("CSwcOperations::addOutOperation( ") + PARI::getParameterName(key) + " )");
        TCSI::assertFailed("swc/cswcoperations", __LINE__);
        return false;
    }
    return true;
}

COutOperation* CSwcOperations::getOutOperationOf(PARI::PARAM_ID key) const
{
    // operator[] would insert a null entry for an unbound key, and the next lookup would then find
    // that entry instead of falling back to the plain operation.
    const auto found = mOutputs.find(key);
    return found != mOutputs.end() ? found->second : getOutOperation(ESwcOperation::OutOperation);
}

bool CSwcOperations::readConfiguration()
{
    // The returned configuration is not examined, so true says no more than that the call was
    // made.
    mController.getItsCSwcConfiguration();
    return true;
}

bool CSwcOperations::observeParameters(PARI::IParameterSet& set)
{
    CInOperation* plain = plainInput();
    if (plain == nullptr)
        return false;
    bool result = true;
    // The registry call stands left of && so that it is still made for the remaining members after
    // one has failed. The result is then false although the others were added. An empty set gives
    // true.
    for (const auto& member : set.getMembers())
        result = mChangeRequests->addObserver(static_cast<std::int32_t>(member.first), plain) && result;
    return result;
}

bool CSwcOperations::stopObservingParameters(PARI::IParameterSet& set)
{
    CInOperation* plain = plainInput();
    if (plain == nullptr)
        return false;
    bool result = true;
    // Removal goes by id and observer, and the registry keeps one entry per pair, not a count. A
    // set that holds SEW_THREAD_TENSION therefore also takes out the plain operation the request
    // table bound there.
    for (const auto& member : set.getMembers())
        result = mChangeRequests->removeObserver(static_cast<std::int32_t>(member.first), plain) && result;
    return result;
}

bool CSwcOperations::observeFunctionChainSecuring()
{
    // A new observer goes to the end of the id's list. After a release and a new observe call,
    // this operation is notified behind whatever else is bound to the id.
    return mChangeRequests->addObserver(
        PARI::SEW_INSERT_SECURING_STITCHES, getInOperation(ESwcOperation::InOpFunctionChainSecuring));
}

bool CSwcOperations::releaseFunctionChainSecuring()
{
    return mChangeRequests->removeObserver(
        PARI::SEW_INSERT_SECURING_STITCHES, getInOperation(ESwcOperation::InOpFunctionChainSecuring));
}

bool CSwcOperations::observeInsertSecuringStitchesInSingleMode()
{
    return mChangeRequests->addObserver(
        PARI::SEW_INSERT_SECURING_STITCHES, getInOperation(ESwcOperation::InOpInsertSecuringStitchesInSingleMode));
}

bool CSwcOperations::releaseInsertSecuringStitchesInSingleMode()
{
    const bool registered = mChangeRequests->removeObserver(
        PARI::SEW_INSERT_SECURING_STITCHES, getInOperation(ESwcOperation::InOpInsertSecuringStitchesInSingleMode));
    // Publishes the parameter without a value, and does so even when there was no binding to
    // remove.
    mController.addChangedParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_INSERT_SECURING_STITCHES)));
    return registered;
}

void CSwcOperations::observeVSRInsertSecuringStitches(bool on)
{
    if (on)
        mChangeRequests->addObserver(PARI::VSR_INSERT_SECURING_STITCHES, plainInput());
    else
        mChangeRequests->removeObserver(PARI::VSR_INSERT_SECURING_STITCHES, plainInput());
}

void CSwcOperations::observeTieUpStitches(bool on)
{
    // Both tie-up ids share this one operation and are bound in the changed notices, not in the
    // change requests used by the methods above.
    CInOperation* tieUp = getInOperation(ESwcOperation::InOpInsertTieUpStitches);
    if (on) {
        mChangedNotices->addObserver(PARI::ZEL_TIE_UP_STITCHES, tieUp);
        mChangedNotices->addObserver(PARI::SEW_TIE_UP_STITCHES, tieUp);
    } else {
        mChangedNotices->removeObserver(PARI::SEW_TIE_UP_STITCHES, tieUp);
        mChangedNotices->removeObserver(PARI::ZEL_TIE_UP_STITCHES, tieUp);
    }
}

void CSwcOperations::enableParameterReception(bool on)
{
    // Switches the listening and leaves the bindings alone. The deliver methods call the registry
    // directly, so they work with reception off as well.
    mChangeRequests->listenToChangeRequests(on);
    mChangedNotices->listenToParameterChanges(on);
}

void CSwcOperations::deliverParameterChange(PARI::CParameterPtr parameter)
{
    // The check covers the pointer, not the content: a parameter without a value passes and is
    // left to the receiving operation.
    if (parameter.isNull()) {
        TCSI::assertFailed("swc/cswcoperations", __LINE__);
        return;
    }
    mChangeRequests->notifyParameterChanged(parameter);
}

void CSwcOperations::deliverParameterIncrement(PARI::CParameterPtr parameter)
{
    if (parameter.isNull()) {
        TCSI::assertFailed("swc/cswcoperations", __LINE__);
        return;
    }
    // A separate notification from that of a change, so that the operations add the amount to the
    // current value instead of setting it.
    mChangeRequests->notifyParameterIncrement(parameter);
}

void CSwcOperations::applyLengthControlMode(std::int32_t mode)
{
    // A replay mode goes back to the processor as its recording mode, after
    // a restart of the combination.
    std::int32_t sent = mode;
    // For example, 3 is sent as 2 and restarts the combination, while 5 or 0 goes out unchanged
    // without a restart. The difference between sent and mode is what triggers the restart, so a
    // mapping added here brings a restart with it.
    if (mode == 1)
        sent = 5;
    else if (mode == 3)
        sent = 2;
    else if (mode == 7)
        sent = 6;
    PARI::CParameterPtr parameter(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(sent)));
    // Has to come before the processor is given the mode, and happens even when there is no
    // processor.
    if (sent != mode)
        mController.restartCombination(1);
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor != nullptr)
        processor->setControlLinkValue(parameter, nullptr, true, true, true, PARI::LAYER_TEMP);
}

template <class Notice> void CSwcOperations::dispatch(PARI::PARAM_ID key, Notice notice)
{
    // The key serves twice, to pick the operation and as the argument of the notice, since one
    // operation can stand for several keys. Null is left for the case that even the plain output
    // operation is missing.
    COutOperation* operation = getOutOperationOf(key);
    if (operation != nullptr)
        (operation->*notice)(key);
}

// The ten notices differ just in the member function handed to dispatch, so lookup and fallback
// are the same for the CL and the SO group.
void CSwcOperations::onCLChangeRange(PARI::PARAM_ID key) { dispatch(key, &COutOperation::onCLChangeRange); }
void CSwcOperations::onCLChangeScope(PARI::PARAM_ID key) { dispatch(key, &COutOperation::onCLChangeScope); }
void CSwcOperations::onCLChangeValue(PARI::PARAM_ID key) { dispatch(key, &COutOperation::onCLChangeValue); }
void CSwcOperations::onCLEnterScope(PARI::PARAM_ID key) { dispatch(key, &COutOperation::onCLEnterScope); }
void CSwcOperations::onCLExitScope(PARI::PARAM_ID key) { dispatch(key, &COutOperation::onCLExitScope); }
void CSwcOperations::onSOChangeRange(PARI::PARAM_ID key) { dispatch(key, &COutOperation::onSOChangeRange); }
void CSwcOperations::onSOChangeScope(PARI::PARAM_ID key) { dispatch(key, &COutOperation::onSOChangeScope); }
void CSwcOperations::onSOChangeValue(PARI::PARAM_ID key) { dispatch(key, &COutOperation::onSOChangeValue); }
void CSwcOperations::onSOEnterScope(PARI::PARAM_ID key) { dispatch(key, &COutOperation::onSOEnterScope); }
void CSwcOperations::onSOExitScope(PARI::PARAM_ID key) { dispatch(key, &COutOperation::onSOExitScope); }

} // namespace SWC
