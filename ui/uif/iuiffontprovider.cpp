#include "ui/uif/iuiffontprovider.h"

#include "frame/ossi/ossiassert.h"

namespace UIF {

namespace {
    IUIFFontProvider* gInstalled = nullptr;
}

IUIFFontProvider::IUIFFontProvider()
{
    ZEL_ASSERT(gInstalled == nullptr);
    gInstalled = this;
}

IUIFFontProvider::~IUIFFontProvider()
{
    if (gInstalled == this)
        gInstalled = nullptr;
}

IUIFFontProvider* IUIFFontProvider::getInstalled() { return gInstalled; }

} // namespace UIF
