/*
 * Actions and helpers that tie the two knobs, a help panel's history and a favourite button to
 * pages being shown and hidden. CActionPushScroll pushes one value binding per knob and keeps a
 * reference to each; the pops from createPop reach those bindings through the action that pushed
 * them. popHelpKnobs chooses between such pops and the plain pops of popBothEncoders.
 * CActionKeptHistory objects work in pairs over one SPages, one filling it and the other replaying
 * it.
 */
#include "ui/uimrx/uimrxbinding.h"

#include "ui/uici/imiemapaction.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uicutil/cuifavoritefunction.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uif/iuifreferencecounted.h"

#include <algorithm>
#include <utility>

namespace UIMRX {

UIF::CUIFPresentationModel* backgroundImageModel()
{
    UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
    UIF::CUIFPresentationModel* model = factory != nullptr ? factory->getBackgroundImageModel() : nullptr;
    return model != nullptr ? model : new UIF::CUIFDefaultPresentationModel();
}

UICI::IUIAction* bothActions(UICI::IUIAction* first, UICI::IUIAction* second)
{
    // A container is built only for two actions; with one missing, the other is returned itself,
    // unwrapped.
    if (first == nullptr || second == nullptr)
        return first != nullptr ? first : second;
    auto* both = new UICI::CUIActionContainer();
    both->addAction(first);
    both->addAction(second);
    return both;
}

CActionPushScroll::CActionPushScroll(UICI::IMIEMapAction* map, float degrees1, float step1, float degrees2, float step2)
    : mMap(map)
    , mDegrees1(degrees1)
    , mStep1(step1)
    , mDegrees2(degrees2)
    , mStep2(step2)
{
}

CActionPushScroll::~CActionPushScroll()
{
    for (UICI::IUIAction*& push : mPushes)
        UIF::dropReference(push);
}

void CActionPushScroll::execute(UIF::CUIFWidget* widget)
{
    auto* panel = dynamic_cast<UIF::CUIFPanel*>(widget);
    if (mMap == nullptr || panel == nullptr)
        return;
    UIF::CUIFValueModel* scroll = panel->getContentScrollModel();
    // A second run replaces the references of the first, so the pops of this action then refer to
    // the newer pushes.
    UIF::assignReference(mPushes[0], mMap->pushValueAction(1, scroll, mDegrees1, mStep1));
    UIF::assignReference(mPushes[1], mMap->pushValueAction(2, scroll, mDegrees2, mStep2));
    for (UICI::IUIAction* push : mPushes)
        push->execute(widget);
}

class CActionPushScroll::CActionPop : public UICI::IUIAction {
public:
    CActionPop(CActionPushScroll* scroll, std::int16_t code)
        : mCode(code)
    {
        // This reference keeps the pushing action, and with it mPushes, alive until the pop is
        // destroyed, even if its other holders let go first.
        UIF::assignReference(mScroll, scroll);
    }
    ~CActionPop() override { UIF::dropReference(mScroll); }
    void doAction(UICI::CUIConfirmationTokenPtr) override
    {
        UICI::IMIEMapAction* map = mScroll->mMap;
        // The code is checked before it becomes an index: 1 reads mPushes[0] and 2 reads
        // mPushes[1].
        if (map == nullptr || (mCode != 1 && mCode != 2))
            return;
        // Looked up when the pop runs, not when it is made, so a pop created before the show still
        // finds the push of that show.
        UICI::IUIAction* push = mScroll->mPushes[mCode - 1];
        UICI::IUIAction* pop = push != nullptr ? map->popPushAction(mCode, push) : map->popAction(mCode);
        // The reference spans the call, so the action cannot be destroyed in the middle of its own
        // doAction.
        pop->addRef();
        pop->doAction({});
        pop->release();
    }

private:
    CActionPushScroll* mScroll = nullptr;
    std::int16_t mCode;
};

UICI::IUIAction* CActionPushScroll::createPop(std::int16_t code) { return new CActionPop(this, code); }

UICI::IMIEMapAction* mainEncoderMap()
{
    UICI::IUIMainApp* app = UICI::getMainApp();
    return app != nullptr ? app->getEncoderMapping() : nullptr;
}

UICI::IUIAction* popBothEncoders(UICI::IMIEMapAction* map)
{
    return map == nullptr ? nullptr : bothActions(map->popAction(1), map->popAction(2));
}

UICI::IUIAction* popHelpKnobs(CActionPushScroll*& last, UICI::IMIEMapAction* map)
{
    // The caller's pointer is cleared at once, so a second hide without a new show takes the plain
    // pops below. Each pop holds its own reference to the pushing action.
    if (CActionPushScroll* pushes = std::exchange(last, nullptr))
        return bothActions(pushes->createPop(1), pushes->createPop(2));
    return popBothEncoders(map);
}

CActionKeptHistory::CActionKeptHistory(std::shared_ptr<SPages> pages, bool back)
    : mPages(std::move(pages))
    , mBack(back)
{
}

void CActionKeptHistory::execute(UIF::CUIFWidget* widget)
{
    auto* panel = dynamic_cast<UIF::CUIFHTMLPanel*>(widget);
    if (panel == nullptr)
        return;
    if (!mBack) {
        mPages->history = panel->getHistory();
        // A negative index becomes 0 before the cast; unsigned, it would turn into a huge
        // position.
        mPages->index = static_cast<std::size_t>(std::max(panel->getHistoryIndex(), 0));
        return;
    }
    const std::vector<std::string>& kept = mPages->history;
    // Only over the panel's fresh start from the same first page.
    if (kept.size() < 2 || panel->getHistory() != std::vector<std::string> { kept.front() })
        return;
    // Entry 0 is already open, so loading starts at entry 1.
    for (std::size_t i = 1; i < kept.size(); ++i)
        panel->loadPage(kept[i].c_str(), true);
    // One step back for each page after the kept index: with four pages and index 1, i runs 3, 2,
    // which makes two steps and ends at entry 1.
    for (std::size_t i = kept.size() - 1; i > mPages->index; --i)
        panel->moveInHistory(UIF::CUIFHTMLPanel::CScrollHistoryItem::eBack);
}

void CActionFavourite::execute(UIF::CUIFWidget* widget)
{
    // The skip-stitches button's number among the favourite functions.
    constexpr std::uint32_t kSkipStitches = 1;
    if (widget == nullptr)
        return;
    // The registry's own actions, which it makes only while it serves.
    UICI::IUIAction* action = mEnter ? UICUtil::CUIFavoriteFunction::createRegisterAction(kSkipStitches, widget)
                                     : UICUtil::CUIFavoriteFunction::createUnregisterAction(widget);
    if (action == nullptr)
        return;
    action->addRef();
    action->doAction(UICI::CUIConfirmationTokenPtr());
    action->release();
}

} // namespace UIMRX
