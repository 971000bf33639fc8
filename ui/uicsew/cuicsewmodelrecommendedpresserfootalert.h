#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifpresentationmodel.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace UICSew {

class CUICSewTextInPlace;

// Whether the attached presser foot is the one recommended for the
// selected pattern (0), an accepted alternative (1) or neither (2, the
// alert), with the attached foot's name as shown. One per process; it
// lives while a holder keeps a reference. UI thread.
class CUICSewModelRecommendedPresserFootAlert : public UIF::CUIFPresentationModel,
                                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    // The longest foot name shown, cut at a character boundary.
    static constexpr std::size_t kMaxFootText = 51;

    // Made on the first call (without a reference), the same one later.
    static CUICSewModelRecommendedPresserFootAlert* getInstance();
    ~CUICSewModelRecommendedPresserFootAlert() override;

    UIF::IUIFTextProvider* getTextProvider() override;
    bool isActive() override { return mAlertState == 2; }
    bool isSelected() override { return mAlertState == 1; }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    std::int32_t getAlertState() const { return mAlertState; }
    const std::string& getFootText() const { return mFootText; }

    // The text with its C variant swapped: a trailing C goes, otherwise a
    // C is appended; empty stays empty.
    static std::string cTwin(const std::string& text);

private:
    CUICSewModelRecommendedPresserFootAlert();
    void compute();

    std::int32_t mAlertState = 2;
    std::string mFootText;
    CUICSewTextInPlace* mTextProvider = nullptr;
};

} // namespace UICSew
