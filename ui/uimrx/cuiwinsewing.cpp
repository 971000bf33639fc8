#include "ui/uimrx/cuiwinsewing.h"

#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/iuifreferencecounted.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <utility>

namespace UIMRX {

namespace {

    constexpr float kKnob1Step = 20.0F;
    constexpr float kKnob2Step = 40.0F;

    UICI::IMIEMapAction* encoderMap()
    {
        UICI::IUIMainApp* app = UICI::getMainApp();
        return app != nullptr ? app->getEncoderMapping() : nullptr;
    }

} // namespace

CUIWinSewing::CUIWinSewing(CUISubAppSewing& owner)
    : TWindowBinder<UICSew::CUICSewWin>(owner)
    , mOwner(owner)
{
}

CUIWinSewing::~CUIWinSewing() { close(); }

void CUIWinSewing::buildLayout(PegThing* parent)
{
    if (mRoot != nullptr) {
        // Built already: the whole screen is only drawn again.
        if (PegMessageQueue* queue = PegThing::messageQueue())
            queue->push(PegMessage(PegMessage::draw, PegThing::presentationManager()));
        return;
    }
    mBuilt.clear();
    for (std::size_t i = 0; i < mShared.size(); ++i) {
        auto* model = new UIF::CUIFDefaultValueModel();
        // The twin of an active button is drawn disabled.
        if (i == 1)
            model->setEnabled(false);
        UIF::assignReference(mShared[i], static_cast<UIF::CUIFValueModel*>(model));
    }
    // The screen deck's model: a fader-aware model over its own default
    // model; pressing the shown screen's button opens screen 0.
    auto* screenModel = new UIF::CUIFFader::CModel();
    screenModel->setExitValue(0.0F);
    mScreenModel = screenModel;
    mRoot = buildSewing(*this);
    if (parent != nullptr)
        parent->addChild(mRoot, true);
}

void CUIWinSewing::close()
{
    if (mRoot == nullptr)
        return;
    // Redrawn with the next paint, not at once.
    if (PegScreen* screen = PegThing::screen())
        screen->invalidate(mRoot->outerRect());
    UIF::CUIFWidget* root = std::exchange(mRoot, nullptr);
    mBuilt.clear();
    mScreenModel = nullptr;
    for (UIF::CUIFValueModel*& model : mShared)
        UIF::dropReference(model);
    if (PegThing::presentationManager() != nullptr)
        root->destroy(root);
    else
        delete root;
}

UIF::CUIFWidget* CUIWinSewing::findBuilt(const std::string& name) const
{
    auto found = mBuilt.find(name);
    return found == mBuilt.end() ? nullptr : found->second;
}

void CUIWinSewing::onBuilt(const char* name, UIF::CUIFWidget* widget) { mBuilt[name] = widget; }

UIF::CUIFPresentationModel* CUIWinSewing::getBoundModel(std::int32_t binding)
{
    if (UIF::CUIFPresentationModel* m = bindMainModel(binding))
        return m;
    if (UIF::CUIFPresentationModel* m = bindSettingsModel(binding))
        return m;
    return binding == sewing::eBackground ? backgroundImageModel() : nullptr;
}

UIF::CUIFValueModel* CUIWinSewing::getBoundValueModel(std::int32_t binding)
{
    switch (binding) {
    case sewing::eHidden:
        return getSubAppStateModel();
    case sewing::eTutorialActive:
        return getSewControl() != nullptr ? getSewControl()->getTutorialActiveModel() : nullptr;
    case sewing::eScreen:
        return mScreenModel;
    case sewing::eSettingsOpen:
        return mShared[0];
    case sewing::eDisabledTwin:
        return mShared[1];
    case sewing::ePersonalPage:
        return mShared[2];
    case sewing::eSettingsPage:
        return mShared[3];
    case sewing::eBalanceOpen:
        return mShared[4];
    default:
        if (UIF::CUIFValueModel* m = bindMainValue(binding))
            return m;
        if (UIF::CUIFValueModel* m = bindSettingsValue(binding))
            return m;
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSewing::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    case sewing::eTutorialKnobs:
        return new CActionPushScroll(encoderMap(), 0.0F, kKnob1Step, 0.0F, kKnob2Step);
    case sewing::eTutorialKnobsOff:
        return popBothEncoders(encoderMap());
    default:
        if (UIF::IUIFActionCB* a = bindMainAction(binding))
            return a;
        if (UIF::IUIFActionCB* a = bindSettingsAction(binding))
            return a;
        return nullptr;
    }
}

void CUIWinSewing::registerWindow()
{
    IUISubAppWindow::registerCreator(IUISubAppWindow::eSewing, [](UICI::IUISubApp& owner) -> IUISubAppWindow* {
        auto* sewing = dynamic_cast<CUISubAppSewing*>(&owner);
        // The sewing window belongs to a sewing sub-application only.
        ZEL_ASSERT(sewing != nullptr);
        return sewing != nullptr ? new CUIWinSewing(*sewing) : nullptr;
    });
}

} // namespace UIMRX
