#pragma once

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/paramids.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF {
class CUIFLoadableBitmapProvider;
class CUIFSimpleTextProvider;
} // namespace UIF

namespace UICUtil {

// The UI's one model of the presser feet: the feet the machine knows as a
// list (filtered by the typed foot number and, on request, to the feet
// that suit the stitch), the attached and the recommended foot and their
// pictures. Everything follows the foot parameters. UI thread.
class CUIModelFoot : public UIF::CUIFValueModel,
                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                     public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                     public UIF::CUIFModelCB,
                     public CUIModelText::ITextCB,
                     public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver {
public:
    static constexpr const char* kFamilyPrefix = "FAMILY";
    static constexpr const char* kDefaultFoot = "1C";
    static constexpr const char* kImagePrefix = "presser_foot_";
    static constexpr const char* kBigImagePrefix = "presser_foot_big_";
    // The end marker of the run modes: none seen yet.
    static constexpr std::int32_t kNoRunMode = 10;

    // One foot of the list: 0 when it does not suit, 2 when it suits and is
    // attached, else 1.
    class CFootItemModel : public UIF::CUIFValueModel {
    public:
        explicit CFootItemModel(const std::string& name);
        ~CFootItemModel() override;
        float getValue() override;
        float getMin() override { return 0.0F; }
        float getMax() override { return 2.0F; }
        bool isSelected() override;
        const char* getHelpId() override { return mHelpId.c_str(); }
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        // None while there is a picture.
        UIF::IUIFTextProvider* getTextProvider() override;
        const PARI::CParameterPtr& getFoot() const { return mFoot; }
        const std::string& getName() const { return mName; }

    private:
        std::string mName;
        // The change request that chooses the foot.
        PARI::CParameterPtr mFoot;
        std::string mHelpId;
        UIF::CUIFLoadableBitmapProvider* mPicture = nullptr;
        UIF::CUIFSimpleTextProvider* mText = nullptr;
    };

    // A foot shown as a picture and a text, both made on first use and
    // dropped when the foot parameters change.
    class CFootPictureModel : public UIF::CUIFPresentationModel,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        CFootPictureModel();
        ~CFootPictureModel() override;
        virtual std::string getName() const = 0;
        // The name without a variant's "N".
        UIF::IUIFTextProvider* getTextProvider() override;

    protected:
        void dropCache();

        UIF::CUIFLoadableBitmapProvider* mPicture = nullptr;
        UIF::CUIFSimpleTextProvider* mText = nullptr;
    };

    // The attached foot as the machine has it: the default foot while none
    // is attached, the recommendation for a foot family.
    class CModelRealFoot : public CFootPictureModel {
    public:
        CModelRealFoot();
        std::string getName() const override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        bool isSelected() override;
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    private:
        std::string mName;
    };

    // The foot the current stitch recommends; empty without one.
    class CModelRecommendedFoot : public CFootPictureModel {
    public:
        std::string getName() const override;
        const char* getHelpId() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        bool isSelected() override;
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    private:
        std::string mHelpId;
    };

    // On: only the feet that suit the stitch are listed.
    class CModelSmileyFilter : public UIF::CUIFValueModel {
    public:
        float getValue() override { return mValue; }
        float getMin() override { return 0.0F; }
        float getMax() override { return 1.0F; }
        bool isSelected() override { return mValue > 0.0F; }
        void setValue(float value) override { change(mValue, value); }

    private:
        float mValue = 0.0F;
    };

    // Asks for the recommended foot; when it is attached already, says the
    // foot is not recognised, so that the machine looks again.
    class CActionSelectRecommendedFoot : public UIF::IUIFActionCB,
                                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
    public:
        void execute(UIF::CUIFWidget* widget) override;
    };

    // Made on the first call, on the UI thread.
    static CUIModelFoot* getInstance();
    // The instance when there is one.
    static CUIModelFoot* findInstance();
    // Lets go of the instance's first reference. The UI does at its end;
    // tests do between cases.
    static void releaseInstance();
    // Back to no run mode seen. The process never calls it; tests do.
    static void resetLastRunMode();

    ~CUIModelFoot() override;

    CModelRealFoot* getRealFootModel();
    CModelRecommendedFoot* getRecommendedFootModel();
    CModelSmileyFilter* getSmileyFilter() { return mSmiley; }
    CUIModelText* getTextModel() { return mText; }

    // The list of feet.
    float getMax() override { return static_cast<float>(mItems.size()) - 1.0F; }
    float getMin() override { return 0.0F; }
    UIF::CUIFPresentationModel* getItemModel(float index) override;
    // The item of the attached foot, -1 when none.
    float getValue() override;
    // Another foot asks for that foot; the attached one again says it is
    // not recognised.
    void setValue(float value) override;
    bool isActive() override { return mUnsuitable; }
    bool isSelected() override;
    // The attached foot's suitability first.
    void notifyListeners() override;

    // The list's spelling of a name: as it is, else with "N" appended when
    // the list has that, else as it is.
    std::string resolveName(const std::string& name) const;
    // True without a foot or a recommendation; otherwise the name without
    // one trailing "N" is the recommendation or one of the alternatives.
    static bool isSuitable(const PARI::CParameterPtr& foot);
    std::vector<std::string> getNames() const;

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    // The smiley filter.
    void modelChanged() override;
    void onTextCleared() override;
    void onTextChanged(float value) override;
    using CUIModelText::ITextCB::onTextChanged;

private:
    CUIModelFoot();
    void rebuild();
    void build();
    void releaseItems();

    std::int32_t mListId = PARI::ZEL_PRESSER_FOOT_POSSIBLE_NAMES;
    bool mUnsuitable = false;
    std::string mFilter;
    std::vector<CFootItemModel*> mItems;
    CModelRealFoot* mRealFoot = nullptr;
    CModelRecommendedFoot* mRecommendedFoot = nullptr;
    CModelSmileyFilter* mSmiley = nullptr;
    CUIModelText* mText = nullptr;
};

} // namespace UICUtil
