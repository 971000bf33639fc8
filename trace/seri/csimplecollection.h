#pragma once

#include "trace/seri/icollectionattribute.h"
#include "trace/seri/serivalue.h"

namespace SERI {

// A container of basic values (vector or deque).
template <class Container> class CSimpleCollection : public ICollectionAttribute {
public:
    CSimpleCollection(const char* name, Container* container)
        : ICollectionAttribute(name, container != nullptr ? static_cast<std::int32_t>(container->size()) : 0)
        , mContainer(container)
    {
    }

    // The size comes from the data: elements are appended one by one as
    // they are read, so a size that the data does not hold allocates
    // nothing beyond what is actually there.
    void readItems(IInputStreamer& streamer) override
    {
        if (mContainer == nullptr)
            return;
        mContainer->clear();
        std::int32_t i = 0;
        for (; i < getSize() && canReadItem(streamer); ++i) {
            typename Container::value_type value {};
            const std::int32_t before = streamer.getPosition();
            readTyped(streamer, &value);
            // A value that ends text data leaves a text reader at its end:
            // it counts when it consumed data.
            if (streamer.getState() != IStreamer::eGood || (!streamer.isGood() && streamer.getPosition() == before))
                break;
            mContainer->push_back(std::move(value));
        }
        checkItemsRead(streamer, i);
    }

    void writeItems(IOutputStreamer& streamer) override
    {
        if (mContainer == nullptr)
            return;
        for (const auto& value : *mContainer)
            writeTyped(streamer, value);
    }

private:
    Container* mContainer;
};

} // namespace SERI
