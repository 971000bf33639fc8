#pragma once

#include "frame/mmu/crcptr.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/isercontext.h"

#include <vector>

namespace SWCI {

// The collection of a list's counted children as it travels: written from
// the children held, read into new children that are appended with one
// reference held by the list.
template <class T> class CStitchListCollection {
public:
    CStitchListCollection(const char* name, std::vector<MMU::CRcPtr<T>>& children, bool reading)
        : mName(name)
        , mChildren(children)
        , mReading(reading)
    {
        if (!reading)
            for (const MMU::CRcPtr<T>& child : children)
                mTransfer.push_back(child.get());
    }

    // The children read are the list's from here on.
    void describe(SERI::ISerContext& sink)
    {
        SERI::CComplexCollection<std::vector<T*>> collection(mName, &mTransfer, &SERI::CGlobalFactory::getInstance());
        sink.addCollection(collection);
        if (mReading)
            for (T* child : mTransfer)
                mChildren.emplace_back(child);
        mTransfer.clear();
    }

private:
    const char* mName;
    std::vector<MMU::CRcPtr<T>>& mChildren;
    bool mReading;
    std::vector<T*> mTransfer;
};

} // namespace SWCI
