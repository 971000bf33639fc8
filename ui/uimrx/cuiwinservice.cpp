#include "ui/uimrx/cuiwinservice.h"

#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uimrx/cuiactioncalibratetouch.h"

#include <utility>

namespace UIMRX {

namespace {

    // Taken from its parent, its pending messages purged, deleted.
    void destroyTree(PegThing* root)
    {
        if (PegPresentationManager* kit = PegThing::presentationManager())
            kit->destroy(root);
        else
            delete root;
    }

    CUISubAppService* checked(CUISubAppService* owner)
    {
        // A service window serves its sub-application only.
        ZEL_ASSERT(owner != nullptr);
        return owner;
    }

} // namespace

CUIWinService::CUIWinService(CUISubAppService* owner)
    : CUICSrcWinService(checked(owner))
    , mOwner(owner)
{
}

CUIWinService::~CUIWinService() { close(); }

void CUIWinService::buildLayout(PegThing*)
{
    // The service screens' builder lays out the tree; none is in the tree
    // yet, so there is nothing to build.
}

void CUIWinService::close()
{
    PegThing* root = std::exchange(mRoot, nullptr);
    if (root == nullptr)
        return;
    // Redrawn with the next paint, not at once.
    if (PegScreen* screen = PegThing::screen())
        screen->invalidate(root->outerRect());
    destroyTree(root);
}

UICI::IUIAction* CUIWinService::getCalibrateTouchAction() const
{
    return mOwner != nullptr ? mOwner->getCalibrateTouchAction() : nullptr;
}

void CUIWinService::registerWindows()
{
    IUISubAppWindow::registerCreator(IUISubAppWindow::eService, [](UICI::IUISubApp& owner) -> IUISubAppWindow* {
        auto* service = dynamic_cast<CUISubAppService*>(&owner);
        ZEL_ASSERT(service != nullptr);
        return service != nullptr ? new CUIWinService(service) : nullptr;
    });
    IUISubAppWindow::registerCreator(IUISubAppWindow::ePTPAM, [](UICI::IUISubApp& owner) -> IUISubAppWindow* {
        auto* service = dynamic_cast<CUISubAppService*>(&owner);
        ZEL_ASSERT(service != nullptr);
        return service != nullptr ? new CUIWinPTPAM(service) : nullptr;
    });
}

CUIWinPTPAM::CUIWinPTPAM(CUISubAppService* owner)
    : CUICSrcWinService(checked(owner))
    , mOwner(owner)
{
}

CUIWinPTPAM::~CUIWinPTPAM() { close(); }

void CUIWinPTPAM::close()
{
    PegThing* root = std::exchange(mRoot, nullptr);
    if (root == nullptr)
        return;
    destroyTree(root);
    if (PegMessageQueue* queue = PegThing::messageQueue())
        queue->push(PegMessage(PegMessage::draw, PegThing::presentationManager()));
}

} // namespace UIMRX
