#pragma once

#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "io/pfei/cmsgpfeiteminitialized.h"
#include "io/pfei/cmsgpfeitemvaluechanged.h"
#include "peg/PegTypes.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <string>

namespace UICSim {

// The value model of one emulated machine item: it shows the value the
// emulator reports, and setting it asks the emulator for a new value.
// Built and used on the UI thread, where the item messages reach it.
class CUICSimModelPFEItem : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
                            public PFEI::CLatestItemValueReceiver,
                            public UIF::CUIFDefaultValueModel,
                            public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
public:
    // An indicator of the value as an angle, painted onto the widget: one
    // unit of value a full turn, the default straight up.
    class CAngleDrawer : public UIF::IUIFBitmapProvider {
    public:
        struct SGeometry {
            std::int32_t angle = 0; // degrees, 0 to 359, counter-clockwise from the right
            PegPoint centre;
            PegPoint tip;
        };

        explicit CAngleDrawer(CUICSimModelPFEItem& model)
            : mModel(model)
        {
        }
        PegBitmap* getBitmap() override { return nullptr; }
        void drawDirect(PegThing* thing) override;
        // False for a value that is no number: nothing is drawn.
        static bool geometry(double value, double defaultValue, const PegRect& client, SGeometry& out);

    private:
        CUICSimModelPFEItem& mModel;
    };

    explicit CUICSimModelPFEItem(std::string itemName, bool showsAngle = false);
    ~CUICSimModelPFEItem() override;

    // The angle drawer with showsAngle (made on first call), else none.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;

    const std::string& getItemName() const { return mItemName; }

    float getDisplayValue() override { return static_cast<float>(mItemValue * mItemFactor); }
    float getValue() override { return static_cast<float>(mItemValue); }
    // The value goes to the emulator; the model follows its report.
    void setValue(float value) override;
    // From the item's value: the stored value of the base is never written.
    bool isSelected() override { return getValue() != getDefault(); }

    void onLatestValue(double value) override;
    void onInitialized(const PFEI::CMsgPFEItemInitialized& message) override;

private:
    std::string mItemName;
    double mItemValue = 0.0;
    double mItemFactor = 1.0;
    bool mShowsAngle;
    CAngleDrawer* mAngleDrawer = nullptr;
};

} // namespace UICSim
