#pragma once

#include "parameters/pari/cparameter.h"
#include "ui/uici/cuiparametercb.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuiftextprovider.h"

#include <cstdint>
#include <string>

namespace UICI {

class CUIParameters;

// The value model of one machine parameter, with the per-parameter rules
// of its range, its state and its text. Reference counted; its map holds
// it without a reference.
class CUIParamAdapter : public CUIParameterCB, public UIF::CUIFValueModel {
public:
    using TOwner = CUIParameters;
    // The adapter's fixed text per parameter, re-formatted after a change.
    class CValueTextProvider : public UIF::IUIFTextProvider {
    public:
        explicit CValueTextProvider(CUIParamAdapter* adapter);
        const char* getText() override;
        void setDirty() { mDirty = true; }
        void detach() { mAdapter = nullptr; }

    private:
        CUIParamAdapter* mAdapter;
        bool mDirty = true;
        std::string mText;
    };

    explicit CUIParamAdapter(std::int32_t id);
    ~CUIParamAdapter() override;

    std::int32_t getParameterId() const override { return mId; }
    void onParameter(const PARI::CParameterPtr& parameter) override;
    const PARI::CParameterPtr& getParameter() const { return mParameter; }

    // Set by the map; none detaches the adapter, which then sends nothing.
    void setOwner(CUIParameters* owner) { mOwner = owner; }
    CUIParameters* getOwner() const { return mOwner; }

    float getValue() override;
    float getDefault() override;
    float getMax() override;
    float getMin() override;
    void setValue(float value) override;
    bool isActive() override;
    bool isEnabled() override;
    bool isSelected() override;
    bool isVisible() override;
    UIF::IUIFTextProvider* getTextProvider() override;

    // The text of the stored parameter, empty without a value.
    std::string formatText();

private:
    std::int32_t mId;
    PARI::CParameterPtr mParameter;
    CUIParameters* mOwner = nullptr;
    CValueTextProvider* mTextProvider = nullptr;
};

} // namespace UICI
