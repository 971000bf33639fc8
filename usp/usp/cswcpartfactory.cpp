/*
 * Creates the full sewing parts behind the ISwcPartFactory interface. Each create method returns a
 * fresh object that the factory does not keep, so releasing it is up to the receiver. Callers
 * reach a factory through ISwcPartFactory::get(), which prefers one set by install() and otherwise
 * falls back to the built-in gParts. cswcplainparts.cpp defines the same two functions, so a
 * program links one of the two sources, not both.
 */
#include "usp/usp/cswcpartfactory.h"

#include "persistence/sddi/cdevicecatalogreader.h"
#include "usp/usp/aelement.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cswccommandsupplier.h"
#include "usp/usp/cswccommandsupplierstitches.h"
#include "usp/usp/cresetsinglesetting.h"
#include "usp/usp/cswccombinationsuppliercombimode.h"
#include "usp/usp/cswccombinationsuppliersinglemode.h"
#include "usp/usp/cswceditorconnectingstitches.h"
#include "usp/usp/cswceditorelongation.h"
#include "usp/usp/cswcexpgenerator.h"
#include "usp/usp/cusp2003stitchmanager.h"
#include "usp/usp/cusp2003stitchmanagerhelper.h"
#include "usp/usp/ielementtreepacker.h"

#include <atomic>
#include <utility>

namespace USP {

// --- the creation point ----------------------------------------------------------------

ISwcRegularSupplier* CSwcPartFactory::createRegularSupplier(CProcessor* processor)
{
    return new CSwcCommandSupplier(processor);
}

ISwcListGenerator* CSwcPartFactory::createAddOnGenerator(CProcessor* processor)
{
    return new CSwcCommandSupplierAddOnStitches(processor);
}

ISwcListGenerator* CSwcPartFactory::createTieUpGenerator(CProcessor* processor)
{
    return new CSwcCommandSupplierTieUpStitches(processor);
}

// The mode is fixed when the supplier is created: true gives the combi form, false the single
// form. Changing the mode later means creating another supplier.
ISwcCombinationSupplier* CSwcPartFactory::createCombinationSupplier(bool combinationMode, IStitchManager* manager,
    CProcessor* processor, IElementTreeEditor* editor, IElementTreePacker* packer)
{
    if (combinationMode)
        return new CSwcCombinationSupplierCombiMode(manager, processor, editor, packer);
    return new CSwcCombinationSupplierSingleMode(manager, processor, editor, packer);
}

// The editor works on the concrete supplier class; a supplier of another class arrives there as a
// null pointer.
ISwcConnectingStitchEditor* CSwcPartFactory::createConnectingStitchEditor(
    ISwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root)
{
    return new CSwcEditorConnectingStitches(dynamic_cast<CSwcCombinationSupplier*>(supplier), manager, root);
}

ISwcElongationEditor* CSwcPartFactory::createElongationEditor(
    bool integerOnly, ISwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root)
{
    // The cast is made once, before the choice, because both editors take the same concrete
    // supplier.
    auto* owner = dynamic_cast<CSwcCombinationSupplier*>(supplier);
    if (integerOnly)
        return new CSwcEditorElongationByIntegerOnly(owner, manager, root);
    return new CSwcEditorElongationAndDensity(owner, manager, root);
}

IStitchManagerHelper* CSwcPartFactory::createStitchManagerHelper(IStitchManager* manager)
{
    return new CUsp2003StitchManagerHelper(dynamic_cast<CUsp2003StitchManager*>(manager));
}

PLAI::IInstanceUpdateOperator* CSwcPartFactory::createResetSingleSetting(std::int32_t setting)
{
    return new CResetSingleSetting(setting);
}

ISwcExpGenerator* CSwcPartFactory::createExpGenerator() { return new CSwcExpGenerator(); }

namespace {
    CSwcPartFactory gParts;
    // Null stands for no installed factory, in which case get() answers with gParts.
    std::atomic<ISwcPartFactory*> gInstalled { nullptr };
} // namespace

ISwcPartFactory& ISwcPartFactory::get()
{
    ISwcPartFactory* installed = gInstalled.load();
    return installed != nullptr ? *installed : gParts;
}

// The pointer is stored without taking ownership, so the factory must outlive its use; null brings
// gParts back.
void ISwcPartFactory::install(ISwcPartFactory* factory) { gInstalled.store(factory); }

} // namespace USP
