/*
 * Holds the parts of the embroidery sub-application and a template that fits them onto a given
 * sub-application base. The template derives from that base and from the hook interface, keeps one
 * parts object and forwards its virtual steps to it, so the bulk of the code is compiled once,
 * outside the template. The set-up step has to come first: until then the getters of the parts
 * return null and key bindings are lost. At the end the children are terminated before the parts
 * are released, both in the regular shutdown and in the destructor.
 */
#pragma once

#include "ui/uiceby/iuicebyapp.h"
#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuisubapp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
// Declared only, to keep the headers of the parts out of this one. The unique pointers below
// therefore need the constructor and destructor of the parts class to be defined in the source
// file, where the types are complete.
class CUIActionInvokeSYMModeFactory;
class CUIActionSaveRestoreParams;
class CUIModelSYMPreviousRunMode;
class CUIModelSYMRunMode;
class CUIModelSYMSubMode;
class CUIModelValue;
class CUIStorageDeviceCatalog;
class CUIVFMActionDelegator;
} // namespace UICUtil

namespace UICEby {

// Likewise declared only. Code that calls a method on one of these, or converts the pointer to a
// base such as IUIAction, has to include the header of that class itself.
class CUIActionEbyAddDesign;
class CUIActionEbyAdjustThreadTension;
class CUIActionEbyCalibrate;
class CUIActionEbyChangeStitchSettings;
class CUIActionEbyChangeThreadBrand;
class CUIActionEbyCheckDesignBottomLeft;
class CUIActionEbyCheckDesignBottomRight;
class CUIActionEbyCheckDesignCenter;
class CUIActionEbyCheckDesignOutline;
class CUIActionEbyCheckDesignTopLeft;
class CUIActionEbyCheckDesignTopRight;
class CUIActionEbyDeleteDesign;
class CUIActionEbyEditDesign;
class CUIActionEbyEndlessFillHoop;
class CUIActionEbyEscape;
class CUIActionEbyGoToUserStitch;
class CUIActionEbyInitStitchData;
class CUIActionEbyMoveHoop;
class CUIActionEbyMoveHoopToDefinedPosition;
class CUIActionEbyMoveHoopToThreadingPosition;
class CUIActionEbyNewDesign;
class CUIActionEbyOK;
class CUIActionEbyParkModule;
class CUIActionEbyPositionDesign;
class CUIActionEbySaveDesign;
class CUIActionEbySelectDesignByNumber;
class CUIActionEbySelectHoop;
class CUIActionEbySkipStitches;
class CUIActionEbyStartShaper;
class CUIActionEbyStitchOut;
class CUIActionEbyTransformDesign;
class CUIActionEbyUndoSkipStitches;
class CUIActionEbyWait;
class CUICEbyCombinedDesign;
class CUICEbyControl;
class CUICEbyDrawer;
class CUICEbyEndlessEby;
class CUICEbyModelHoop;
class CUICEbyModelIncrementKnobActions;
class CUICEbySolvaroThing;
class CUICEbyThreadBrand;

// What the embroidery sub-application owns: the document, the thread
// brands, the hoop model, the design catalogue, the drawer, endless
// embroidery, the control, the knob actions, one of every embroidery action,
// the system-mode models, the advice and the setup-active model, made in
// one fixed order as children of the sub-application, and the steps the
// sub-application runs inside its own. UI thread only.
class CUICEbyAppParts {
public:
    // The shared settings of the embroidery screens.
    struct SSettings {
        // Ends up as detailedStopLayerDisplay in the shared settings.
        bool variant = false;
        bool secondFlag = false;
        // Become the thumbnail width and height of the shared settings. They are copied unchecked,
        // so the default 0 overwrites an earlier size as well.
        std::int32_t previewWidth = 0;
        std::int32_t previewHeight = 0;
        // Compares member by member, so two settings are equal only if every field is.
        bool operator==(const SSettings&) const = default;
    };
    // The sub mode for which startRunMode requests the test design instead of looking after the
    // user designs folder.
    static constexpr std::int32_t kTestPatternSubMode = 156;

    CUICEbyAppParts();
    ~CUICEbyAppParts();
    // A copy would hold the same plain pointers and the same stored releases, and each reference
    // would be given back twice.
    CUICEbyAppParts(const CUICEbyAppParts&) = delete;
    CUICEbyAppParts& operator=(const CUICEbyAppParts&) = delete;

