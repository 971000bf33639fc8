#pragma once

#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/seri/seritrace.h"

#include <algorithm>
#include <string>
#include <vector>

namespace SERI {

// A vector of pointers to complex items; each item travels as a complex
// attribute "Element" in a scope of its own.
template <class Vector> class CComplexCollection : public ICollectionAttribute {
public:
    using TItem = std::remove_pointer_t<typename Vector::value_type>;

    CComplexCollection(const char* name, Vector* vector, IComplexTypeFactory* factory)
        : ICollectionAttribute(name, vector != nullptr ? static_cast<std::int32_t>(vector->size()) : 0)
        , mVector(vector)
        , mFactory(factory)
    {
    }

    void readItems(IInputStreamer& streamer) override
    {
        if (mVector == nullptr)
            return;
        ZEL_ASSERT_AT("ccomplexcollection", 106, mVector->empty());
        Vector items;
        // Room for the items the data announces, as far as a few go: the
        // count comes from outside.
        if constexpr (requires { items.reserve(std::size_t {}); })
            items.reserve(static_cast<std::size_t>(std::clamp(getSize(), 0, kReservedItems)));
        std::int32_t i = 0;
        for (; i < getSize() && canReadItem(streamer); ++i) {
            IComplexType* object = nullptr;
            ISerContext& sink = streamer.beginAttributes();
            CComplexAttribute element("Element", &object, mFactory);
            sink.addComplexAttribute(element);
            streamer.endAttributes();
            // An item whose read failed is not kept half read.
            TItem* item = streamer.getState() == IStreamer::eGood ? dynamic_cast<TItem*>(object) : nullptr;
            if (item != nullptr) {
                items.push_back(item);
            } else {
                delete object;
                traceText(TCSI::eTraceError, std::string("Failed to read a ComplexCollection-Item of ") + getName());
            }
        }
        checkItemsRead(streamer, i);
        if (!streamer.isGood() && !streamer.isAtEnd())
            traceText(TCSI::eTraceError, std::string("Failed to read in ComplextCollection ") + getName());
        setSize(static_cast<std::int32_t>(items.size()));
        if (mVector->empty()) {
            *mVector = std::move(items);
            return;
        }
        for (TItem* item : items)
            mVector->push_back(item);
    }

    void writeItems(IOutputStreamer& streamer) override
    {
        if (mVector == nullptr)
            return;
        for (TItem* item : *mVector) {
            ISerContext& sink = streamer.beginAttributes();
            if (item != nullptr) {
                CComplexAttribute element("Element", static_cast<IComplexType*>(item));
                sink.addComplexAttribute(element);
            }
            streamer.endAttributes();
        }
    }

private:
    static constexpr std::int32_t kReservedItems = 256;

    Vector* mVector;
    IComplexTypeFactory* mFactory;
};

} // namespace SERI
