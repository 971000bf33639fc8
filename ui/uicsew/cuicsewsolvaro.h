#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/creadparamset.h"
#include "swc/swci/cmsgswcresetstitchsettings.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF {
class IUIFBitmapProvider;
class IUIFTextProvider;
} // namespace UIF

namespace UICI {
class CUIParamAdapter;
}

namespace UICSew {

// The fabric and technique advice of the sewing screens: a list of fabrics,
// each with its techniques, each technique with the parameter values advised
// for it, and an action that applies the chosen technique to the machine.
// Its value-model face is the fabric list; the content is read on first use
// from the persistence manager or else from the advice file. UI thread only.
class CUICSewSolvaro : public SERI::IComplexType,
                       public SERI::IComplexTypeFactory,
                       public UIF::CUIFValueModel,
                       public UICI::IUIThing,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr const char* kClassName = "SewSolvaro";
    static constexpr const char* kAdviceFile = "SewSolvaro1.xml";
    static constexpr std::uint32_t kApplyPeriodMs = 600;
    static constexpr std::uint32_t kParameterPauseMs = 50;

    // Stands for whatever value model is its target; without one it reads
    // minimum -1, maximum 0, value 0 and no rows.
    class CProxyValueModel : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
    public:
        ~CProxyValueModel() override;
        // Takes a reference to the new target and listens to it; none drops it.
        void setTarget(UIF::CUIFValueModel* target);
        UIF::CUIFValueModel* getTarget() const { return mTarget; }

        float getMin() override;
        float getMax() override;
        float getValue() override;
        void setValue(float value) override;
        UIF::CUIFPresentationModel* getItemModel(float value) override;
        void modelChanged() override { notifyListeners(); }