    // The one-time set-up: the parts in their order, each a child of the
    // sub-application; true.
    bool create(UICI::IUISubApp& app, IUICEbyApp& hooks);
    // Clears the setup-active state, then brings catalogue and control up to date.
    void exitSetup();
    // Selects the first design or folder if needed, sets the mode models and clears the
    // setup-active state. Parts that don't exist are skipped one by one.
    void startRunMode(std::int32_t runMode, std::int32_t subMode);
    // Stored in the setup-active model; ignored while there is no model.
    void setTransition(std::int32_t value);
    // Reaches the shared settings directly and so needs no earlier create.
    void setSettings(const SSettings& settings);
    // Changes the property by which the catalogue identifies its entries; call it after create,
    // which sets its own default.
    void setCatalogKeyProperty(std::int32_t parameterId);
    // After the children have ended: the parts go.
    void release();

    // Passes the bare pointer to the key delegator and takes no reference here. Without a
    // delegator or an action nothing is bound.
    void bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action);
    void bindRepeat(std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action);
    // Switches the delegator's actions on or off together; the bindings are not removed by this
    // class.
    void setKeyFunctionsEnabled(bool enabled);

    // New, unreferenced actions; none without the control.
    UICI::IUIAction* createStitchOutAction();
    // The position becomes a fixed part of the new action, so each position needs an action of its
    // own.
    UICI::IUIAction* createMoveHoopAction(std::int32_t position);
    UICI::IUIAction* createCheckDesignOutlineAction();
    UICI::IUIAction* createPositionDesignAction();
    UICI::IUIAction* createCheckDesignCentreAction();
    // Wraps an action that the control makes for the given mode.
    UICI::IUIAction* createControlSetModeAction(std::int32_t mode);
    // Wraps an action that selects the given value on the control.
    UICI::IUIAction* createSelectControlValueAction(float value);
    // A new action the caller owns.
    CUIActionEbyTransformDesign* createActionTransformDesign(std::int32_t kind) const;

    // The children in the order of the set-up step.
    const std::vector<UICI::IUIThing*>& getChildren() const { return mChildren; }

