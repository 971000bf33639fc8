#pragma once

// The stitch-regulator frame on the UI worker with its window reachable:
// init() builds the stitch-regulator tree, built(name) finds a widget by its
// table name.

#include "parameters/pari/cvariant.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicsew/cuicsewmodelvsrbackkicktogglestart.h"
#include "ui/uicsew/cuicsewmodelvsrmode.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelispunchtoolactive.h"
#include "ui/uicutil/cuimodelmaindriverunning.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/cuiwinvsr.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <memory>
#include <vector>

namespace UIMRX::test {

// The stitch-regulator frame with its steps reachable from the test.
class CVSR : public CUISubAppVSR {
public:
    using CUISubAppVSR::CUISubAppVSR;
    void init() { doInitialize(UICI::CUIConfirmationTokenPtr()); }
    void deinit() { doDeinitialize(UICI::CUIConfirmationTokenPtr()); }
    void finish() { terminateChildren(); }
};

// A parameter with its default, range and temporary value, and one with a
// value alone, for publishing.
inline PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
{
    PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
        new PARI::CVariant(min), new PARI::CVariant(max)));
    p->setTempValue(new PARI::CVariant(value));
    return p;
}
template <class T> PARI::CParameterPtr at(std::int32_t id, T value)
{
    return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
}

class CVSRWindowFixture : public UICI::test::CUIKitWorkerFixture {
protected:
    void SetUp() override
    {
        CUIKitWorkerFixture::SetUp();
        MSBI::IMsgBusMGR::registerInstance(&busManager);
        UUII::IUUIWindowManager::setProcessScreenSize(800, 480);
        // The frame's window, seen by the test.
        IUISubAppWindow::registerCreator(IUISubAppWindow::eVSR, [this](UICI::IUISubApp& owner) {
            window = new CUIWinVSR(dynamic_cast<CUISubAppVSR&>(owner));
            return window;
        });
        onUi([this] {
            vsr = std::make_unique<CVSR>(worker.thread.get());
            ASSERT_TRUE(vsr->create());
        });
        atKitEnd([this] { onUi([this] { endVSR(); }); });
    }
    // Ends the frame on the UI thread, before the kit goes.
    void endVSR()
    {
        drain();
        vsr->finish();
        vsr.reset();
        drain();
        // The process's models the frame set up or the screens made.
        UICSew::CUICSewModelVSRBackKickToggleStart::destroyInstance();
        UICSew::CUICSewModelVSRMode::destroyInstance();
        UICUtil::CUIModelMaindriveRunning::releaseInstance();
        UICUtil::CUIModelFoot::releaseInstance();
        UICUtil::CUIModelIsPunchToolActive::releaseInstance();
        UICSew::CUICSewStitchView::releaseViews();
        UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, false);
    }
    void TearDown() override
    {
        CUIKitWorkerFixture::TearDown();
        IUISubAppWindow::registerCreator(IUISubAppWindow::eVSR, nullptr);
        MSBI::IMsgBusMGR::clearInstance(&busManager);
    }
    // Builds the tree and shows it on the kit's screen; UI thread.
    void initOnScreen()
    {
        vsr->init();
        if (window->getRoot() != nullptr && window->getRoot()->parent() == nullptr)
            root->addChild(window->getRoot(), true);
    }
    UIF::CUIFWidget* built(const char* name) const { return window->findBuilt(name); }
    UIF::CUIFCardDeck* deck(const char* name) const { return dynamic_cast<UIF::CUIFCardDeck*>(built(name)); }
    // n timer ticks of 50 ms, the queue drained after each; UI thread.
    void ticks(int n)
    {
        for (int tick = 0; tick < n; ++tick) {
            queue->timerTick();
            drain();
        }
    }

    UICI::test::CBusMGR busManager;
    std::unique_ptr<CVSR> vsr;
    CUIWinVSR* window = nullptr;
};

} // namespace UIMRX::test
