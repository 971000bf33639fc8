#pragma once

#include "ui/uici/iuithing.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UICEby {

class IUICEbyApp;

// Which function the knobs serve; choosing the same function again runs it
// on the selected design of the sub-application's document (0 centres it,
// 2 turns it by kind 7), and -4 ends function 4. UI thread.
class CUICEbyModelIncrementKnobActions : public UIF::CUIFValueModel, public UICI::IUIThing {
public:
    explicit CUICEbyModelIncrementKnobActions(IUICEbyApp* app);

    bool create() override;
    void terminate() override;

    float getValue() override { return static_cast<float>(mKnobAction); }
    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }
    float getMax() override { return 4.0F; }
    void setValue(float value) override;

private:
    IUICEbyApp* mApp;
    std::int32_t mKnobAction = -1;
    bool mReferenced = false;
};

} // namespace UICEby
