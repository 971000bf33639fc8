#pragma once

// The models and actions that bind the design positioning to the screens.
// Each works on the transformation record of the document's selected
// design (the combined design's when none is selected). UI thread.

#include "ui/uiceby/iuiebydesigncb.h"
#include "ui/uici/iuiaction.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactionposcb.h"

#include <cstdint>

namespace UICEby {

class CDesignPositioningDrawer;
class CDesignTransformationShare;
class CUICEbyCombinedDesign;

// 1 while the selection is positioned; 0 undoes the positioning, any other
// value keeps it and drops only its record.
class CModelDesignPositioningSelectedDesignChanged : public UIF::CUIFValueModel, public IUIEbyDesignCB {
public:
    explicit CModelDesignPositioningSelectedDesignChanged(CUICEbyCombinedDesign* document);
    ~CModelDesignPositioningSelectedDesignChanged() override;

    float getValue() override { return mPositioned ? 1.0F : 0.0F; }
    float getMax() override { return 1.0F; }
    void setValue(float value) override;
    void onDesignChanged(bool restartRedraw, int reason) override;

private:
    bool positioned() const;

    CUICEbyCombinedDesign* mDocument;
    bool mPositioned = false;
};

// Enabled while the selection may be turned by positioning.
class CModelDesignPositioningTransformation : public UIF::CUIFDefaultPresentationModel, public IUIEbyDesignCB {
public:
    explicit CModelDesignPositioningTransformation(CUICEbyCombinedDesign* document);
    ~CModelDesignPositioningTransformation() override;

    bool isEnabled() override;
    void onDesignChanged(bool restartRedraw, int reason) override;

private:
    CUICEbyCombinedDesign* mDocument;
};

// The selection's positioning drawer, or null.
CDesignPositioningDrawer* selectedPositioningDrawer(CUICEbyCombinedDesign* document);
CDesignTransformationShare* selectedShare(CUICEbyCombinedDesign* document);

// A touch on the design view chooses the handle under it.
class CUIActionBoundingBoxBulletSelector : public UIF::IUIFActionPosCB {
public:
    explicit CUIActionBoundingBoxBulletSelector(CUICEbyCombinedDesign* document);
    void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

private:
    CUICEbyCombinedDesign* mDocument;
};

// The drawer operation one action runs.
class CUIActionDesignPositioning : public UICI::IUIAction {
public:
    enum EOperation : std::int32_t { eConfirm, ePush, ePop, eResetPositioning, eResetCollections };
    CUIActionDesignPositioning(CUICEbyCombinedDesign* document, EOperation operation);
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    EOperation getOperation() const { return mOperation; }

private:
    CUICEbyCombinedDesign* mDocument;
    EOperation mOperation;
};

class CUIActionSetBoundingBoxBullet : public CUIActionDesignPositioning {
public:
    explicit CUIActionSetBoundingBoxBullet(CUICEbyCombinedDesign* document)
        : CUIActionDesignPositioning(document, eConfirm)
    {
    }
};

class CUIActionDesignPositioningPushTransformations : public CUIActionDesignPositioning {
public:
    explicit CUIActionDesignPositioningPushTransformations(CUICEbyCombinedDesign* document)
        : CUIActionDesignPositioning(document, ePush)
    {
    }
};

class CUIActionDesignPositioningPopTransformations : public CUIActionDesignPositioning {
public:
    explicit CUIActionDesignPositioningPopTransformations(CUICEbyCombinedDesign* document)
        : CUIActionDesignPositioning(document, ePop)
    {
    }
};

class CUIActionResetDesignPositioning : public CUIActionDesignPositioning {
public:
    explicit CUIActionResetDesignPositioning(CUICEbyCombinedDesign* document)
        : CUIActionDesignPositioning(document, eResetPositioning)
    {
    }
};

class CUIActionResetBulletAndMarkerCollections : public CUIActionDesignPositioning {
public:
    explicit CUIActionResetBulletAndMarkerCollections(CUICEbyCombinedDesign* document)
        : CUIActionDesignPositioning(document, eResetCollections)
    {
    }
};

} // namespace UICEby
