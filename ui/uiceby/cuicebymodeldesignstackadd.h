#pragma once

#include "ui/uiceby/iuiebydesigncb.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <cstdint>
#include <vector>

class OMReactive;
struct PegBitmap;

namespace UIF {
class CUIFSimpleTextProvider;
}

namespace UICEby {

class CUICEbyCombinedDesign;

// The design stack: one tile per design of the document, one for the
// combined design as a whole and one after the last that adds a design. Its
// value is the selected design. One per process. UI thread.
class CUICEbyModelDesignStackAdd : public UIF::CUIFValueModel, public IUIEbyDesignCB {
public:
    // One tile: a tilted thumbnail of its design and its number.
    class CModelDesign : public UIF::CUIFPresentationModel, public IUIEbyDesignCB {
    public:
        // Paints the design once into a bitmap of the widget's size and
        // blits it from then on.
        class CDesignDrawer : public UIF::IUIFBitmapProvider {
        public:
            CDesignDrawer(CUICEbyCombinedDesign* document, std::int32_t index);
            ~CDesignDrawer() override;
            PegBitmap* getBitmap() override { return mBitmap; }
            void drawDirect(PegThing* thing) override;
            // The box a thumbnail fits: never less tall than wide.
            static void thumbnailBox(CUICEbyCombinedDesign& document, std::int32_t index, std::int32_t& minX,
                std::int32_t& maxY, std::int32_t& maxX, std::int32_t& minY);

        private:
            PegBitmap* mBitmap = nullptr;
            std::int32_t mIndex;
            CUICEbyCombinedDesign* mDocument;
        };

        CModelDesign(CUICEbyCombinedDesign* document, std::int32_t index);
        ~CModelDesign() override;

        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        bool isActive() override;
        bool isSelected() override;
        void onDesignChanged(bool restartRedraw, int reason) override;
        bool hasDrawer() const { return mDrawer != nullptr; }

    private:
        std::int32_t mIndex;
        CDesignDrawer* mDrawer = nullptr;
        CUICEbyCombinedDesign* mDocument;
        UIF::CUIFSimpleTextProvider* mNumber = nullptr;
    };

    // Whether stepping to the next (0) or previous (1) design is possible.
    class CModelCanSelectDesign : public UIF::CUIFPresentationModel, public IUIEbyDesignCB {
    public:
        CModelCanSelectDesign(CUICEbyCombinedDesign* document, std::int32_t direction);
        ~CModelCanSelectDesign() override;
        bool isEnabled() override;
        void onDesignChanged(bool restartRedraw, int reason) override;

    private:
        std::int32_t mDirection;
        CUICEbyCombinedDesign* mDocument;
    };

    class CActionSelectDesign : public UIF::IUIFActionCB {
    public:
        CActionSelectDesign(CUICEbyModelDesignStackAdd* stack, std::int32_t direction)
            : mDirection(direction)
            , mStack(stack)
        {
        }
        void execute(UIF::CUIFWidget* widget) override;

    private:
        std::int32_t mDirection;
        CUICEbyModelDesignStackAdd* mStack;
    };

    // Registers the builder's add-design action with the stack.
    class CActionAddDesign : public UIF::IUIFActionCB {
    public:
        CActionAddDesign(CUICEbyModelDesignStackAdd* stack, UIF::IUIFActionCB* action);
        ~CActionAddDesign() override;
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CUICEbyModelDesignStackAdd* mStack;
        UIF::IUIFActionCB* mAction;
    };

    // The process's stack, made on the first call (both arguments required).
    static CUICEbyModelDesignStackAdd* getInstance(CUICEbyCombinedDesign* document, OMReactive* owner);
    static CUICEbyModelDesignStackAdd* findInstance() { return slot(); }
    // Lets the process's stack go: it stops watching the document at once
    // and is deleted now, or by the last list still showing it.
    static void releaseInstance();
    ~CUICEbyModelDesignStackAdd() override;

    float getValue() override;
    float getMax() override;
    float getMin() override;
    void setValue(float value) override;
    UIF::CUIFPresentationModel* getItemModel(float value) override;
    void onDesignChanged(bool restartRedraw, int reason) override;

    CModelCanSelectDesign* createModelCanSelectDesign(std::int32_t direction);
    void registerAddDesignAction(UIF::IUIFActionCB* action);
    std::size_t getItemModelCount() const;

private:
    CUICEbyModelDesignStackAdd(CUICEbyCombinedDesign* document, OMReactive* owner);
    static CUICEbyModelDesignStackAdd*& slot();
    void dropItemModels();

    std::vector<CModelDesign*> mItemModels;
    CUICEbyCombinedDesign* mDocument;
    OMReactive* mOwner;
    UIF::IUIFActionCB* mAddDesign = nullptr;
};

} // namespace UICEby
