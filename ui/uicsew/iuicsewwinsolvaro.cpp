#include "ui/uicsew/iuicsewwinsolvaro.h"

#include "trace/tcsi/tcsiassert.h"

namespace UICSew {

namespace {
    IUICSewWinSolvaro::IFactory* gInstalledFactory = nullptr;
}

void IUICSewWinSolvaro::IFactory::setFactory(IFactory* factory)
{
    ZEL_ASSERT(gInstalledFactory == nullptr);
    if (gInstalledFactory != nullptr)
        return;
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

} // namespace UICSew
