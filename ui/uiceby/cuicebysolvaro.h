#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/creadparamset.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UICI {
class CUIParamAdapter;
}

namespace UIF {
class IUIFBitmapProvider;
class IUIFTextProvider;
} // namespace UIF

// The advice screens of embroidery: technique, then fabric, then the
// settings the pair recommends (a prepared design and the machine
// parameters), read from the stored object "EbySolvaro". UI thread.
namespace UICEby {

class CUICEbyCombinedDesign;
class CUICEbyControl;
class CUICEbyDesignLoader;
class CUICEbySolvaroBreadCrumb;
class CUICEbySolvaroGenericList;

// Where a list tells its choice.
class IUICEbySolvaroAction {
public:
    virtual ~IUICEbySolvaroAction() = default;
    virtual void onSelect(class CUICEbyGenericValue* item, CUICEbySolvaroGenericList* list) = 0;
};

// The common part of a technique, a fabric and the selection proxy: the
// shown label, image and help, the fabric's parameters, and the adapters of
// the settings page.
class CUICEbyGenericValue : public UIF::CUIFDefaultPresentationModel,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr float kDefaultThreadTension = 0.275F;

    CUICEbyGenericValue(CUICEbyDesignLoader* loader, CUICEbyCombinedDesign* document, CUICEbyControl* control);
    ~CUICEbyGenericValue() override;

    virtual void apply();
    virtual CUICEbySolvaroBreadCrumb* getBreadCrumb() { return nullptr; }
    // Made on first request and kept.
    virtual UICI::CUIParamAdapter* getParamAdapter(std::int32_t id);
    virtual PARI::CParameterPtr getParameter(std::int32_t id);
    virtual const char* getTypeName() const = 0;
    virtual std::int32_t getIndex() const { return 0; }
    virtual std::vector<CUICEbyGenericValue*> getChildren() { return {}; }

    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    const char* getHelpId() override { return mHelp.empty() ? nullptr : mHelp.c_str(); }

    const std::string& getLabel() const { return mLabel; }
    PARI::CReadParamSet& getParameters() { return mParameters; }
    const std::vector<UICI::CUIParamAdapter*>& getParamAdapters() const { return mParamAdapters; }

protected:
    // The settings of a fabric: its design, then its parameters.
    void applySettings();
    void describeRow(SERI::ISerContext& sink);

    std::string mLabel;
    std::string mImage;
    std::string mHelp;
    std::uint16_t mObjectId = 1;
    PARI::CReadParamSet mParameters;
    CUICEbyCombinedDesign* mDocument;
    CUICEbyControl* mControl;
    CUICEbyDesignLoader* mLoader;

private:
    UIF::IUIFBitmapProvider* mBitmapProvider = nullptr;
    UIF::IUIFTextProvider* mTextProvider = nullptr;
    std::vector<UICI::CUIParamAdapter*> mParamAdapters;
};

// The index of a technique or fabric in its name table, as a value.
class CUICEbySolvaroBreadCrumb : public UIF::CUIFValueModel {
public:
    explicit CUICEbySolvaroBreadCrumb(std::int32_t index)
        : mIndex(index)
    {
    }
    float getValue() override { return static_cast<float>(mIndex); }

private:
    std::int32_t mIndex;
};

// The crumb of the chosen item; 0 without one.
class CUICEbySolvaroBreadCrumbProxy : public CUICEbySolvaroBreadCrumb {
public:
    CUICEbySolvaroBreadCrumbProxy()
        : CUICEbySolvaroBreadCrumb(0)
    {
    }
    ~CUICEbySolvaroBreadCrumbProxy() override;
    float getValue() override { return mTarget != nullptr ? mTarget->getValue() : 0.0F; }
    void setTarget(CUICEbySolvaroBreadCrumb* target);

private:
    CUICEbySolvaroBreadCrumb* mTarget = nullptr;
};

class CUICEbyFabric;

class CUICEbyTechnic : public CUICEbyGenericValue, public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    using CUICEbyGenericValue::CUICEbyGenericValue;
    ~CUICEbyTechnic() override;

    // "BobbinWork" switches the bobbin work on.
    void apply() override;
    CUICEbySolvaroBreadCrumb* getBreadCrumb() override;
    const char* getTypeName() const override { return "EbyTechnic"; }
    std::int32_t getIndex() const override;
    std::vector<CUICEbyGenericValue*> getChildren() override;

    const char* getClassName() const override { return "EbyTechnic"; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // Every class name makes a fabric of this technique.
    SERI::IComplexType* create(const char* className) override;

    const std::vector<CUICEbyFabric*>& getFabrics() const { return mFabrics; }

private:
    std::vector<CUICEbyFabric*> mFabrics;
    CUICEbySolvaroBreadCrumb* mCrumb = nullptr;
};

class CUICEbyFabric : public CUICEbyGenericValue, public SERI::IComplexType {
public:
    CUICEbyFabric(
        CUICEbyTechnic* technic, CUICEbyDesignLoader* loader, CUICEbyCombinedDesign* document, CUICEbyControl* control);
    ~CUICEbyFabric() override;

    void apply() override;
    CUICEbySolvaroBreadCrumb* getBreadCrumb() override;
    const char* getTypeName() const override { return "EbyFabric"; }
    std::int32_t getIndex() const override;

    const char* getClassName() const override { return "EbyFabric"; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

private:
    CUICEbyTechnic* mTechnic;
    CUICEbySolvaroBreadCrumb* mCrumb = nullptr;
};

// Stands for the chosen technique or fabric on the settings page.
class CUICEbyProxyGenericValue : public CUICEbyGenericValue {
public:
    using CUICEbyGenericValue::CUICEbyGenericValue;
    ~CUICEbyProxyGenericValue() override;

