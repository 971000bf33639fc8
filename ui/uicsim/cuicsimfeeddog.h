#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifmodelcb.h"

#include <optional>

namespace UICSim {

class CUICSimModelPFEItem;

// The feed dog's sensor, which the simulator has no hardware for: publishes
// ZEL_FEED_DOG_IS_UP as the emulated feed-dog lever ("FeeddogSensor", 1 while
// lowered) stands, at its first report and at every change, so the condition
// checks see the feed dog the panel shows. The lever is moved by hand only:
// change requests of the parameter are not taken.
class CUICSimFeedDog : public UIF::CUIFModelCB, public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    static constexpr const char* kItemName = "FeeddogSensor";

    CUICSimFeedDog();
    ~CUICSimFeedDog() override;

    void modelChanged() override;

private:
    CUICSimModelPFEItem* mLever;
    std::optional<bool> mPublished;
};

} // namespace UICSim
