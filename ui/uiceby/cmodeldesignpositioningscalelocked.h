#pragma once

#include "ui/uif/cuifvaluemodel.h"

namespace UICEby {

// The one switch of the design positioning: a second point turns the design
// about the first point (1) instead of turning and scaling it (0). Created on
// first request, kept for the life of the process. UI thread.
class CModelDesignPositioningScaleLocked : public UIF::CUIFValueModel {
public:
    static CModelDesignPositioningScaleLocked* getInstance();

    float getValue() override { return mLocked ? 1.0F : 0.0F; }
    float getMax() override { return 1.0F; }
    void setValue(float value) override;

private:
    CModelDesignPositioningScaleLocked() = default;
    bool mLocked = false;
};

} // namespace UICEby
