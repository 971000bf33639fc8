#include "usp/usp/cswccombinationsuppliercombimode.h"

#include "frame/ossi/chandoverscope.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/aelement.h"
#include "usp/usp/cargumentlist.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/ielementtreepacker.h"
#include "usp/usp/istitchmanager.h"
#include "usp/usp/usptrace.h"
#include "usp/uspi/iuniversalsewingprocessorusercb.h"

#include <vector>

namespace USP {

namespace {
    constexpr const char* kSource = "cswccombinationsuppliercombimode";
} // namespace

CSwcCombinationSupplierCombiMode::CSwcCombinationSupplierCombiMode(
    IStitchManager* manager, CProcessor* processor, IElementTreeEditor* editor, IElementTreePacker* packer)
    : CSwcCombinationSupplier(manager, processor, editor, packer)
{
}

RcElementPtr CSwcCombinationSupplierCombiMode::getEditedCombination() const
{
    return mEditor != nullptr ? mEditor->getCombination() : RcElementPtr();
}

bool CSwcCombinationSupplierCombiMode::isCombinationEmpty() const
{
    const RcElementPtr combination = getEditedCombination();
    return combination && combination->getChildCount() == 0;
}

void CSwcCombinationSupplierCombiMode::setEditorCombination(const RcElementPtr& combination)
{
    if (mEditor != nullptr)
        mEditor->setCombination(combination);
}

void CSwcCombinationSupplierCombiMode::addElementWithoutRefresh(const RcElementPtr& element, std::int32_t position)
{
    selectIndexedElement(-1, -1, -1);
    CArgumentList arguments;
    arguments.add("NewElement", element.get()).add("Position", position);
    apply("add element", arguments);
}

void CSwcCombinationSupplierCombiMode::clearParameterLayer(std::int32_t layer, bool currentPatternOnly, bool)
{
    if (mProcessor == nullptr)
        return;
    if (currentPatternOnly) {
        std::int32_t pattern = -1, segment = -1, action = -1;
        mProcessor->getIterator().getPosition(pattern, segment, action);
        mProcessor->clearParameterLayer(pattern, -1, layer, -1);
        return;
    }
    const RcElementPtr combination = mProcessor->getCombination();
    for (std::int32_t i = 0; combination && i < combination->getChildCount(); ++i)
        mProcessor->clearParameterLayer(i, -1, layer, -1);
}

RcElementPtr CSwcCombinationSupplierCombiMode::loadCombination(TReader* reader)
{
    if (mPacker == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return {};
    }
    // Read first: a damaged stored combination must not cost the active one.
    if (!readInto(reader)) {
        traceText(TCSI::eTraceError, "CSwcCombinationSupplierCombiMode::loadCombination()  the combination could "
                                     "not be read; the active one stays");
        return {};
    }
    const RcElementPtr read = mPacker->getCombination();
    if (mProcessor != nullptr)
        mProcessor->setCombination(RcElementPtr());
    mCombination = read;
    mCombination->setObjectId(mPacker->getObjectId());
    setEditorCombination(mCombination);
    mCombination->getTitle(mName);
    prepareForSewing(mCombination);
    return mCombination;
}

void CSwcCombinationSupplierCombiMode::setCombination(RcElementPtr combination)
{
    if (mProcessor != nullptr)
        mProcessor->setCombination(RcElementPtr());
    if (mPacker == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    mCombination = std::move(combination);
    if (!mCombination) {
        TCSI::assertFailed(kSource, __LINE__);
        mCombination = newCombination();
        return;
    }
    mPacker->setCombination(mCombination);
    mPacker->setObjectId(mCombination->getObjectId());
    setEditorCombination(mCombination);
    mCombination->getTitle(mName);
}

void CSwcCombinationSupplierCombiMode::replacePattern(
    TReader* reader, std::int32_t pattern, TSewingController* controller)
{
    std::vector<PARI::CParameterPtr> kept;
    if (mProcessor != nullptr) {
        for (PARI::PARAM_ID id : { PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
                 PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y }) {
            PARI::CParameterPtr parameter = mProcessor->getControlInputParameterAt(id, pattern, -1, -1);
            if (const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr; value != nullptr && value->getType() != 0)
                kept.emplace_back(parameter->clone());
        }
    }
    removePatternFromCombination(pattern, controller, true);
    loadAndInsertPattern(reader, pattern - 1, controller, &kept);
}

void CSwcCombinationSupplierCombiMode::reportSelection(std::int32_t pattern)
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    if (user == nullptr)
        return;
    (void)itsIStitchManager->getSelectionInfo();
    user->selectPattern(pattern < 0 ? -1 : pattern);
}

void CSwcCombinationSupplierCombiMode::saveCombination(TWriter* writer)
{
    if (writer == nullptr)
        return;
    if (mPacker == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    const RcElementPtr edited = getEditedCombination();
    RcElementPtr copy;
    {
        // The storage handler's thread writes the copy.
        const OSSI::CHandOverScope handOver;
        copy = edited ? edited->makeDeepCopy() : RcElementPtr();
        prepareForSave(copy);
        mPacker->setCombination(copy);
        if (copy)
            mPacker->setObjectId(copy->getObjectId());
    }
    if (!copy || !writer->write(*mPacker))
        raiseDataNotFound("Combination save failed");
    mPacker->clear();
}

// A save-settings request from the bus or the screen may come in this mode:
// it is refused with the error trace and the machine goes on.
void CSwcCombinationSupplierCombiMode::saveSettings()
{
    traceText(TCSI::eTraceError, "CSwcCombinationSupplierCombiMode::saveSettings()  base class does nothing");
}

} // namespace USP
