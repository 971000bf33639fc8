/*
 * Runs one modal advice window at a time and keeps the factory that makes it. The static create
 * goes to the installed factory, while show builds the layout and blocks in the dialog's modal
 * run. The shown flag and root are file-wide, so a second show or a close from another window
 * object acts on the same open window.
 */
#include "ui/uicsew/iuicsewwinsolvaro.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uuii/iuuimgr.h"
#include "ui/uuii/iuuiwindowmanager.h"

namespace UICSew {

namespace {
    IUICSewWinSolvaro::IFactory* gInstalledFactory = nullptr;

    // The open advice window, whichever object opened it.
    bool gAdviceWindowShown = false;
    UIF::CUIFWidget* gAdviceWindowRoot = nullptr;

    PegThing* screenRoot()
    {
        if (UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance())
            return manager->getWindowManager()->getRootThing();
        static UUII::IUUIMGR::CDefaultWindowManager fallback;
        return fallback.getRootThing();
    }
}

void IUICSewWinSolvaro::IFactory::setFactory(IFactory* factory)
{
    ZEL_ASSERT(gInstalledFactory == nullptr);
    // Reported, yet the new one is taken; the one it replaces is deleted
    // here, as nothing else would.
    if (gInstalledFactory != factory)
        delete gInstalledFactory;
    gInstalledFactory = factory;
}

void IUICSewWinSolvaro::IFactory::deleteFactory()
{
    ZEL_ASSERT(gInstalledFactory != nullptr);
    delete gInstalledFactory;
    gInstalledFactory = nullptr;
}

IUICSewWinSolvaro::IFactory* IUICSewWinSolvaro::IFactory::getFactory() { return gInstalledFactory; }

void IUICSewWinSolvaro::create(CUICSewSolvaro* advice)
{
    ZEL_ASSERT(gInstalledFactory != nullptr);
    if (gInstalledFactory != nullptr)
        gInstalledFactory->create(advice);
}

IUICSewWinSolvaro::IUICSewWinSolvaro(CUICSewSolvaro* advice)
    : mAdvice(advice)
{
    ZEL_ASSERT(advice != nullptr);
}

bool IUICSewWinSolvaro::isShown() { return gAdviceWindowShown; }

UIF::CUIFWidget* IUICSewWinSolvaro::getRoot() { return gAdviceWindowRoot; }

void IUICSewWinSolvaro::show()
{
    // Events still run during showModal, so this can be reached inside an earlier show, which
    // returns only after its own modal run ends.
    if (gAdviceWindowShown) {
        close();
        return;
    }
    gAdviceWindowShown = true;
    gAdviceWindowRoot = buildLayout();
    if (mAdvice != nullptr)
        mAdvice->unbindReceivers();
    // With no layout the modal run is skipped, and the state below is reset so the next show
    // starts afresh.
    if (gAdviceWindowRoot != nullptr) {
        auto* dialog = new UIF::CUIFDialog(gAdviceWindowRoot);
        dialog->showModal(screenRoot());
    }
    // However the modal run ended, the dialog took the layout with it.
    gAdviceWindowShown = false;
    gAdviceWindowRoot = nullptr;
}

void IUICSewWinSolvaro::close()
{
    if (!gAdviceWindowShown)
        return;
    gAdviceWindowShown = false;
    // Destruction is deferred because close can run inside the modal run that is still using these
    // widgets.
    if (gAdviceWindowRoot != nullptr)
        gAdviceWindowRoot->destroyLater();
    gAdviceWindowRoot = nullptr;
}

} // namespace UICSew