    private:
        UIF::CUIFValueModel* mTarget = nullptr;
    };

    // One fabric: its row in the fabric list and, at the same time, its
    // technique list.
    class CFabric : public SERI::IComplexType, public SERI::IComplexTypeFactory, public UIF::CUIFDefaultValueModel {
    public:
        static constexpr const char* kClassName = "Fabric";

        // One technique: its row in the technique list and the steps that
        // apply it.
        class CTechnic : public SERI::IComplexType,
                         public UIF::CUIFDefaultPresentationModel,
                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                         public MSGI::CMsgTimer::CMsgTimerReceiver,
                         public CUICSewControl::ISewControlCB,
                         public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsSender {
        public:
            static constexpr const char* kClassName = "CTechnic";
            enum EApplyState : std::int32_t { eIdle = 0, eSelectPattern = 1, eSendParameters = 2 };

            // The advice model must be given (asserted).
            explicit CTechnic(CUICSewSolvaro* advice);
            ~CTechnic() override;

            const char* getClassName() const override { return kClassName; }
            void describe(SERI::ISerContext& sink) override;
            std::uint16_t getObjectId() const override { return mObjectId; }
            void setObjectId(std::uint16_t id) override { mObjectId = id; }

            UIF::IUIFBitmapProvider* getBitmapProvider() override;
            UIF::IUIFTextProvider* getTextProvider() override;
            const char* getHelpId() override;

            // The first steps of applying this technique.
            void apply();
            void onPatternSelected(const PCC::CCatalogNodePtr& entry) override;
            void onApplyTimer();
            void onMessage(const MSGI::CMsgTimer&) override { onApplyTimer(); }

            std::int32_t getApplyState() const { return mApplyState; }
            // Between the reset of the stitch settings and the parameters.
            bool isPausing() const { return mPausing; }
            PARI::CReadParamSet& getParameters() { return mParameters; }
            const std::string& getLabel() const { return mLabel; }
            const std::string& getImage() const { return mImage; }
            const std::string& getHelp() const { return mHelp; }

        private:
            enum class EDeferred { Apply, PatternSelected };
            void selectPattern();
            void restartTimer();
            void finishParameters();

            std::string mHelp;
            std::string mImage;
            std::string mLabel;
            std::uint16_t mObjectId = 0;
            PARI::CReadParamSet mParameters;
            std::int32_t mApplyState = eIdle;
            CUICSewSolvaro* mAdvice;
            UIF::IUIFBitmapProvider* mBitmapProvider = nullptr;
            UIF::IUIFTextProvider* mTextProvider = nullptr;
            bool mPausing = false;
            bool mRegistered = false;
            // What reached the technique during the pause, in order.
            std::vector<EDeferred> mDeferred;
        };

        // The advice model must be given (asserted).
        explicit CFabric(CUICSewSolvaro* advice);
        ~CFabric() override;

        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;
        // Takes one reference to every technique read.
        void readFrom(SERI::IInputStreamer& streamer) override;
        std::uint16_t getObjectId() const override { return mObjectId; }
        void setObjectId(std::uint16_t id) override { mObjectId = id; }
        // A new technique of this fabric's advice model, whatever the name.
        SERI::IComplexType* create(const char* className) override;

        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        const char* getHelpId() override;
        bool isSelected() override;

        float getMin() override { return 0.0F; }
        float getMax() override;
        UIF::CUIFPresentationModel* getItemModel(float value) override;
        float getValue() override;
        void setValue(float value) override;

        // The first step of applying the advice model's chosen technique.
        void applySelectedTechnique();

        const std::vector<CTechnic*>& getTechniques() const { return mTechniques; }
        const std::string& getLabel() const { return mLabel; }

    private:
        std::string mHelp;
        std::string mImage;
        std::string mLabel;
        std::uint16_t mObjectId = 0;
        std::vector<CTechnic*> mTechniques;
        CUICSewSolvaro* mAdvice;
        UIF::IUIFBitmapProvider* mBitmapProvider = nullptr;
        UIF::IUIFTextProvider* mTextProvider = nullptr;
    };

    // Applies the chosen technique of the chosen fabric.
    class CActionApplySettings : public UICI::IUIAction {
    public:
        // The advice model must be given (asserted).
        explicit CActionApplySettings(CUICSewSolvaro* advice);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CUICSewSolvaro* mAdvice;
    };

    // The sewing control must be given (asserted); it is not owned.
    explicit CUICSewSolvaro(CUICSewControl* sewControl);
    ~CUICSewSolvaro() override;

    // The one-time set-up: one reference to itself, the stage and technique
    // list models, then the children's set-up.
    bool create() override;
    void terminate() override;

    // The fabric list.
    float getMin() override;
    float getMax() override;
    UIF::CUIFPresentationModel* getItemModel(float value) override;
    float getValue() override;
    void setValue(float value) override;

    // The advised value of the parameter under the chosen technique; one
    // adapter per id, made on first request.
    UIF::CUIFValueModel* getParamAdapter(std::int32_t id);
    UIF::CUIFValueModel* getParamModel(std::int32_t id) { return getParamAdapter(id); }
    // A new action over this model; the caller owns it.
    CActionApplySettings* createApplyAction();

    static UIF::CUIFValueModel* getFabricListModel(CUICSewSolvaro* advice);
    UIF::CUIFDefaultValueModel* getStageModel() const { return mStageModel; }
    CProxyValueModel* getTechniqueListModel() const { return mTechniqueListModel; }
    CUICSewControl* getSewControl() const { return mSewControl; }

    // The advice window renews the timers' thread each time it opens.
    void unbindReceivers() { mReceiversBound = false; }
    void clearReceiversAttached() { unbindReceivers(); }

    // Reads the content when it is not loaded yet, and binds the
    // techniques' timers to the calling thread when they are not bound.
    void ensureLoaded();
    void prepare() { ensureLoaded(); }
    // Reads the advice document; false (traced) when it could not be read.
    bool loadAdviceFile(const std::string& name);

    void selectFabric(std::int32_t index);
    void selectTechnique(std::int32_t index);

    // Serialisation.
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    // Takes one reference to every fabric read.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // A new fabric of this model, whatever the name.
    SERI::IComplexType* create(const char* className) override;

    bool isLoaded() const { return mLoaded; }
    bool areReceiversBound() const { return mReceiversBound; }
    std::int32_t getSelectedFabric() const { return mSelectedFabric; }
    std::int32_t getSelectedTechnique() const { return mSelectedTechnique; }
    const std::vector<CFabric*>& getFabrics() const { return mFabrics; }
    // The fabric at the index, none out of range.
    CFabric* getFabric(std::int32_t index) const;

private:
    // A failed or partial read leaves nothing behind for the next one.
    void dropFabrics();
    void refreshAdapter(UICI::CUIParamAdapter& adapter);

    bool mLoaded = false;
    bool mReceiversBound = false;
    std::uint16_t mObjectId = 1;
    std::int32_t mSelectedFabric = -1;
    std::int32_t mSelectedTechnique = -1;
    std::vector<CFabric*> mFabrics;
    UIF::CUIFDefaultValueModel* mStageModel = nullptr;
    CProxyValueModel* mTechniqueListModel = nullptr;
    CUICSewControl* mSewControl;
    std::vector<UICI::CUIParamAdapter*> mParamAdapters;
    bool mSelfReferenced = false;
};

} // namespace UICSew
