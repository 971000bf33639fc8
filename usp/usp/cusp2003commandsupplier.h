#pragma once

#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "usp/usp/ccommand.h"
#include "usp/usp/cswccoorddistributorcb.h"
#include "usp/usp/ioperand.h"
#include "usp/usp/iuspcommandsupplier.h"

#include <array>
#include <memory>

class OMOSEventFlag;

namespace USPI {
class CUniversalSewingProcessorCB;
class IUniversalSewingProcessorUserCB;
} // namespace USPI

namespace USP {

class CProcessor;
class CUsp2003StitchManager;
class IElementTreeEditor;
class IElementTreePacker;
class ISwcCommandGenerator;
class ISwcListGenerator;
class ISwcPartFactory;
class ISwcRegularSupplier;

// The road by which every stitch leaves the processor: the active command
// generator's next command, turned into a dual-layered command. It owns the
// regular, the add-on and the tie-up generators, switches between them and
// starts the securing sequences.
class CUsp2003CommandSupplier : public CSwcCoordDistributorCB,
                                public IUspCommandSupplier,
                                public SDDI::IDeviceNotificationCB,
                                public SDDI::ILogicDeviceClientCB {
public:
    // The generators come from the creation point; missing ones are
    // assertion reports.
    CUsp2003CommandSupplier(USPI::CUniversalSewingProcessorCB* callback, CUsp2003StitchManager* stitchManager,
        CProcessor* processor, IElementTreePacker* packer, IElementTreeEditor* editor, ISwcPartFactory& parts);
    ~CUsp2003CommandSupplier() override;
    CUsp2003CommandSupplier(const CUsp2003CommandSupplier&) = delete;
    CUsp2003CommandSupplier& operator=(const CUsp2003CommandSupplier&) = delete;

    // --- the facade's operations -----------------------------------------------
    bool selectSewingPosition() override;
    bool takeTieUpRemainder(double& first, double& second) override;
    void refreshCommandList() override;
    USPI::RcUspDualLayeredCommandPtr getNextUspDualLayeredCommand(USPI::RcUspDualLayeredCommandPtr& previous) override;
    bool getUpdatedCommands(USPI::RcUspDualLayeredCommandPtr& first, USPI::RcUspDualLayeredCommandPtr& second,
        bool firstFlag, USPI::RcUspDualLayeredCommandPtr& start, PARI::PARAM_ID parameterId, bool value) override;
    void setBackSteppingFromParameter(PARI::PARAM_ID id) override;
    void selectTieUpStitches(PARI::CParameterPtr parameter) override;
    void notifyStrategy(float length, std::int32_t pattern, std::int32_t segment) override;
    void registerControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* observer) override;
    void prepareCommandList(std::int32_t pattern, bool activate) override;
    void setHistoryCapacity(std::int32_t count) override;
    bool resyncRegularSupplier() override;
    bool onParameterChanged(USPI::RcUspDualLayeredCommandPtr commandK, USPI::RcUspDualLayeredCommandPtr commandS,
        PARI::CParameterPtr parameter) override;
    void supplierNoOperation(std::int32_t, std::int32_t, std::int32_t) override {}
    void startSecuringOnThreadCutter(USPI::RcUspDualLayeredCommandPtr commandK) override;
    void startTieUpStitches(std::int32_t arg, USPI::RcUspDualLayeredCommandPtr command) override;
    void passToRegularStrategy(std::int32_t arg) override;
    bool setGeneratorStartCommand(USPI::RcUspDualLayeredCommandPtr command) override;
    void setActiveGeneratorValues(float length, std::int32_t pattern, std::int32_t segment) override;
    bool activateStoredGenerator() override;
    void returnToRegularGenerator(bool keep) override;
    void activateAddOnStitches() override;
    void activateTieUpStitches(USPI::RcUspDualLayeredCommandPtr command) override;
    std::int32_t queryCommandSupplier() const override;
    void setCommandSupplierFlag(std::int32_t value) override { mCommandSupplierFlag = value; }
    std::int32_t getCommandSupplierFlag() const override { return mCommandSupplierFlag; }

    // --- what the generators ask ---------------------------------------------------
    std::int32_t askUserCallbackFirst() override;
    std::int32_t askUserCallbackSecond() override;
    std::int32_t askUserCallbackThird() override;
    std::int32_t passPairToUserCallback(PARI::PARAM_ID id, bool value) override;
    void notifyUserParameter(PARI::CParameterPtr parameter) override;
    bool startSecuringOnDemand(const USPI::RcUspDualLayeredCommandPtr& commandK,
        const USPI::RcUspDualLayeredCommandPtr& commandS, const PARI::CParameterPtr& mode);
    bool startSecuringOnFootControllerBackward(const USPI::RcUspDualLayeredCommandPtr& commandK,
        const USPI::RcUspDualLayeredCommandPtr& commandS, const PARI::CParameterPtr& mode);

    // --- the storage side's answers: stored, then the event is signalled ----------
    void deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator*) override {}
    void deviceNotificationOnActivated(SDDI::ILogicDevice*) override {}
    void deviceNotificationOnPassivated(SDDI::ILogicDevice*) override {}
    void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override;
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader) override;

    // A dual-layered command of the USP command; none for none.
    static USPI::RcUspDualLayeredCommandPtr makeDualLayeredCommand(const RcCommandPtr& command);
    // The USP command a generator continues from.
    static RcCommandPtr makeUspCommand(const USPI::RcUspDualLayeredCommandPtr& command);

    ISwcCommandGenerator* getActiveGenerator() const { return mActiveGenerator; }
    ISwcListGenerator* getAddOnGenerator() const { return mAddOnGenerator.get(); }
    ISwcListGenerator* getTieUpGenerator() const { return mTieUpGenerator.get(); }
    ISwcRegularSupplier* getRegularSupplier() const { return mRegularSupplier.get(); }

private:
    enum ESequence { eOnDemand, eFootControllerBackward, eThreadCutter };

    bool startSecuring(ESequence sequence, const USPI::RcUspDualLayeredCommandPtr& commandK,
        const USPI::RcUspDualLayeredCommandPtr& commandS, const PARI::CParameterPtr& mode);
    void activate(ISwcCommandGenerator* generator);
    void notifySecuringOnThreadCutter(bool on);
    USPI::IUniversalSewingProcessorUserCB* userCallback() const;

    std::unique_ptr<OMOSEventFlag> mEvent;
    PCC::CCatalogNodePtr mCatalogNode;
    RcElementPtr mElement;
    SDDI::CDeviceCatalogReader* mDeviceReader = nullptr;
    USPI::RcUspDualLayeredCommandPtr mCurrentCommand;
    USPI::RcUspDualLayeredCommandPtr mPreviousCommand;
    ISwcCommandGenerator* mStoredGenerator = nullptr;
    std::array<RcElementPtr, 7> mElements;
    ISwcRegularSupplier* mItsCommandSupplier = nullptr;
    // Owned, deleted with the supplier.
    std::unique_ptr<ISwcListGenerator> mAddOnGenerator;
    std::unique_ptr<ISwcRegularSupplier> mRegularSupplier;
    std::unique_ptr<ISwcListGenerator> mTieUpGenerator;
    USPI::CUniversalSewingProcessorCB* mCallback;
    CUsp2003StitchManager* mStitchManager;
    IElementTreeEditor* mEditor;
    IElementTreePacker* mPacker;
    SDDI::ILogicDevice* mDevice = nullptr;
    CProcessor* mProcessor;
    ISwcCommandGenerator* mActiveGenerator = nullptr;
    std::int32_t mCommandSupplierFlag = 0;
};

} // namespace USP
