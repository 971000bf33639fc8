#pragma once

#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/tcsi/cobservablebool.h"

#include <memory>
#include <mutex>

namespace EMMCmdTansel {

class CDriveSpeedItemFactoryTansel;
class CEbyDesignSelector;
class CMoveModuleDriveRunningSelector;

// The module command creator while the first-generation manager is
// installed: every change of the module's serial number chooses the module
// generation for the design selector, the drive-running selector and the
// item factory together, and a new hoop-type query. The first two serial
// texts are the two first-generation modules; the first of them answers
// the extended query. Made on the embroidery manager's thread, where the
// parameter messages reach it.
class CModuleCmdCreatorTansel : public EMMCmd::IModuleCmdCreator,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    // What the two first-generation modules report as their serial numbers.
    static constexpr const char* kSerialA = "0117000301";
    static constexpr const char* kSerialB = "0217000302";

    CModuleCmdCreatorTansel();
    ~CModuleCmdCreatorTansel() override;

    // None before the first serial-number message.
    std::shared_ptr<EMMCmd::IGetEbyHoopType> getHoopTypeQuery() override;
    EMMCmd::IEbyStartPositionIsInHoopArea* createStartPositionCheck() override;
    EMMCmd::IMoveModuleDriveRunning* getMoveModuleDriveRunning() override;
    EMMCmd::IMoveModuleOffset* createMoveModuleOffset() override;
    EMMCmd::IModuleMoveParameters* createModuleMoveParameters() override;
    EMMCmd::IMoveModuleToReferencePosition* createMoveModuleToReferencePosition() override;
    // The kernel's stored table, for the manager's configuration step.
    bool loadDriveSpeedStrategy();

    void setDesign(CEbyDesignSelector* selector) { mDesign = selector; }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    bool isFirstGeneration() const { return mFirstGeneration; }
    CDriveSpeedItemFactoryTansel* getItemFactory() const { return mItemFactory; }

private:
    TCSI::CObservableBool mUseSRamp;
    bool mFirstGenerationCopy = true;
    bool mFirstGeneration = true;
    // Installed as the item factory; deleted with the creator.
    CDriveSpeedItemFactoryTansel* mItemFactory;
    CEbyDesignSelector* mDesign = nullptr;
    std::unique_ptr<CMoveModuleDriveRunningSelector> mDriveRunning;
    // Replaced on the manager's thread, taken on the script thread.
    std::mutex mQueryLock;
    std::shared_ptr<EMMCmd::IGetEbyHoopType> mHoopTypeQuery;
};

} // namespace EMMCmdTansel
