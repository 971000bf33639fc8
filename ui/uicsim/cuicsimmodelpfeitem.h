#pragma once

#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "io/pfei/cmsgpfeiteminitialized.h"
#include "io/pfei/cmsgpfeitemvaluechanged.h"
#include "ui/uif/cuifdefaultvaluemodel.h"

#include <string>

namespace UICSim {

// The value model of one emulated machine item: it shows the value the
// emulator reports, and setting it asks the emulator for a new value.
// Built and used on the UI thread, where the item messages reach it.
class CUICSimModelPFEItem : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
                            public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver,
                            public UIF::CUIFDefaultValueModel,
                            public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
public:
    explicit CUICSimModelPFEItem(std::string itemName);
    ~CUICSimModelPFEItem() override;

    const std::string& getItemName() const { return mItemName; }

    float getDisplayValue() override { return static_cast<float>(mItemValue * mItemFactor); }
    float getValue() override { return static_cast<float>(mItemValue); }
    // The value goes to the emulator; the model follows its report.
    void setValue(float value) override;
    // From the item's value: the stored value of the base is never written.
    bool isSelected() override { return getValue() != getDefault(); }

    void onMessage(const PFEI::CMsgPFEItemValueChanged& message) override;
    void onInitialized(const PFEI::CMsgPFEItemInitialized& message) override;

private:
    std::string mItemName;
    double mItemValue = 0.0;
    double mItemFactor = 1.0;
};

} // namespace UICSim
