#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifvaluemodel.h"

#include <array>
#include <string>

namespace UIF {
class CUIFSimpleTextProvider;
}

namespace UIMRX {

// The lower bobbin's fill level (a percentage) as the bobbin indicators show
// it: a level class 0 to 3 (3 nearly empty), the level as text and the
// warning flag. One instance for the UI, made on first request and freed
// with its last holder. Read-only. UI thread.
class CUIModelLowerBobbinFillLevel : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                     public UIF::CUIFValueModel {
public:
    static CUIModelLowerBobbinFillLevel* getInstance();
    ~CUIModelLowerBobbinFillLevel() override;
    CUIModelLowerBobbinFillLevel(const CUIModelLowerBobbinFillLevel&) = delete;
    CUIModelLowerBobbinFillLevel& operator=(const CUIModelLowerBobbinFillLevel&) = delete;

    UIF::IUIFTextProvider* getTextProvider() override;
    // At 18 % or less while the lower-thread monitor is on and threadless
    // stitching off; a parameter without a value does not count.
    bool isSelected() override;
    float getDefault() override { return 0.0F; }
    float getMin() override { return 0.0F; }
    float getMax() override { return 3.0F; }
    float getValue() override;
    void setValue(float) override {}
    void setDefault(float) override {}
    void setMax(float) override {}
    void setMin(float) override {}

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    // The fill level; 100 without a finite numeric value.
    static double fillLevel();
    static std::int32_t levelOf(double level);
    // "<8%" at 8 or less, else the whole part and "%" (clamped to int).
    static std::string textOf(double level);

private:
    CUIModelLowerBobbinFillLevel();
    void refreshText();

    // The text the provider reads in place, terminator included.
    std::array<char, 31> mText{};
    UIF::CUIFSimpleTextProvider* mTextProvider = nullptr;
};

} // namespace UIMRX
