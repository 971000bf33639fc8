#pragma once

#include "parameters/pari/cparameter.h"
#include "ui/uici/cuiparametercb.h"
#include "ui/uici/cuivalueformat.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuiftextprovider.h"

#include <cstdint>
#include <string>

namespace UICI {

class CUIGenericParameters;
class CUIGenericParamAdapter;

// The base of the generic adapter's two text providers: re-formats only
// after a change; reads the empty text once the adapter is gone.
class CUIGenericTextProviderBase : public UIF::IUIFTextProvider {
public:
    const char* getText() override;
    void setDirty() { mDirty = true; }
    void detach() { mAdapter = nullptr; }

protected:
    explicit CUIGenericTextProviderBase(CUIGenericParamAdapter* adapter);
    virtual std::string format(CUIGenericParamAdapter& adapter) = 0;

private:
    CUIGenericParamAdapter* mAdapter;
    bool mDirty = true;
    std::string mText;
};

// The text by the layout's format.
class CUIGenericParamTextProvider : public CUIGenericTextProviderBase {
public:
    CUIGenericParamTextProvider(CUIGenericParamAdapter* adapter, const std::string& format);

protected:
    std::string format(CUIGenericParamAdapter& adapter) override;

private:
    CUIValueFormat mFormat;
};

// The text of a generic adapter without a format.
class CValueTextProvider : public CUIGenericTextProviderBase {
public:
    explicit CValueTextProvider(CUIGenericParamAdapter* adapter);

protected:
    std::string format(CUIGenericParamAdapter& adapter) override;
};

// The value model of one machine parameter whose text comes from a format
// the layout gives. Reference counted; its map holds it without a
// reference.
class CUIGenericParamAdapter : public UIF::CUIFValueModel, public CUIGenericParameterCB {
public:
    using TOwner = CUIGenericParameters;
    CUIGenericParamAdapter(std::int32_t id, std::string format);
    ~CUIGenericParamAdapter() override;

    std::int32_t getParameterId() const override { return mId; }
    void onParameter(const PARI::CParameterPtr& parameter) override;
    const PARI::CParameterPtr& getParameter() const { return mParameter; }
    const std::string& getFormat() const { return mFormat; }

    void setOwner(CUIGenericParameters* owner) { mOwner = owner; }
    CUIGenericParameters* getOwner() const { return mOwner; }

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

private:
    std::int32_t mId;
    std::string mFormat;
    PARI::CParameterPtr mParameter;
    CUIGenericParameters* mOwner = nullptr;
    CUIGenericParamTextProvider* mFormatProvider = nullptr;
    CValueTextProvider* mValueProvider = nullptr;
};

} // namespace UICI
