#pragma once

#include "embroidery/emmcmd/iebystartpositionisinhooparea.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/imodulemoveparameters.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <memory>
#include <mutex>

namespace EMMCmdNG {

class CMoveModuleDriveRunning;

// A start position is checked against the current hoop only.
class CEbyStartPositionIsInHoopArea : public EMMCmd::IEbyStartPositionIsInHoopArea {};

// The module releases the thread at the item's efRelease.
class CModuleMoveParameters : public EMMCmd::IModuleMoveParameters {
public:
    double getReleaseValue(EBYI::IDriveSpeedItem& item) override;
};

// The next generation's move objects and queries. The hoop-type query is
// made anew with every change of the module's serial number; the
// drive-running move is one object the creator keeps for its life.
class CModuleCmdCreator : public EMMCmd::IModuleCmdCreator,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    CModuleCmdCreator();
    ~CModuleCmdCreator() override;

    std::shared_ptr<EMMCmd::IGetEbyHoopType> getHoopTypeQuery() override;
    EMMCmd::IEbyStartPositionIsInHoopArea* createStartPositionCheck() override;
    EMMCmd::IMoveModuleDriveRunning* getMoveModuleDriveRunning() override;
    EMMCmd::IMoveModuleOffset* createMoveModuleOffset() override;
    EMMCmd::IModuleMoveParameters* createModuleMoveParameters() override;
    EMMCmd::IMoveModuleToReferencePosition* createMoveModuleToReferencePosition() override;

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    std::mutex mLock;
    std::shared_ptr<EMMCmd::IGetEbyHoopType> mHoopTypeQuery;
    std::unique_ptr<CMoveModuleDriveRunning> mDriveRunning;
};

} // namespace EMMCmdNG