    // The settings page's adapters show the target's values.
    void setTarget(CUICEbyGenericValue* target);
    CUICEbyGenericValue* getTarget() const { return mTarget; }

    CUICEbySolvaroBreadCrumb* getBreadCrumb() override;
    PARI::CParameterPtr getParameter(std::int32_t id) override;
    const char* getTypeName() const override { return "EbyProxyGenericValue"; }
    std::int32_t getIndex() const override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    const char* getHelpId() override;
    UICI::CUIParamAdapter* getParamAdapter(std::int32_t id) override;

private:
    void show(UICI::CUIParamAdapter* adapter);
    CUICEbyGenericValue* mTarget = nullptr;
};

// A list of techniques or fabrics; its value is the chosen one.
class CUICEbySolvaroGenericList : public UIF::CUIFValueModel {
public:
    explicit CUICEbySolvaroGenericList(IUICEbySolvaroAction* owner)
        : mOwner(owner)
    {
    }
    ~CUICEbySolvaroGenericList() override;

    float getValue() override { return mValue; }
    float getMax() override { return static_cast<float>(mItems.size()) - 1.0F; }
    float getMin() override { return 0.0F; }
    UIF::CUIFPresentationModel* getItemModel(float value) override { return checkValue(value); }
    // An index outside the list is ignored.
    void setValue(float value) override;
    void setItems(const std::vector<CUICEbyGenericValue*>& items);
    CUICEbyGenericValue* checkValue(float value) const;
    CUICEbySolvaroBreadCrumbProxy* getBreadCrumbProxy();
    const std::vector<CUICEbyGenericValue*>& getItems() const { return mItems; }

private:
    void clearItems();

    std::vector<CUICEbyGenericValue*> mItems;
    float mValue = -1.0F;
    IUICEbySolvaroAction* mOwner;
    CUICEbySolvaroBreadCrumbProxy* mCrumb = nullptr;
};

// The stored advice: its techniques, each with its fabrics.
class CUICEbySolvaroConfiguration : public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    CUICEbySolvaroConfiguration(CUICEbyDesignLoader* loader, CUICEbyCombinedDesign* document, CUICEbyControl* control);
    ~CUICEbySolvaroConfiguration() override;

    // From the persistence manager; false without one or when it fails.
    bool load();
    std::vector<CUICEbyGenericValue*> getTechnics() const;

    const char* getClassName() const override { return "EbySolvaro"; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // Every class name makes a technique.
    SERI::IComplexType* create(const char* className) override;

private:
    void clear();

    std::uint16_t mObjectId = 1;
    std::vector<CUICEbyTechnic*> mTechnics;
    CUICEbyDesignLoader* mLoader;
    CUICEbyCombinedDesign* mDocument;
    CUICEbyControl* mControl;
};

class CUICEbySolvaroControl;

// Applies the chosen fabric's settings.
class CUICEbySolvaroAction : public UICI::IUIAction {
public:
    explicit CUICEbySolvaroAction(CUICEbySolvaroControl* control)
        : mControl(control)
    {
    }
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    void detach() { mControl = nullptr; }

private:
    CUICEbySolvaroControl* mControl;
};

// The three advice levels: the technique list, the fabric list of the chosen
// technique, the settings page of the chosen fabric. The level shown (0 to
// 2) is a model of its own, which the screens' view deck follows.
class CUICEbySolvaroControl : public UIF::CUIFDefaultValueModel, public IUICEbySolvaroAction {
public:
    explicit CUICEbySolvaroControl(CUICEbySolvaroConfiguration* configuration);
    ~CUICEbySolvaroControl() override;

    void fillTechnicList();
    void apply();
    void onSelect(CUICEbyGenericValue* item, CUICEbySolvaroGenericList* list) override;

    CUICEbySolvaroGenericList* getTechnicList() const { return mTechnicList; }
    CUICEbySolvaroGenericList* getFabricList() const { return mFabricList; }
    CUICEbyProxyGenericValue* getSelection() const { return mSelection; }
    UIF::CUIFDefaultValueModel* getLevelModel() const { return mLevelModel; }
    CUICEbySolvaroAction* getApplyAction() const { return mApplyAction; }

private:
    CUICEbySolvaroGenericList* mTechnicList = nullptr;
    CUICEbySolvaroGenericList* mFabricList = nullptr;
    CUICEbyProxyGenericValue* mSelection = nullptr;
    UIF::CUIFDefaultValueModel* mLevelModel = nullptr;
    CUICEbySolvaroAction* mApplyAction = nullptr;
    CUICEbySolvaroConfiguration* mConfiguration;
};

// The advice as a part of the embroidery sub-application.
class CUICEbySolvaroThing : public UICI::IUIThing {
public:
    CUICEbySolvaroThing(CUICEbyCombinedDesign* document, CUICEbyControl* control);
    ~CUICEbySolvaroThing() override;

    bool create() override;
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    // The stored advice is read.
    bool readConfiguration() override;
    bool resolveRelations() override { return true; }
    void terminate() override;

    CUICEbySolvaroConfiguration* getConfiguration() const { return mConfiguration; }
    CUICEbySolvaroControl* getControl() const { return mSolvaroControl; }

private:
    CUICEbyCombinedDesign* mDocument;
    CUICEbyControl* mControl;
    CUICEbyDesignLoader* mLoader = nullptr;
    CUICEbySolvaroConfiguration* mConfiguration = nullptr;
    CUICEbySolvaroControl* mSolvaroControl = nullptr;
};

} // namespace UICEby
