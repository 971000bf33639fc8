#pragma once

#include "parameters/pari/iappscope.h"
#include "ui/uicutil/cuiselfreference.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UICUtil {

class CUIActionParamResetAllToFactory;

// Which settings a reset to factory values covers (0 the sewing settings,
// 1 the embroidery settings, 2 both) and the action that resets them, after
// an optional companion action. The reset action is made at create; a
// choice made before is kept for it.
class CUIModelResetToFactory : public UICI::IUIThing, public UIF::CUIFValueModel {
public:
    static constexpr std::int32_t kSewingScope = 8;
    static constexpr std::int32_t kEmbroideryScope = 4;
    static constexpr std::int32_t kBothScopes = 12;

    // With a companion, the listener (if any) is told every scope chosen.
    CUIModelResetToFactory(
        std::int32_t scope, UICI::IUIAction* companion = nullptr, PARI::IAppScope* listener = nullptr);
    ~CUIModelResetToFactory() override;

    // The action a button runs: the companion, then the reset; none before
    // create.
    UICI::IUIAction* getAction() const { return mToRun; }
    CUIActionParamResetAllToFactory* getResetAction() const { return mReset; }
    std::int32_t getScope() const { return mScope; }

    float getValue() override;
    float getMin() override { return 0.0F; }
    float getMax() override { return 2.0F; }
    float getDefault() override { return -1.0F; }
    void setValue(float value) override;

    bool create() override;
    void terminate() override;

private:
    void tellScope();

    std::int32_t mScope;
    UICI::IUIAction* mCompanion = nullptr;
    PARI::IAppScope* mListener = nullptr;
    // Owned: a container is not deleted by its last release.
    UICI::CUIActionContainer* mContainer = nullptr;
    CUIActionParamResetAllToFactory* mReset = nullptr;
    UICI::IUIAction* mToRun = nullptr;
    CUISelfReference mSelf;
};

} // namespace UICUtil
