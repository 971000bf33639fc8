#include "usp/usp/cswccombinationsuppliersinglemode.h"

#include "frame/ossi/chandoverscope.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/caccesssynch.h"
#include "persistence/plai/ipersistencemgr.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/aelement.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cpropertystream.h"
#include "usp/usp/ielementtreepacker.h"
#include "usp/usp/istitchmanager.h"
#include "usp/usp/usptrace.h"
#include "usp/uspi/iuniversalsewingprocessorusercb.h"

#include <string>

namespace USP {

namespace {
    constexpr const char* kSource = "cswccombinationsuppliersinglemode";
} // namespace

CSwcCombinationSupplierSingleMode::CSwcCombinationSupplierSingleMode(
    IStitchManager* manager, CProcessor* processor, IElementTreeEditor* editor, IElementTreePacker* packer)
    : CSwcCombinationSupplier(manager, processor, editor, packer)
{
    // Single mode sews no combination until one is set or loaded.
    mCurrentCombination.reset();
    mLoadedCombination.reset();
}

CSwcCombinationSupplierSingleMode::~CSwcCombinationSupplierSingleMode() { deleteStreams(); }

void CSwcCombinationSupplierSingleMode::deleteStreams()
{
    for (auto& [id, stream] : mTempSettings) {
        if (stream == nullptr)
            TCSI::assertFailed(kSource, __LINE__);
        delete stream;
    }
    mTempSettings.clear();
}

bool CSwcCombinationSupplierSingleMode::isCombinationEmpty() const
{
    return mCurrentCombination && mCurrentCombination->getChildCount() == 0;
}

void CSwcCombinationSupplierSingleMode::putIntoPacker(const RcElementPtr& combination)
{
    mPacker->setCombination(combination);
    mPacker->setObjectId(combination->getObjectId());
}

void CSwcCombinationSupplierSingleMode::clearParameterLayer(std::int32_t layer, bool, bool)
{
    if (mProcessor != nullptr)
        mProcessor->clearParameterLayer(-1, -1, layer, -1);
    if (layer == PARI::LAYER_USER) {
        if (mCurrentCombination && mPacker != nullptr) {
            putIntoPacker(mCurrentCombination);
            mCurrentCombination = mPacker->getCombination();
            storeUserSettings(mPacker);
        }
        return;
    }
    if (layer == PARI::LAYER_TEMP) {
        if (mCurrentCombination) {
            const auto found = mTempSettings.find(mCurrentCombination->getObjectId());
            if (found != mTempSettings.end()) {
                delete found->second;
                mTempSettings.erase(found);
            }
        }
        return;
    }
    traceText(TCSI::eTraceError,
        "CSwcCombinationSupplierSingleMode::clearParameterLayer()  unknown layer = " + std::to_string(layer));
    TCSI::assertFailed(kSource, __LINE__);
}

RcElementPtr CSwcCombinationSupplierSingleMode::loadCombination(TReader* reader)
{
    RcElementPtr loaded = loadCombination(reader, true);
    if (loaded && !prepareForSewing(loaded))
        return {};
    return loaded;
}

RcElementPtr CSwcCombinationSupplierSingleMode::loadCombination(TReader* reader, bool makeCurrent)
{
    if (mPacker == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return {};
    }
    if (!readInto(reader)) {
        raiseDataNotFound("Selected Stitch not found");
        return {};
    }
    RcElementPtr loaded = mPacker->getCombination();
    loaded->setObjectId(mPacker->getObjectId());
    mLoadedCombination = loaded;
    if (mCurrentCombination) {
        putIntoPacker(mCurrentCombination);
        rememberTempSettings(mPacker);
    }
    putIntoPacker(loaded);
    {
        CPropertyStream stream;
        stream.setObjectId(loaded->getObjectId());
        PLAI::IPersistenceMGR* store = PLAI::IPersistenceMGR::getInstance();
        if (store != nullptr && store->loadObject(stream))
            stream.handOver(*mPacker, PARI::LAYER_USER);
    }
    const auto found = mTempSettings.find(loaded->getObjectId());
    if (found != mTempSettings.end()) {
        if (found->second == nullptr)
            TCSI::assertFailed(kSource, __LINE__);
        else
            found->second->handOver(*mPacker, PARI::LAYER_TEMP);
    }
    mPacker->clear();
    if (makeCurrent)
        mCurrentCombination = loaded;
    return loaded;
}

void CSwcCombinationSupplierSingleMode::setCombination(RcElementPtr combination)
{
    if (mPacker == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    RcElementPtr loaded = std::move(combination);
    if (mCurrentCombination) {
        putIntoPacker(mCurrentCombination);
        rememberTempSettings(mPacker);
    }
    if (!loaded) {
        TCSI::assertFailed(kSource, __LINE__);
        mPacker->clear();
        return;
    }
    mLoadedCombination = loaded;
    putIntoPacker(loaded);
    mPacker->clear();
    mCurrentCombination = loaded;
}

void CSwcCombinationSupplierSingleMode::rememberTempSettings(IElementTreePacker* packer)
{
    if (packer == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    CPropertyStream*& stream = mTempSettings[packer->getObjectId()];
    if (stream == nullptr)
        stream = new CPropertyStream();
    stream->setObjectId(packer->getObjectId());
    stream->refresh(*packer, PARI::LAYER_TEMP);
}

void CSwcCombinationSupplierSingleMode::storeUserSettings(IElementTreePacker* packer)
{
    if (packer == nullptr || !packer->getCombination() || packer->getObjectId() == 0) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    CPropertyStream stream;
    stream.refresh(*packer, PARI::LAYER_USER);
    stream.setObjectId(packer->getObjectId());
    PLAI::IPersistenceMGR* store = PLAI::IPersistenceMGR::getInstance();
    bool stored = false;
    if (store != nullptr) {
        PLAI::CAccessSynch synch;
        store->storeObject(stream, &synch);
        synch.waitForCompletion();
        stored = synch.isSuccess();
    }
    if (!stored)
        raiseDataNotFound("User Settings could not be saved");
}

void CSwcCombinationSupplierSingleMode::replacePattern(TReader* reader, std::int32_t, TSewingController* controller)
{
    if (controller == nullptr)
        return;
    (void)loadCombination(reader, true);
    if (itsIStitchManager != nullptr)
        itsIStitchManager->selectCombination(mCurrentCombination, true);
    controller->combinationChanged();
}

void CSwcCombinationSupplierSingleMode::clearAllSettingLayers()
{
    if (mProcessor != nullptr) {
        mProcessor->clearParameterLayer(-1, -1, PARI::LAYER_USER, -1);
        mProcessor->clearParameterLayer(-1, -1, PARI::LAYER_TEMP, -1);
    }
    deleteStreams();
}

void CSwcCombinationSupplierSingleMode::reportSelection(std::int32_t pattern)
{
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback())
        user->selectPattern(pattern);
}

void CSwcCombinationSupplierSingleMode::saveCombination(TWriter* writer)
{
    if (writer == nullptr)
        return;
    if (mPacker == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    if (!mCurrentCombination)
        return;
    RcElementPtr copy;
    {
        // The storage handler's thread writes the copy.
        const OSSI::CHandOverScope handOver;
        copy = mCurrentCombination->makeDeepCopy();
        if (!copy) {
            raiseDataNotFound("Combination save failed");
            return;
        }
        copy->setObjectId(mCurrentCombination->getObjectId());
        prepareForSave(copy);
        putIntoPacker(copy);
        // The stored pattern carries its settings as its own values; its
        // Temp and User layers start empty.
        mPacker->commitTemporaryProperties();
        mPacker->clearPropertyLayer(PARI::LAYER_TEMP);
        mPacker->clearPropertyLayer(PARI::LAYER_USER);
    }
    if (!writer->write(*mPacker)) {
        raiseDataNotFound("Combination save failed");
        mPacker->clear();
        return;
    }
    rememberTempSettings(mPacker);
    if (mPacker->getObjectId() != 0)
        storeUserSettings(mPacker);
    mPacker->clear();
}

void CSwcCombinationSupplierSingleMode::saveSettings()
{
    if (!mCurrentCombination || mCurrentCombination->getObjectId() == 0 || mPacker == nullptr)
        return;
    putIntoPacker(mCurrentCombination);
    storeUserSettings(mPacker);
    mPacker->clear();
}

} // namespace USP
