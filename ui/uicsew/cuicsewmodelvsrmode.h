#pragma once

#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <map>

namespace UICSew {

// The value model of the stitch-regulator mode selector: it mirrors VSR_MODE
// (1 to 4), forces mode 4 in the free-hand sub mode and restores the mode
// before afterwards, and has the sewing control show the category of the
// mode, reselecting the pattern last used in it. One per process; UI thread
// only.
class CUICSewModelVSRMode : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                            public UIF::CUIFValueModel,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                            public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
                            public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                            public CUICSewControl::ISewControlCB {
public:
    static constexpr std::int32_t kStitchRegulatorRunMode = 6;
    static constexpr std::int32_t kFreeHandSubMode = 5;
    static constexpr std::int32_t kVSRSewingSubMode = 6;
    static constexpr std::int32_t kFreeHandMode = 4;
    static constexpr std::int32_t kCategoryVSR = 9;
    static constexpr std::int32_t kCategoryVSR3 = 10;

    // Made on the first call, with one reference kept.
    static CUICSewModelVSRMode* getInstance();
    // The one made so far, null before the first call; makes none.
    static CUICSewModelVSRMode* findInstance();
    // Lets the kept reference go (the process never does; tests do).
    static void destroyInstance();

    ~CUICSewModelVSRMode() override;

    // Leaves the control it had, if any, first.
    void setSewControl(CUICSewControl* control);
    CUICSewControl* getSewControl() const { return mSewControl; }

    float getValue() override { return static_cast<float>(mMode); }
    float getMin() override { return 0.0F; }
    float getMax() override { return 3.0F; }
    float getDefault() override { return 0.0F; }
    void setValue(float value) override;
    bool isVisible() override { return mMode != kFreeHandMode; }
    bool isEnabled() override { return true; }

    void onPatternSelected(const PCC::CCatalogNodePtr& entry) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;

    std::int32_t getMode() const { return mMode; }
    std::int32_t getPreviousMode() const { return mPreviousMode; }

private:
    CUICSewModelVSRMode();
    void changeMode(std::int32_t mode);
    void listen(bool on);

    std::int32_t mMode = 1;
    std::int32_t mPreviousMode = 1;
    std::map<std::int32_t, PARI::CParameterPtr> mNodeSelectors;
    CUICSewControl* mSewControl = nullptr;
    bool mListening = false;
};

} // namespace UICSew