    // This getter and those after it lend their pointers. They are null before create and again
    // after release, and a pointer fetched earlier must not be used past release unless the caller
    // holds a reference of its own.
    CUIActionEbyAddDesign* getActionAddDesign() const { return mActionAddDesign; }
    CUIActionEbyAdjustThreadTension* getActionAdjustThreadTension() const { return mActionAdjustThreadTension; }
    CUIActionEbyCalibrate* getActionCalibrate() const { return mActionCalibrate; }
    CUIActionEbyChangeStitchSettings* getActionChangeStitchSettings() const { return mActionChangeStitchSettings; }
    CUIActionEbyChangeThreadBrand* getActionChangeThreadBrand() const { return mActionChangeThreadBrand; }
    CUIActionEbyCheckDesignBottomLeft* getActionCheckDesignBottomLeft() const { return mActionCheckDesignBottomLeft; }
    CUIActionEbyCheckDesignBottomRight* getActionCheckDesignBottomRight() const
    {
        return mActionCheckDesignBottomRight;
    }
    CUIActionEbyCheckDesignCenter* getActionCheckDesignCenter() const { return mActionCheckDesignCenter; }
    CUIActionEbyCheckDesignOutline* getActionCheckDesignOutline() const { return mActionCheckDesignOutline; }
    CUIActionEbyCheckDesignTopLeft* getActionCheckDesignTopLeft() const { return mActionCheckDesignTopLeft; }
    CUIActionEbyCheckDesignTopRight* getActionCheckDesignTopRight() const { return mActionCheckDesignTopRight; }
    CUIActionEbyDeleteDesign* getActionDeleteDesign() const { return mActionDeleteDesign; }
    CUIActionEbyEditDesign* getActionEditDesign() const { return mActionEditDesign; }
    CUIActionEbyEndlessFillHoop* getActionEndlessFillHoop() const { return mActionEndlessFillHoop; }
    CUIActionEbyEscape* getActionEscape() const { return mActionEscape; }
    CUIActionEbyGoToUserStitch* getActionGoToUserStitch() const { return mActionGoToUserStitch; }
    CUIActionEbyInitStitchData* getActionInitStitchData() const { return mActionInitStitchData; }
    CUIActionEbyMoveHoop* getActionMoveHoop() const { return mActionMoveHoop; }
    // The instance that create bound to position 0.
    CUIActionEbyMoveHoopToDefinedPosition* getActionMoveHoopToDefinedPosition0() const
    {
        return mActionMoveHoopToDefinedPosition0;
    }
    // The instance that create bound to position 1.
    CUIActionEbyMoveHoopToDefinedPosition* getActionMoveHoopToDefinedPosition1() const
    {
        return mActionMoveHoopToDefinedPosition1;
    }
    CUIActionEbyMoveHoopToThreadingPosition* getActionMoveHoopToThreadingPosition() const
    {
        return mActionMoveHoopToThreadingPosition;
    }
    CUIActionEbyNewDesign* getActionNewDesign() const { return mActionNewDesign; }
    CUIActionEbyOK* getActionOK() const { return mActionOK; }
    CUIActionEbyParkModule* getActionParkModule() const { return mActionParkModule; }
    CUIActionEbyPositionDesign* getActionPositionDesign() const { return mActionPositionDesign; }
    CUIActionEbySaveDesign* getActionSaveDesign() const { return mActionSaveDesign; }
    CUIActionEbySelectDesignByNumber* getActionSelectDesignByNumber() const { return mActionSelectDesignByNumber; }
    CUIActionEbySelectHoop* getActionSelectHoop() const { return mActionSelectHoop; }
    CUIActionEbySkipStitches* getActionSkipStitches() const { return mActionSkipStitches; }
    CUIActionEbyStartShaper* getActionStartShaper() const { return mActionStartShaper; }
    CUIActionEbyStitchOut* getActionStitchOut() const { return mActionStitchOut; }
    CUIActionEbyUndoSkipStitches* getActionUndoSkipStitches() const { return mActionUndoSkipStitches; }
    CUIActionEbyWait* getActionWait() const { return mActionWait; }
    // Owned by a unique pointer, so the object ends with release whatever the caller still holds.
    // The same goes for the other getters that call get on their member.
    UICUtil::CUIActionInvokeSYMModeFactory* getModeActionFactory() const { return mModeActionFactory.get(); }
    // Valid only until the object is terminated, because it deletes itself then; the same holds
    // for getThreadBrand.
    UICUtil::CUIActionSaveRestoreParams* getSaveRestoreParams() const { return mSaveRestoreParams; }
    CUICEbyCombinedDesign* getDocument() const { return mDocument; }
    CUICEbyControl* getControl() const { return mControl; }
    CUICEbySolvaroThing* getSolvaroThing() const { return mSolvaroThing.get(); }
    CUICEbyDrawer* getDrawer() const { return mDrawer; }
    CUICEbyEndlessEby* getEndless() const { return mEndless.get(); }
    CUICEbyModelHoop* getHoopModel() const { return mHoopModel; }
    CUICEbyModelIncrementKnobActions* getKnobActions() const { return mKnobActions; }
    CUICEbyThreadBrand* getThreadBrand() const { return mThreadBrand; }
    UICUtil::CUIModelSYMPreviousRunMode* getPreviousRunModeModel() const { return mPreviousRunModeModel; }
    UICUtil::CUIModelSYMRunMode* getRunModeModel() const { return mRunModeModel; }
    UICUtil::CUIModelSYMSubMode* getSubModeModel() const { return mSubModeModel; }
    UICUtil::CUIStorageDeviceCatalog* getCatalog() const { return mCatalog.get(); }
    UICUtil::CUIVFMActionDelegator* getKeyDelegator() const { return mKeyDelegator.get(); }
    UICUtil::CUIModelValue* getSetupActiveModel() const { return mSetupActiveModel; }

private:
    // A counted part: one reference kept until release, and a child.
    template <class T> T* keep(T* part);
    // A child only.
    void adopt(UICI::IUIThing* part);

    // True from the start of create until release; it makes a repeated create harmless and a new
    // one after release possible.
    bool mCreated = false;
    // Not owned. Set by create and read when a part is added to the container, so it must be set
    // before the first part; release leaves it as it is.
    UICI::IUISubApp* mApp = nullptr;
    // Bare pointers without ownership, filled together with the container and emptied by release.
    std::vector<UICI::IUIThing*> mChildren;
    // What release lets go of, in the order of making.
    std::vector<std::function<void()>> mReleases;

