#pragma once

// The plain forms of the sewing side's parts: what the processor front
// needs of them and no more. A combination supplier reads a packer from the
// reader, prepares the tree and keeps the combination; the editors leave the
// tree as it is; the timer object has no timer. The command suppliers are
// the real ones.

#include "usp/usp/iswcparts.h"

#include <cstddef>

namespace USP {

class CSwcPlainCombinationSupplier : public ISwcCombinationSupplier {
public:
    CSwcPlainCombinationSupplier(CProcessor* processor, IElementTreePacker* packer);
    RcElementPtr loadCombination(TReader* reader) override;
    bool loadAndInsertPattern(TReader* reader, std::int32_t pattern) override;
    bool loadPatternIntoCombination(
        TReader* reader, std::int32_t pattern, USPI::IUniversalSewingProcessorUserCB* callback) override;
    bool removePattern(std::int32_t pattern) override;
    void clearParameterLayer(std::int32_t pattern, std::int32_t segment, std::int32_t key) override;
    void clearUserSettings(std::int32_t, RcElementPtr) override {}
    // Nothing is stored by the plain form.
    bool saveCombination(std::int32_t) override { return false; }
    bool saveSettings(std::int32_t) override { return false; }
    void resetSettings(std::int32_t) override {}
    void setElementPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    void setCombination(RcElementPtr combination) override { mCombination = std::move(combination); }
    RcElementPtr getCombination() const override { return mCombination; }
    void getTitle(std::string& title) const override;
    std::uint16_t getObjectId() const override;
    bool isCombinationEmpty() const override;

private:
    // The combination a reader holds, through the packer.
    RcElementPtr read(TReader* reader);

    CProcessor* mProcessor;
    IElementTreePacker* mPacker;
    RcElementPtr mCombination;
};

class CSwcPlainConnectingStitchEditor : public ISwcConnectingStitchEditor {
public:
    bool preProcess(RcElementPtr&) override { return true; }
    bool evaluate(PARI::CParameterPtr, bool& reselect, std::int32_t& first, std::int32_t& second) override;
    bool mayRemove(std::int32_t, std::int32_t& connecting) override;
};

class CSwcPlainElongationEditor : public ISwcElongationEditor {
public:
    bool execute(std::int32_t, bool) override { return true; }
};

class CSwcPlainStitchManagerHelper : public IStitchManagerHelper {
public:
    void restart() override {}
};

class CSwcPlainPartFactory : public ISwcPartFactory {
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
    ISwcExpGenerator* createExpGenerator() override;
};

} // namespace USP
