#include "ui/uimrx/uimrxbinding.h"

#include "ui/uici/imiemapaction.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/iuifbitmapstreamfactory.h"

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

void CActionPushScroll::execute(UIF::CUIFWidget* widget)
{
    auto* panel = dynamic_cast<UIF::CUIFPanel*>(widget);
    if (mMap == nullptr || panel == nullptr)
        return;
    UIF::CUIFValueModel* scroll = panel->getContentScrollModel();
    for (UICI::IUIAction* push :
        { mMap->pushValueAction(1, scroll, mDegrees1, mStep1), mMap->pushValueAction(2, scroll, mDegrees2, mStep2) }) {
        push->addRef();
        push->execute(widget);
        push->release();
    }
}

UICI::IMIEMapAction* mainEncoderMap()
{
    UICI::IUIMainApp* app = UICI::getMainApp();
    return app != nullptr ? app->getEncoderMapping() : nullptr;
}

UICI::IUIAction* popBothEncoders(UICI::IMIEMapAction* map)
{
    return map == nullptr ? nullptr : bothActions(map->popAction(1), map->popAction(2));
}

UICI::IUIAction* CKnobPushes::push(UICI::IMIEMapAction* map, std::int16_t code, UICI::IUIAction* push)
{
    if (map != nullptr && (code == 1 || code == 2))
        mPushes[code - 1] = push;
    return push;
}

UICI::IUIAction* CKnobPushes::pop(UICI::IMIEMapAction* map, std::int16_t code)
{
    if (map == nullptr)
        return nullptr;
    UICI::IUIAction* push = code == 1 || code == 2 ? std::exchange(mPushes[code - 1], nullptr) : nullptr;
    return push != nullptr ? map->popPushAction(code, push) : map->popAction(code);
}

} // namespace UIMRX
