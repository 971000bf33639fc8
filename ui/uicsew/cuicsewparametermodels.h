#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UICSew {

class CUICSewModelRecommendedPresserFootAlert;

// The small models of the sewing and stitch-regulator screens over machine
// parameters. Each subscribes to its ids when it is made, tells its
// listeners of every change and answers from the last published values.
// The single ones are made by the first getInstance and forget themselves
// when they go. UI thread.

// Whether the stitch settings differ from the pattern's defaults. It holds
// the recommended-foot alert while it lives.
class CUICSewModelAttributesChanged : public UIF::CUIFPresentationModel,
                                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    static CUICSewModelAttributesChanged* getInstance();
    ~CUICSewModelAttributesChanged() override;
    bool isSelected() override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    CUICSewModelAttributesChanged();
    CUICSewModelRecommendedPresserFootAlert* mAlert = nullptr;
};

// The balance button: shown on machines with one of the three balances,
// selected (value 1) while one is away from its default.
class CUICSewModelBalanceFFYFFXUFY : public UIF::CUIFValueModel,
                                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    CUICSewModelBalanceFFYFFXUFY();
    float getValue() override;
    float getMax() override { return 1.0F; }
    bool isSelected() override { return getValue() != 0.0F; }
    bool isVisible() override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
};

// Whether the selected pattern has a pattern number.
class CUICSewModelHasPatternNumber : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                     public UIF::CUIFValueModel {
public:
    static CUICSewModelHasPatternNumber* getInstance();
    ~CUICSewModelHasPatternNumber() override;
    bool isSelected() override;
    float getValue() override { return isSelected() ? 1.0F : 0.0F; }
    float getMax() override { return 1.0F; }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    CUICSewModelHasPatternNumber();
};

// Whether the selected pattern is a darning stitch (it has a darning
// length).
class CUICSewModelIsDarningStitch : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                    public UIF::CUIFValueModel {
public:
    static CUICSewModelIsDarningStitch* getInstance();
    ~CUICSewModelIsDarningStitch() override;
    bool isSelected() override;
    float getValue() override { return isSelected() ? 1.0F : 0.0F; }
    float getMax() override { return 1.0F; }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    CUICSewModelIsDarningStitch();
};

// One length-control button, by its function 0 to 6: its state follows
// SEW_LENGTH_CONTROL_MODE and the counters, pressing it asks for the
// counter or mode it stands for.
class CUICSewModelLengthControlMode : public UIF::CUIFValueModel,
                                      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    explicit CUICSewModelLengthControlMode(std::int32_t mode);
    bool isActive() override;
    bool isEnabled() override;
    bool isSelected() override;
    float getValue() override { return isSelected() ? 1.0F : 0.0F; }
    float getMax() override { return 1.0F; }
    // The value is not read: the button does what its function says.
    void setValue(float value) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    std::int32_t getMode() const { return mMode; }

private:
    std::int32_t mMode;
};

// Active while the pattern at its scale is wider than every opening of the
// stitch plate.
class CUICSewModelStitchPlateAlerted : public UIF::CUIFPresentationModel,
                                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    static CUICSewModelStitchPlateAlerted* getInstance();
    ~CUICSewModelStitchPlateAlerted() override;
    bool isActive() override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    CUICSewModelStitchPlateAlerted();
};

// The tapering style 0 to 4: 0 to 3 set centre line and angle, 4 is the
// user's own and keeps the style whatever the parameters say.
class CUICSewModelTaperingStyles : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                   public UIF::CUIFValueModel,
                                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr std::int32_t kOwnStyle = 4;
    static CUICSewModelTaperingStyles* getInstance();
    ~CUICSewModelTaperingStyles() override;
    float getValue() override { return static_cast<float>(mStyle); }
    float getMax() override { return 4.0F; }
    void setValue(float value) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    CUICSewModelTaperingStyles();
    std::int32_t mStyle = 0;
};

} // namespace UICSew
