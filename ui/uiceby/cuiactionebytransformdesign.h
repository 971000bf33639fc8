#pragma once

#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uicutil/cuimanualincrementencoder.h"

#include <cstdint>

namespace UICEby {

class CUICEbyCombinedDesign;

// Applies one transformation kind to the selected design, with undo. A press
// runs it with the value 0; a knob binding hands over its increment first.
// The document's absence is an assertion. UI thread.
class CUIActionEbyTransformDesign : public UICI::IUIThing,
                                    public UICI::IUIAction,
                                    public UICUtil::CUIManualIncrementEncoder::IIncrementCB {
public:
    CUIActionEbyTransformDesign(CUICEbyCombinedDesign* document, std::int32_t kind);

    bool create() override;
    void terminate() override;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    void onIncrement(float increment) override { mArgument = increment; }

    std::int32_t getKind() const { return mKind; }

private:
    CUICEbyCombinedDesign* mDocument;
    std::int32_t mKind;
    float mArgument = 0.0F;
    bool mReferenced = false;
};

} // namespace UICEby
