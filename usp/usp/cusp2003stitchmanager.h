#pragma once

#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "usp/usp/cmsguspcombination.h"
#include "usp/usp/istitchmanager.h"
#include "usp/usp/iuspstitchmanager.h"

#include <array>
#include <cstddef>
#include <functional>
#include <atomic>
#include <memory>

class OMOSEventFlag;

namespace SDDI {
class ILogicDevice;
}

namespace USPI {
class CUniversalSewingProcessorCB;
class IUniversalSewingProcessorUserCB;
} // namespace USPI

namespace USP {

class CProcessor;
class IElementFactory;
class IElementTreeEditor;
class IElementTreePacker;
class IErrorManager;
class ISwcCombinationSupplier;
class ISwcExpGenerator;
class IStitchManagerHelper;
class ISwcPartFactory;
class IUspManager;

// Owns the combination the machine sews and everything around making it
// the active one: loading through the combination suppliers, fitting the
// tree, handing it to the pattern compiler and telling the user callback;
// loads the securing, tie-up and connecting patterns of the "Utility"
// device. Runs on its caller's thread; the storage requests block it until
// the storage side answers, for a bounded time.
class CUsp2003StitchManager : public IUspStitchManager,
                              public SDDI::IDeviceNotificationCB,
                              public SDDI::ILogicDeviceClientCB,
                              public IStitchManager,
                              public ICombinationAvailableCB,
                              public CMsgUSPCombination::CMsgUSPCombinationReceiver {
public:
    // How long a storage request waits for its answer.
    static constexpr int kStorageWaitMs = 5000;

    CUsp2003StitchManager(
        USPI::CUniversalSewingProcessorCB* callback, IUspManager* root, std::int32_t helperArg, ISwcPartFactory& parts);
    ~CUsp2003StitchManager() override;
    CUsp2003StitchManager(const CUsp2003StitchManager&) = delete;
    CUsp2003StitchManager& operator=(const CUsp2003StitchManager&) = delete;

    // --- IUspStitchManager -------------------------------------------------------
    void applyParameterChange(PARI::CParameterPtr parameter) override;
    bool applyElongationAndDensity(RcElementPtr& combination, std::int32_t pattern, bool flag) override;
    void clearParameterLayer(std::int32_t pattern, std::int32_t segment) override;
    void clearUserSettings(std::int32_t index, RcElementPtr element) override;
    void deselectCombination(std::int32_t arg) override;
    bool generateSidewayMotion() override;
    void enterCombinationMode() override;
    void enterSingleMode() override;
    // The supplier of the compiler's combination mode made current (the
    // single-mode one for the stitch regulator); nothing when it already is.
    bool prepareSewingCombination();
    bool prepareVsrCombination();
    std::uint16_t getCombinationObjectId() override;
    bool isCombinationEmpty() override;
    bool loadAndInsertPattern(TReader* aCombinationReader, std::int32_t aPatternIdx) override;
    bool loadPatternIntoCombination(TReader* reader, std::int32_t pattern) override;
    bool loadNewCombination(TReader* reader) override;
    bool compileSecuringData() override;
    bool overrideSecuringStitchDataForFunctionChain() override;
    bool overrideSecuringStitchDataForFunctionChain(PARI::IParameterSet& set) override;
    bool compileTieUpData() override;
    bool reprocessSupplierCombination() override;
    bool reselectCurrentCombination() override;
    bool removePattern(std::int32_t pattern) override;
    void resetUserSettings(std::int32_t scope) override;
    void setElementPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    bool saveCombination(SDDI::CDeviceCatalogWriter* destination) override;
    bool saveCombinationAsExp(bool aUseDedicatedName) override;
    void stitchManagerNoOperation() override {}
    bool saveSettings(std::int32_t arg) override;
    bool saveTemporarySettings() override;

    // --- own operations -------------------------------------------------------------
    virtual bool reselectCombination(RcElementPtr combination, bool flag);
    // A load that fails leaves the combination that was active.
    virtual bool loadCombination(TReader* reader, USPI::IUniversalSewingProcessorUserCB* callback);
    USPI::CUniversalSewingProcessorCB* getProcessorCallback() const { return mCallback; }

    // --- IStitchManager ---------------------------------------------------------------
    PARI::CParameterPtr getSelectionInfo() override;
    USPI::IUniversalSewingProcessorUserCB* getUserCallback() override;
    USPI::IUniversalSewingProcessorUserCB* findUserCallback() override { return userCallback(); }
    RcElementPtr getBasicSecuringCombination() override;
    bool loadPatternFromUser(RcElementPtr& combination) override;
    RcElementPtr createConnectingPattern() override;
    // SEW_MAX_SPEED when missing, no millimetre count, none of the offsets.
    static void fitConnectingPattern(const RcElementPtr& pattern);
    bool hasUserCallbackFeature() override;
    bool setNewCombination(RcElementPtr combination, USPI::IUniversalSewingProcessorUserCB* callback,
        std::int32_t pattern, bool flag) override;
    bool selectCombination(RcElementPtr combination, bool flag) override;

    // --- for the command supplier: loaded on first demand ---------------------------
    virtual RcElementPtr getInLineSecuringCombination();
    virtual RcElementPtr getOnPositionSecuringCombination();
    // Tie-ups 1 to 4: the patterns of types 50, 49, 43 and 48.
    virtual RcElementPtr getTieUpCombination(std::int32_t choice);
    std::int32_t getCurrentPatternIndex() const { return mCurrentPatternIndex; }

    // --- the tree's fitting steps -----------------------------------------------------
    bool activateCombination(RcElementPtr combination, std::int32_t arg);
    bool fitPatternStartPositions(const RcElementPtr& combination, std::int32_t firstPattern);
    bool fitPatternWidth(const RcElementPtr& combination);
    bool applyElongation(RcElementPtr& combination);
    // The reprocessing form: the timer object restarts after the current
    // pattern's elongation changed.
    bool applyElongationAndDensity();
    bool preparePatterns(const RcElementPtr& combination, std::int32_t pattern);
    bool applySidewayMotion(const RcElementPtr& combination);
    // The timer object's expiry.
    void reprocessCombination();
    // Loads the "Utility" pattern of the type; null when there is none.
    RcElementPtr loadUtilityPattern(const char* device, std::int32_t patternType);
    void loadSecuringPatterns();
    RcElementPtr getSecuringStitchData();
    ISwcCombinationSupplier* getCurrentSupplier() const { return mCurrentSupplier; }
    // Which elongation step runs, from the values of ZEL_MODEL and
    // ZEL_WELCOME_TEXT (null when absent): true the integer-only one, false
    // the one with density.
    static bool runsIntegerElongation(const PARI::CVariant* model, const PARI::CVariant* welcome);

    // --- the storage side's answers ------------------------------------------------------
    void deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator*) override {}
    void deviceNotificationOnActivated(SDDI::ILogicDevice*) override {}
    void deviceNotificationOnPassivated(SDDI::ILogicDevice*) override {}
    void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override;
    void logicDeviceSuccess() override;
    void logicDeviceError() override;
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader) override;
    void combinationAvailable(RcElementPtr combination) override;
    void onMessage(const CMsgUSPCombination& message) override;