    // The plain action pointers from here on are backed by one counted reference each, which sits
    // as a function in mReleases. A new action needs a line in create, and one in release to clear
    // its pointer.
    CUIActionEbyAddDesign* mActionAddDesign = nullptr;
    CUIActionEbyAdjustThreadTension* mActionAdjustThreadTension = nullptr;
    CUIActionEbyCalibrate* mActionCalibrate = nullptr;
    CUIActionEbyChangeStitchSettings* mActionChangeStitchSettings = nullptr;
    CUIActionEbyChangeThreadBrand* mActionChangeThreadBrand = nullptr;
    CUIActionEbyCheckDesignBottomLeft* mActionCheckDesignBottomLeft = nullptr;
    CUIActionEbyCheckDesignBottomRight* mActionCheckDesignBottomRight = nullptr;
    CUIActionEbyCheckDesignCenter* mActionCheckDesignCenter = nullptr;
    CUIActionEbyCheckDesignOutline* mActionCheckDesignOutline = nullptr;
    CUIActionEbyCheckDesignTopLeft* mActionCheckDesignTopLeft = nullptr;
    CUIActionEbyCheckDesignTopRight* mActionCheckDesignTopRight = nullptr;
    CUIActionEbyDeleteDesign* mActionDeleteDesign = nullptr;
    CUIActionEbyEditDesign* mActionEditDesign = nullptr;
    CUIActionEbyEndlessFillHoop* mActionEndlessFillHoop = nullptr;
    CUIActionEbyEscape* mActionEscape = nullptr;
    CUIActionEbyGoToUserStitch* mActionGoToUserStitch = nullptr;
    CUIActionEbyInitStitchData* mActionInitStitchData = nullptr;
    CUIActionEbyMoveHoop* mActionMoveHoop = nullptr;
    // Same class twice, told apart by the position given at construction.
    CUIActionEbyMoveHoopToDefinedPosition* mActionMoveHoopToDefinedPosition0 = nullptr;
    CUIActionEbyMoveHoopToDefinedPosition* mActionMoveHoopToDefinedPosition1 = nullptr;
    CUIActionEbyMoveHoopToThreadingPosition* mActionMoveHoopToThreadingPosition = nullptr;
    CUIActionEbyNewDesign* mActionNewDesign = nullptr;
    CUIActionEbyOK* mActionOK = nullptr;
    CUIActionEbyParkModule* mActionParkModule = nullptr;
    CUIActionEbyPositionDesign* mActionPositionDesign = nullptr;
    CUIActionEbySaveDesign* mActionSaveDesign = nullptr;
    CUIActionEbySelectDesignByNumber* mActionSelectDesignByNumber = nullptr;
    CUIActionEbySelectHoop* mActionSelectHoop = nullptr;
    CUIActionEbySkipStitches* mActionSkipStitches = nullptr;
    CUIActionEbyStartShaper* mActionStartShaper = nullptr;
    CUIActionEbyStitchOut* mActionStitchOut = nullptr;
    CUIActionEbyUndoSkipStitches* mActionUndoSkipStitches = nullptr;
    CUIActionEbyWait* mActionWait = nullptr;
    // Not counted: the unique pointer is the owner, and release deletes the object after the
    // counted references have been dropped.
    std::unique_ptr<UICUtil::CUIActionInvokeSYMModeFactory> mModeActionFactory;
    // Deletes itself when it is terminated.
    UICUtil::CUIActionSaveRestoreParams* mSaveRestoreParams = nullptr;
    // The first counted part made, so its reference is the last one dropped.
    CUICEbyCombinedDesign* mDocument = nullptr;
    // Also the catalogue's client; release removes it there before dropping the reference.
    CUICEbyControl* mControl = nullptr;
    std::unique_ptr<CUICEbySolvaroThing> mSolvaroThing;
    CUICEbyDrawer* mDrawer = nullptr;
    std::unique_ptr<CUICEbyEndlessEby> mEndless;
    // Shared by the document, the drawer, endless embroidery and the control, which are all given
    // this one pointer.
    CUICEbyModelHoop* mHoopModel = nullptr;
    CUICEbyModelIncrementKnobActions* mKnobActions = nullptr;
    // Deletes itself when it is terminated.
    CUICEbyThreadBrand* mThreadBrand = nullptr;
    // The three mode models are written together in startRunMode.
    UICUtil::CUIModelSYMPreviousRunMode* mPreviousRunModeModel = nullptr;
    UICUtil::CUIModelSYMRunMode* mRunModeModel = nullptr;
    UICUtil::CUIModelSYMSubMode* mSubModeModel = nullptr;
    std::unique_ptr<UICUtil::CUIStorageDeviceCatalog> mCatalog;
    std::unique_ptr<UICUtil::CUIVFMActionDelegator> mKeyDelegator;
    // Written through setTransition; leaving setup and entering a run mode both set it to 0.
    UICUtil::CUIModelValue* mSetupActiveModel = nullptr;
};

