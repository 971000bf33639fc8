/*
 * Holds the one registry of the trace areas, pools and channels of the built modules. The
 * constructor hands itself to the generated registerBuiltModules, and the add methods below store
 * one object per call, with the index of its row in generated::kRows. Kind and name stay in that
 * table, and find reads them through the index.
 */
#include "frame/sreg/cstaticregistration.h"

#include <cstring>

#include "frame/sreg/staticregistration_gen.h"

namespace SREG {

namespace {
    // Builds the registration while the module is initialised, so that every
    // object exists before the start-up routine.
    [[maybe_unused]] const CStaticRegistration& gRegistration = CStaticRegistration::getInstance();
} // namespace

CStaticRegistration::CStaticRegistration()
{
    // Room for one object per row, so that many can be added without moving the earlier ones; find
    // hands out pointers into this vector.
    mObjects.reserve(std::size(generated::kRows));
    generated::registerBuiltModules(*this);
}

const CStaticRegistration& CStaticRegistration::getInstance()
{
    // Built on the first call, whether that comes from gRegistration or from another file's
    // initialiser, and only once.
    static CStaticRegistration registration;
    return registration;
}

std::span<const CStaticRow> CStaticRegistration::getRows() { return generated::kRows; }

std::span<const char* const> CStaticRegistration::getBuiltModules()
{
    return { generated::kBuiltModules, generated::kBuiltModuleCount };
}


// Searches the registered objects, not the table: a row for which nothing was added gives null, as
// an unknown name does.
const CRegisteredObject* CStaticRegistration::find(EKind kind, const char* name) const
{
    for (const CRegisteredObject& object : mObjects) {
        const CStaticRow& row = generated::kRows[object.row];
        if (row.kind == kind && std::strcmp(row.name, name) == 0)
            return &object;
    }
    return nullptr;
}

void CStaticRegistration::addArea(std::size_t row, TCSI::CTraceArea& area)
{
    CRegisteredObject object;
    object.row = row;
    object.area = &area;
    mObjects.push_back(object);
}

void CStaticRegistration::addPool(std::size_t row, MMU::CUntypedMemPool* pool)
{
    CRegisteredObject object;
    object.row = row;
    object.pool = pool;
    mObjects.push_back(object);
}

void CStaticRegistration::addChannel(std::size_t row, MSGI::IMsgChannel* channel, MMU::CUntypedMemPool* pool)
{
    CRegisteredObject object;
    object.row = row;
    object.channel = channel;
    object.pool = pool;
    mObjects.push_back(object);
}

void CStaticRegistration::addPagedPool(std::size_t row, MMU::CPagedPool* pool)
{
    CRegisteredObject object;
    object.row = row;
    object.pagedPool = pool;
    mObjects.push_back(object);
}

} // namespace SREG
