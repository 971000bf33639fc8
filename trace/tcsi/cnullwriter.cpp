#include "trace/tcsi/cnullwriter.h"

#include "frame/mmu/cpagedpool.h"

namespace TCSI {

namespace {
    // Lines are opened from static initialisation to static destruction: the
    // pool is made on first use and never destroyed.
    MMU::CPagedPool& pool()
    {
        static MMU::CPagedPool* p = new MMU::CPagedPool(sizeof(CNullWriter));
        return *p;
    }
} // namespace

void* CNullWriter::operator new(std::size_t size) { return pool().allocate(size); }

MMU::CPagedPool& CNullWriter::getPagedPool() { return pool(); }

void CNullWriter::operator delete(void* block) { pool().release(block); }

} // namespace TCSI
