/*
 * Streams the children of one folder as a collection of node elements. describe wraps the node
 * list and the creator in a short-lived collection object, whose readItems and writeItems do the
 * work for the two directions. Reading makes each element through a wrapper around the given
 * creator, keeps those that are catalogue nodes and deletes the rest, so one unknown element does
 * not end the read.
 */
#include "persistence/pla/cchildnodeloader.h"

#include "persistence/pcc/ccatalognode.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/seri/seritrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <utility>

namespace PLA {

namespace {

    constexpr const char* kSource = "cchildnodeloader";

    // Stands for an element of a class the creator does not know, so that
    // the rest of the collection still reads.
    class CSkippedElement : public SERI::IComplexType {
    public:
        const char* getClassName() const override { return "CSkippedElement"; }
        void describe(SERI::ISerContext&) override {}
        std::uint16_t getObjectId() const override { return 0; }
        void setObjectId(std::uint16_t) override {}
    };

    // Turns a null from the given creator, or a missing creator, into a skipped element, so create
    // gives the reader an object in every case.
    class CElementCreator : public SERI::IComplexTypeFactory {
    public:
        explicit CElementCreator(SERI::IComplexTypeFactory* creator)
            : mCreator(creator)
        {
        }
        SERI::IComplexType* create(const char* className) override
        {
            SERI::IComplexType* made = mCreator != nullptr ? mCreator->create(className) : nullptr;
            return made != nullptr ? made : new CSkippedElement;
        }

    private:
        SERI::IComplexTypeFactory* mCreator;
    };

    class CNodeCollection : public SERI::ICollectionAttribute {
    public:
        // The count goes to the base once, here, and a null list counts as 0; nodes added to the
        // list later do not change it.
        CNodeCollection(PCC::IChildNodeFactory::TNodeList* nodes, SERI::IComplexTypeFactory* creator)
            : ICollectionAttribute("FolderEntries", nodes != nullptr ? static_cast<std::int32_t>(nodes->size()) : 0)
            , mNodes(nodes)
            , mCreator(creator)
        {
        }

        // Nodes are appended and the list is not cleared first, so the caller has to pass an empty
        // one; the assertion below reports a list that already holds nodes.
        void readItems(SERI::IInputStreamer& streamer) override
        {
            if (mNodes == nullptr)
                return;
            if (!mNodes->empty())
                TCSI::assertFailed(kSource, __LINE__);
            CElementCreator creator(mCreator);
            std::int32_t i = 0;
            // i counts the dropped elements as well: with three elements of which the second is
            // skipped, i ends at 3 while the list gains two nodes.
            for (; i < getSize() && canReadItem(streamer); ++i) {
                SERI::IComplexType* object = nullptr;
                SERI::ISerContext& sink = streamer.beginAttributes();
                SERI::CComplexAttribute element("Element", &object, &creator);
                sink.addComplexAttribute(element);
                streamer.endAttributes();
                // After a stream error the cast is not tried: the object may be half read, so it
                // counts as no node and is deleted below.
                auto* node = streamer.getState() == SERI::IStreamer::eGood ? dynamic_cast<PCC::CCatalogNode*>(object)
                                                                           : nullptr;
                if (node != nullptr) {
                    // Ownership passes to the list's smart pointer here; until then the raw object
                    // belongs to this loop.
                    mNodes->emplace_back(node);
                } else {
                    delete object;
                    SERI::traceText(
                        TCSI::eTraceError, std::string("Failed to read a ComplexCollection-Item of ") + getName());
                }
            }
            checkItemsRead(streamer, i);
            // Reaching the end of the input is no error and leaves no trace.
            if (!streamer.isGood() && !streamer.isAtEnd())
                SERI::traceText(TCSI::eTraceError, std::string("Failed to read in ComplextCollection ") + getName());
        }

        void writeItems(SERI::IOutputStreamer& streamer) override
        {
            if (mNodes == nullptr)
                return;
            for (const PCC::CCatalogNodePtr& node : *mNodes) {
                SERI::ISerContext& sink = streamer.beginAttributes();
                // A null node still gets its begin and end calls, but no element between them.
                if (node) {
                    SERI::CComplexAttribute element("Element", static_cast<SERI::IComplexType*>(node.get()));
                    sink.addComplexAttribute(element);
                }
                streamer.endAttributes();
            }
        }

    private:
        PCC::IChildNodeFactory::TNodeList* mNodes;
        SERI::IComplexTypeFactory* mCreator;
    };

} // namespace

// The list and the creator are kept as plain pointers and used whenever describe runs, so both
// must outlive the loader.
CChildNodeLoader::CChildNodeLoader(
    PCC::IChildNodeFactory::TNodeList* nodes, std::string className, SERI::IComplexTypeFactory* creator)
    : mNodes(nodes)
    , mClassName(std::move(className))
    , mCreator(creator)
{
    if (mCreator == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
}

void CChildNodeLoader::describe(SERI::ISerContext& sink)
{
    CNodeCollection collection(mNodes, mCreator);
    sink.addCollection(collection);
}

} // namespace PLA
