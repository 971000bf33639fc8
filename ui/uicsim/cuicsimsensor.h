#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/paramids.h"
#include "ui/uif/cuifmodelcb.h"

#include <optional>

namespace UICSim {

class CUICSimModelPFEItem;

// A sensor the simulator has no hardware for: publishes its bool parameter as
// an emulated panel item stands, at the item's first report and at every
// change, so the machine and the screens see what the panel shows. The item
// is moved by hand only: change requests of the parameter are not taken.
class CUICSimSensor : public UIF::CUIFModelCB, public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    struct SSensor {
        const char* item;
        PARI::PARAM_ID parameter;
        // The parameter is true while the item reads this.
        float trueAt;
    };
    // The feed-dog lever reads 1 while lowered.
    static constexpr SSensor kFeedDog { "FeeddogSensor", PARI::ZEL_FEED_DOG_IS_UP, 0.0F };
    static constexpr SSensor kBobbinWinder { "BobbinWinderSwitch", PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 1.0F };

    explicit CUICSimSensor(const SSensor& sensor);
    ~CUICSimSensor() override;

    void modelChanged() override;

private:
    SSensor mSensor;
    CUICSimModelPFEItem* mItem;
    std::optional<bool> mPublished;
};

} // namespace UICSim