// The embroidery family base over a sub-application base Base with the
// frames' contract, whose member actions are named by the enumeration
// Action. Its message-bus handler is "UISubAppEmbroidery".
template <class Base, class Action> class CUICEbyAppT : public Base, public IUICEbyApp {
public:
    using SSettings = CUICEbyAppParts::SSettings;
    using Base::Base;

    // The children end before the parts they are go.
    ~CUICEbyAppT() override
    {
        // Has to happen here and before the release. The container knows the parts as bare
        // pointers, and mParts is destroyed before the destructor of Base runs, so Base would come
        // too late to end them. The self-deleting parts also need their terminate before release
        // forgets them.
        this->getContainer().terminate();
        mParts.release();
    }

    std::string getName() const override { return "UISubAppEmbroidery"; }
    CUICEbyCombinedDesign* getDocument() const override { return mParts.getDocument(); }

    // Virtual so that a family member can change it. Call it after createBase, since a binding
    // made without the delegator is lost.
    virtual void bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action)
    {
        mParts.bindKeyFunction(keyFunction, action);
    }
    virtual void bindRepeat(
        std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action)
    {
        mParts.bindRepeat(pressId, releaseId, intervalMs, action);
    }
    virtual void setKeyFunctionsEnabled(bool enabled) { mParts.setKeyFunctionsEnabled(enabled); }
    // Dereferences without a test, so it may be called only between createBase and the end of the
    // children.
    virtual UICUtil::CUIActionInvokeSYMModeFactory& getModeFactory() { return *mParts.getModeActionFactory(); }
    // Maps the member's own enumeration to the create methods of the parts, so Action must contain
    // the seven names used here. The argument counts only for eMoveHoop, eControlSetMode and
    // eSelectControlValue: eMoveHoop with 1, for example, gives an action for position 1. The
    // caller must expect null, both for an enumerator not listed and when the control is missing.
    virtual UICI::IUIAction* createMemberAction(Action action, std::int32_t argument)
    {
        switch (action) {
        case Action::eStitchOut:
            return mParts.createStitchOutAction();
        case Action::eMoveHoop:
            return mParts.createMoveHoopAction(argument);
        case Action::eCheckDesignOutline:
            return mParts.createCheckDesignOutlineAction();
        case Action::ePositionDesign:
            return mParts.createPositionDesignAction();
        case Action::eCheckDesignCentre:
            return mParts.createCheckDesignCentreAction();
        case Action::eControlSetMode:
            return mParts.createControlSetModeAction(argument);
        case Action::eSelectControlValue:
            // The integer becomes a float, 3 giving 3.0F; whole numbers beyond 16777216 may be
            // rounded.
            return mParts.createSelectControlValueAction(static_cast<float>(argument));
        default:
            return nullptr;
        }
    }
    virtual void setTransition(std::int32_t value) { mParts.setTransition(value); }
    virtual void setSettings(const SSettings& settings) { mParts.setSettings(settings); }
    // The parameter id becomes the key property of the catalogue.
    virtual void setCatalogSelectionParameter(std::int32_t parameterId) { mParts.setCatalogKeyProperty(parameterId); }
    virtual void exitSetupBase() { mParts.exitSetup(); }

    // A new action the builder owns.
    CUIActionEbyTransformDesign* createActionTransformDesign(std::int32_t kind) const
    {
        return mParts.createActionTransformDesign(kind);
    }

    // Gives direct access to the parts; releasing them through it while the container still lists
    // them would leave the container with stale pointers.
    CUICEbyAppParts& getParts() { return mParts; }
    const CUICEbyAppParts& getParts() const { return mParts; }

protected:
    // The object is passed twice, once as the sub-application that takes the children and once as
    // the receiver of the hooks. Base must therefore derive from IUISubApp.
    virtual bool createBase() { return mParts.create(*this, *this); }
    // Empty by default, as is the counterpart below; a family member overrides them if it has
    // steps of its own.
    virtual void initializeBase(UICI::CUIConfirmationTokenPtr /*token*/) {}
    virtual void deinitializeBase(UICI::CUIConfirmationTokenPtr /*token*/) {}
    // An override that doesn't call this one has to set the mode models itself.
    virtual void runModeEnteredBase(std::int32_t runMode, std::int32_t subMode)
    {
        mParts.startRunMode(runMode, subMode);
    }
    // The base ends the children first, while the parts are still referenced; release then frees
    // them. Turned round, terminate would be called on deleted objects. The destructor's own
    // release afterwards finds nothing left to do.
    void terminateChildren() override
    {
        Base::terminateChildren();
        mParts.release();
    }

private:
    // Held by value, so it is built after Base and destroyed before it.
    CUICEbyAppParts mParts;
};

} // namespace UICEby
