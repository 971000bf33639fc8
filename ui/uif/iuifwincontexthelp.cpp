#include "ui/uif/iuifwincontexthelp.h"

#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

namespace UIF {

IUIFWinContextHelp::CModelHelp::~CModelHelp() { dropReference(mBitmap); }

IUIFBitmapProvider* IUIFWinContextHelp::CModelHelp::getBitmapProvider()
{
    if (mBitmap == nullptr && mPageName != nullptr)
        assignReference(mBitmap, CUIFLoadableBitmapProvider::getByName(mPageName));
    return mBitmap;
}

IUIFTextProvider* IUIFWinContextHelp::CModelHelp::getTextProvider()
{
    if (mPageName == nullptr)
        return nullptr;
    return new CUIFSimpleTextProvider(mPageName, true);
}

IUIFWinContextHelp::IUIFWinContextHelp()
{
    assignReference(mPage, new CModelHelp());
    assignReference(mMode, new CUIFDefaultValueModel());
}

IUIFWinContextHelp::~IUIFWinContextHelp()
{
    dropReference(mPage);
    dropReference(mMode);
}

void IUIFWinContextHelp::showPage(const char* pageName)
{
    mPage->setPageName(pageName);
    mMode->setValue(1.0F);
}

} // namespace UIF
