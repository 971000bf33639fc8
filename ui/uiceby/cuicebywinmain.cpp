/*
 * Hands out the models and actions of the embroidery parts. The parts are asked anew on each call,
 * and most getters answer null while the part they need is missing, so callers must check. The
 * shaper, the stack-add model and the colour wheel are shared objects, obtained on request and
 * given up together in releaseSharedObjects.
 */
#include "ui/uiceby/cuicebywinmain.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuicebycolorwheel.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebymodeldesignstackadd.h"
#include "ui/uiceby/cuicebyshaper.h"
#include "ui/uiceby/cuicebysolvaro.h"
#include "ui/uiceby/cuicebythreadbrand.h"
#include "ui/uicutil/cuimodelmaindriverunning.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uif/cuifwidget.h"

#include <utility>

namespace UICEby {

namespace {

    // The process's colour wheel, never released.
    CUICEbyColorWheel* gColorWheel = nullptr;

} // namespace

// Holds a reference on the delete action for as long as the gesture lives. A null action is
// asserted against but tolerated, and the gesture then does nothing.
CUICEbyWinMain::CActionGestureDelete::CActionGestureDelete(CUICEbyCombinedDesign::CActionDeleteSelectedDesign* action)
    : mAction(action)
{
    ZEL_ASSERT(mAction != nullptr);
    if (mAction != nullptr)
        mAction->addRef();
}

CUICEbyWinMain::CActionGestureDelete::~CActionGestureDelete()
{
    if (mAction != nullptr)
        mAction->release();
}

// Deletes once the position lies left or right of the widget; the height plays no part. Both edges
// count as inside: for a widget from 100 to 300, x = 300 does nothing and x = 301 executes the
// action.
void CUICEbyWinMain::CActionGestureDelete::onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t /*y*/)
{
    if (widget == nullptr || mAction == nullptr)
        return;
    const PegRect& extent = widget->outerRect();
    if (x < extent.left || x > extent.right)
        mAction->execute(widget);
}

CUICEbyWinMain::CUICEbyWinMain(UICI::IUISubApp& app, CUICEbyAppParts& parts)
    : mApp(app)
    , mParts(parts)
{
}

CUICEbyWinMain::~CUICEbyWinMain() = default;

UICI::CUIParamAdapter* CUICEbyWinMain::getParamAdapter(std::int32_t id)
{
    return mApp.getParameters().getParamAdapter(id);
}

UICUtil::CUIModelText* CUICEbyWinMain::getDesignNumberText() const
{
    CUICEbyControl* control = mParts.getControl();
    return control != nullptr ? control->getDesignNumberTextModel() : nullptr;
}

CUICEbySolvaroControl* CUICEbyWinMain::getSolvaroControl() const
{
    CUICEbySolvaroThing* advice = mParts.getSolvaroThing();
    return advice != nullptr ? advice->getControl() : nullptr;
}

UICUtil::CUIModelMaindriveRunning* CUICEbyWinMain::getModelMaindriveRunning() const
{
    return UICUtil::CUIModelMaindriveRunning::getInstance();
}

CUICEbyControl::CActionSetMode* CUICEbyWinMain::createActionSetMode(std::int32_t mode) const
{
    CUICEbyControl* control = mParts.getControl();
    return control != nullptr ? control->createActionSetMode(mode) : nullptr;
}

CUICEbyControl::CActionSetPendingMode* CUICEbyWinMain::createActionSetPendingMode(std::int32_t mode) const
{
    CUICEbyControl* control = mParts.getControl();
    return control != nullptr ? control->createActionSetPendingMode(mode) : nullptr;
}

CUIActionEbyTransformDesign* CUICEbyWinMain::createActionTransformDesign(std::int32_t kind) const
{
    return mParts.createActionTransformDesign(kind);
}

// The result is not null even without a document or view models; the gesture then carries no
// delete action.
CUICEbyWinMain::CActionGestureDelete* CUICEbyWinMain::createActionGestureDelete() const
{
    CUICEbyCombinedDesign* document = mParts.getDocument();
    CUICEbyCombinedDesign::CViewModels* models = document != nullptr ? document->getViewModels() : nullptr;
    return new CActionGestureDelete(models != nullptr ? models->deleteAction : nullptr);
}

CUICEbyShaper* CUICEbyWinMain::getShaper() const
{
    // The reference taken here keeps the shaper alive between calls and is the one
    // releaseSharedObjects gives back.
    if (CUICEbyShaper::getInstance() == nullptr && mParts.getDocument() != nullptr && mParts.getControl() != nullptr)
        (new CUICEbyShaper(mParts.getDocument(), mParts.getControl()))->addRef();
    return CUICEbyShaper::getInstance();
}

CUICEbyModelDesignStackAdd* CUICEbyWinMain::createModelDesignStackAdd() const
{
    return CUICEbyModelDesignStackAdd::getInstance(mParts.getDocument(), mParts.getControl());
}

CUICEbyColorWheel* CUICEbyWinMain::getColorWheel() const
{
    // The wheel is built with the document and brand of the first call that finds both; later
    // calls get that same wheel, whatever their own parts are.
    if (gColorWheel == nullptr && mParts.getDocument() != nullptr && mParts.getThreadBrand() != nullptr) {
        gColorWheel = new CUICEbyColorWheel(mParts.getDocument(), mParts.getThreadBrand());
        gColorWheel->addRef();
    }
    return gColorWheel;
}

} // namespace UICEby

namespace UICEby {

void CUICEbyWinMain::releaseSharedObjects()
{
    // The pointer is cleared before the release, so a repeated call does not release the wheel
    // twice and a later getColorWheel can build a new one.
    if (CUICEbyColorWheel* wheel = std::exchange(gColorWheel, nullptr))
        wheel->release();
    CUICEbyModelDesignStackAdd::releaseInstance();
    if (CUICEbyShaper* shaper = CUICEbyShaper::getInstance())
        shaper->release();
}

} // namespace UICEby
