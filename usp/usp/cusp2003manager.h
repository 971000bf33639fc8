#pragma once

#include "usp/usp/cdefaulterrortable.h"
#include "usp/usp/ceditcommandfactory.h"
#include "usp/usp/celementdefaultfactory.h"
#include "usp/usp/celementfactory.h"
#include "usp/usp/celementtreeeditor.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cerrormanager.h"
#include "usp/usp/cmachinedefaultfactory.h"
#include "usp/usp/coperandfactory.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cusp2003commandsupplier.h"
#include "usp/usp/cusp2003processor.h"
#include "usp/usp/cusp2003stitchmanager.h"
#include "usp/usp/iuspmanager.h"

namespace USPI {
class CUniversalSewingProcessorCB;
class IUniversalSewingProcessorUserCB;
} // namespace USPI

namespace USP {

class ISwcPartFactory;

// The composition root of one processor: its thirteen parts, built in this
// order and destroyed in the reverse one. The parts know each other only
// through what they are given here.
class CUsp2003Manager : public IUspManager {
public:
    // The sewing side's parts come from the creation point.
    explicit CUsp2003Manager(USPI::CUniversalSewingProcessorCB* callback);
    CUsp2003Manager(USPI::CUniversalSewingProcessorCB* callback, ISwcPartFactory& parts);
    ~CUsp2003Manager() override = default;
    CUsp2003Manager(const CUsp2003Manager&) = delete;
    CUsp2003Manager& operator=(const CUsp2003Manager&) = delete;

    CElementTreePacker* createElementTreePacker() override;
    IElementDefaultFactory* getElementDefaultFactory() const override;
    IElementFactory* getElementFactory() const override;
    IElementTreeEditor* getElementTreeEditor() const override;
    IElementTreePacker* getElementTreePacker() const override;
    IErrorManager* getErrorManager() const override;
    IMachineDefaultFactory* getMachineDefaultFactory() const override;
    IOperandFactory* getOperandFactory() const override;
    CProcessor* getProcessor() const override;
    IUspCommandSupplier* getUspCommandSupplier() const override;
    CUsp2003Processor* getUspProcessor() const override;
    CUsp2003StitchManager* getUspStitchManager() const override;

private:
    // The members are mutable: the getters hand them out from const.
    mutable CDefaultErrorTable mErrorTable;
    mutable CErrorManager mErrorManager;
    mutable CMachineDefaultFactory mMachineDefaultFactory;
    mutable COperandFactory mOperandFactory;
    mutable CElementFactory mElementFactory;
    mutable CEditCommandFactory mEditCommandFactory;
    mutable CProcessor mProcessor;
    mutable CElementDefaultFactory mElementDefaultFactory;
    mutable CElementTreeEditor mElementTreeEditor;
    mutable CUsp2003Processor mUspProcessor;
    mutable CElementTreePacker mElementTreePacker;
    mutable CUsp2003StitchManager mStitchManager;
    mutable CUsp2003CommandSupplier mCommandSupplier;
};

} // namespace USP
