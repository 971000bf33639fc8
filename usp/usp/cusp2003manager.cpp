#include "usp/usp/cusp2003manager.h"

#include "usp/usp/iswcparts.h"
#include "usp/uspi/cuniversalsewingprocessorcb.h"

namespace USP {

CUsp2003Manager::CUsp2003Manager(USPI::CUniversalSewingProcessorCB* callback)
    : CUsp2003Manager(callback, ISwcPartFactory::get())
{
}

CUsp2003Manager::CUsp2003Manager(USPI::CUniversalSewingProcessorCB* callback, ISwcPartFactory& parts)
    : mErrorManager(&mErrorTable)
    , mOperandFactory(&mMachineDefaultFactory)
    , mElementFactory(&mErrorManager, &mOperandFactory)
    , mEditCommandFactory(this)
    , mProcessor(&mErrorManager, &mMachineDefaultFactory)
    , mElementTreeEditor(&mErrorManager, &mElementFactory, &mOperandFactory, &mEditCommandFactory, &mProcessor)
    , mUspProcessor(&mProcessor)
    , mElementTreePacker(&mElementFactory, &mOperandFactory, &mErrorManager)
    , mStitchManager(callback, this, 1, parts)
    , mCommandSupplier(callback, &mStitchManager, &mProcessor, &mElementTreePacker, &mElementTreeEditor, parts)
{
    mProcessor.setUserCallbackHolder(callback);
}

CElementTreePacker* CUsp2003Manager::createElementTreePacker()
{
    return new CElementTreePacker(&mElementFactory, &mOperandFactory, &mErrorManager);
}

IElementDefaultFactory* CUsp2003Manager::getElementDefaultFactory() const { return &mElementDefaultFactory; }

IElementFactory* CUsp2003Manager::getElementFactory() const { return &mElementFactory; }

IElementTreeEditor* CUsp2003Manager::getElementTreeEditor() const { return &mElementTreeEditor; }

IElementTreePacker* CUsp2003Manager::getElementTreePacker() const { return &mElementTreePacker; }

IErrorManager* CUsp2003Manager::getErrorManager() const { return &mErrorManager; }

IMachineDefaultFactory* CUsp2003Manager::getMachineDefaultFactory() const { return &mMachineDefaultFactory; }

IOperandFactory* CUsp2003Manager::getOperandFactory() const { return &mOperandFactory; }

CProcessor* CUsp2003Manager::getProcessor() const { return &mProcessor; }

IUspCommandSupplier* CUsp2003Manager::getUspCommandSupplier() const { return &mCommandSupplier; }

CUsp2003Processor* CUsp2003Manager::getUspProcessor() const { return &mUspProcessor; }

CUsp2003StitchManager* CUsp2003Manager::getUspStitchManager() const { return &mStitchManager; }

} // namespace USP