private:
    // The slots of the "Utility" patterns.
    enum ESlot { eSlot39, eSlot38, eSlot31, eSlot50, eSlot49, eSlot43, eSlot48, eSlot44, eSlotCount };

    USPI::IUniversalSewingProcessorUserCB* userCallback() const;
    // The supplier's load and the fitting of what it delivers.
    bool loadOver(TReader* reader, USPI::IUniversalSewingProcessorUserCB* callback);
    // The combination the supplier had before a load that failed, back in
    // the supplier and sewn again.
    void restoreCombination(const RcElementPtr& kept);
    // Resets the signal before a request; waits for it after.
    void beginRequest();
    bool awaitAnswer();
    static bool runsIntegerElongation();
    bool runEditor(bool integerOnly, RcElementPtr& combination, std::int32_t pattern, bool flag);
    bool overrideSecuring(std::int32_t patternType, bool hasPattern, std::int32_t amount,
        const PARI::CParameterPtr& breakSetting, bool breakMode0);
    // A securing mode of a function chain: the pattern type and the
    // parameter of its amount (0: one).
    struct CSecuringChoice {
        std::int32_t mode;
        std::int32_t patternType;
        PARI::PARAM_ID amount;
    };
    bool overrideFunctionChain(std::int32_t mode, const CSecuringChoice* choices, std::size_t count,
        const std::function<PARI::CParameterPtr(PARI::PARAM_ID)>& lookUp);
    void raiseDataNotFound(const char* text);
    void publish(PARI::CParameterPtr parameter);
    RcElementPtr slot(ESlot which);
    void getRanges(double& minX, double& maxX) const;

    std::unique_ptr<OMOSEventFlag> mSignal;
    PCC::CCatalogNodePtr mCatalogRoot;
    RcElementPtr mBasicSecuring;
    std::int32_t mCurrentPatternIndex = -1;
    SDDI::CDeviceCatalogReader* mEntryReader = nullptr;
    std::array<RcElementPtr, eSlotCount> mSecuring;
    ISwcCombinationSupplier* mCurrentSupplier = nullptr;
    std::unique_ptr<ISwcCombinationSupplier> mCombiModeSupplier;
    std::unique_ptr<ISwcCombinationSupplier> mSingleModeSupplier;
    USPI::CUniversalSewingProcessorCB* mCallback;
    std::unique_ptr<IStitchManagerHelper> mHelper;
    // The stitch files: the design with its moves and securing stitches,
    // and its copy in plain stitches.
    std::unique_ptr<ISwcExpGenerator> mDesignExp;
    std::unique_ptr<ISwcExpGenerator> mPlainExp;
    IElementFactory* mElementFactory = nullptr;
    IElementTreeEditor* mEditor = nullptr;
    IElementTreePacker* mPacker = nullptr;
    IErrorManager* mErrorManager = nullptr;
    CProcessor* mProcessor = nullptr;
    SDDI::ILogicDevice* mLogicDevice = nullptr;
    IUspManager* mRoot;
    ISwcPartFactory& mParts;
    std::atomic<bool> mWaiting { false };
    std::atomic<std::uint32_t> mWaitingThread { 0 };
};

} // namespace USP
