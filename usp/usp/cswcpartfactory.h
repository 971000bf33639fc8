#pragma once

// The sewing side's parts as the processor front creates them: the command
// suppliers, the combination suppliers, the editors and the stitch
// manager's timer object.

#include "usp/usp/iswcparts.h"

#include <cstddef>

namespace USP {

class CSwcPartFactory : public ISwcPartFactory {
public:
    ISwcRegularSupplier* createRegularSupplier(CProcessor* processor) override;
    ISwcListGenerator* createAddOnGenerator(CProcessor* processor) override;
    ISwcListGenerator* createTieUpGenerator(CProcessor* processor) override;
    ISwcCombinationSupplier* createCombinationSupplier(bool combinationMode, IStitchManager* manager,
        CProcessor* processor, IElementTreeEditor* editor, IElementTreePacker* packer) override;
    ISwcConnectingStitchEditor* createConnectingStitchEditor(
        ISwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root) override;
    ISwcElongationEditor* createElongationEditor(
        bool integerOnly, ISwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root) override;
    IStitchManagerHelper* createStitchManagerHelper(IStitchManager* manager) override;
    PLAI::IInstanceUpdateOperator* createResetSingleSetting(std::int32_t setting) override;
    ISwcExpGenerator* createExpGenerator() override;
};

} // namespace USP
