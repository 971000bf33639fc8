/*
 * Keeps one process-wide list of points behind static methods; create() and destroy() must
 * alternate, and a call out of turn asserts and changes nothing.
 */
#include "io/iop/cstandardiopointloader.h"

#include "frame/ossi/ossiassert.h"

#include <memory>

namespace IOP {

namespace {
    // A null pointer means not created, which is distinct from a list that exists but is empty.
    std::unique_ptr<std::list<IOPI::IIOPoint*>>& pointList()
    {
        static std::unique_ptr<std::list<IOPI::IIOPoint*>> list;
        return list;
    }
} // namespace

void CStandardIOPointLoader::create()
{
    if (pointList()) {
        OSSI::assertFailed("iop/cstandardiopointloader", 76);
        return;
    }
    pointList() = std::make_unique<std::list<IOPI::IIOPoint*>>();
}

void CStandardIOPointLoader::destroy()
{
    if (!pointList()) {
        OSSI::assertFailed("iop/cstandardiopointloader", 85);
        return;
    }
    pointList().reset();
}

bool CStandardIOPointLoader::exists() { return pointList() != nullptr; }

// Null outside create() and destroy(); destroy() invalidates a pointer obtained earlier.
const std::list<IOPI::IIOPoint*>* CStandardIOPointLoader::getPoints() { return pointList().get(); }

} // namespace IOP
