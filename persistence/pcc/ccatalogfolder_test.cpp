/*
 * Builds small catalogue trees in memory from a map of child lists and checks how nodes, folders,
 * the walker and the counter behave on them. Each folder gets a factory that refers to the
 * fixture's map and to its counter of destroyed factories, and that makes its children when they
 * are first asked for. A test keeps the root handle as a local, so the tree is released before the
 * fixture members its factories refer to. The later tests cover lifetime, misuse reports and
 * serialising.
 */
#include "persistence/pcc/ccatalogfolder.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogwalker.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace PCC {
namespace {

    // Children made from a description on first use: "name" an entry, "name/"
    // a folder whose own description comes from the map.
    class CListFactory : public IChildNodeFactory {
    public:
        using TTree = std::map<std::string, std::vector<std::string>>;

        // The tree and the counter are held by reference and must outlive the factory. The path is
        // this folder's key in the map: "" for the root, otherwise the names down to the folder
        // with a closing slash, such as "A/C/".
        CListFactory(const TTree& tree, std::string path, int& deleted)
            : m_tree(tree)
            , mPath(std::move(path))
            , m_deleted(deleted)
        {
        }
        // Factories of nested folders add to the same counter, so a test can tell how many have
        // been destroyed.
        ~CListFactory() override { ++m_deleted; }

        CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet&) override
        {
            return createEntry(name);
        }
        CCatalogNodePtr createEntry(const std::string& name) override
        {
            // The owner becomes the parent, so the new entry holds a children lock on it. The list
            // keeps one reference and the caller gets another.
            CCatalogNodePtr entry(new CCatalogEntry(name, mOwner));
            mChildren.push_back(entry);
            return entry;
        }
        CCatalogNodePtr createFolder(const std::string& name) override
        {
            // The key for the new folder extends the own path: under "A/" a folder "C" gets
            // "A/C/".
            CCatalogNodePtr folder(
                new CCatalogFolder(name, mOwner, new CListFactory(m_tree, mPath + name + "/", m_deleted)));
            mChildren.push_back(folder);
            return folder;
        }
        const TNodeList& getChildren() override
        {
            // The flag marks loading, not the size of the list, so a folder without children is
            // not looked up again at each call.
            if (!mLoaded) {
                mLoaded = true;
                const auto found = m_tree.find(mPath);
                // A path that is no key gives an empty list. The conditional yields a temporary
                // vector, which the range-for keeps alive for the whole loop.
                for (const std::string& item : found != m_tree.end() ? found->second : std::vector<std::string> {}) {
                    // Items must not be empty, since back() needs a last character. "A/" becomes
                    // the folder "A", while "E" is passed on unchanged.
                    if (item.back() == '/')
                        createFolder(item.substr(0, item.size() - 1));
                    else
                        createEntry(item);
                }
            }
            return mChildren;
        }
        void releaseChildren() override
        {
            // This drops just the list's own references; a child held elsewhere lives on. With the
            // flag down, the next getChildren makes new nodes.
            mChildren.clear();
            mLoaded = false;
        }
        bool removeEntry(const std::string&) override { return false; }
        bool removeFolder(const std::string&) override { return false; }
        bool storeChildren() override { return true; }

    private:
        const TTree& m_tree;
        std::string mPath;
        int& m_deleted;
        TNodeList mChildren;
        bool mLoaded = false;
    };

    class CCatalogTreeTest : public ::testing::Test {
    protected:
        CCatalogNodePtr root(const CListFactory::TTree& tree)
        {
            // The factories keep a reference to the map, so the argument, a temporary in these
            // tests, is copied into the fixture first. A second call would change the map under a
            // tree that still exists.
            mTree = tree;
            return CCatalogNodePtr(new CCatalogFolder("R", nullptr, new CListFactory(mTree, "", mDeleted)));
        }
        // The cast is unchecked: the handle must be set and its node must be a folder.
        static CCatalogFolder& folder(const CCatalogNodePtr& node) { return static_cast<CCatalogFolder&>(*node); }
        static std::vector<std::string> names(const std::vector<CCatalogNodePtr>& nodes)
        {
            std::vector<std::string> out;
            for (const CCatalogNodePtr& node : nodes)
                out.push_back(node->getName());
            return out;
        }

        TCSI::CTestTraceController trace;
        CListFactory::TTree mTree;
        int mDeleted = 0;
    };

    TEST_F(CCatalogTreeTest, PathsFindFoldersAndEntries)
    {
        CCatalogNodePtr r = root({ { "", { "A/", "E" } }, { "A/", { "B", "C/" } }, { "A/C/", { "D" } } });
        struct CCase {
            const char* path;
            const char* node; // found by findNode
            const char* entry; // found by findEntry
        };
        // For findNode a name counts only when a slash follows it: "A/B/" finds B, "A/B" finds
        // nothing, while findEntry takes both. What follows an entry's name is ignored, so
        // "E/rest" ends at E. Despite its name findEntry can return a folder, as "A" shows.
        for (const CCase& c : { CCase { "A", "", "A" }, CCase { "E", "", "E" }, CCase { "A/B/", "B", "B" },
                 CCase { "A/B", "", "B" }, CCase { "E/rest", "E", "E" }, CCase { "A/C/D/", "D", "D" },
                 CCase { "A/C/D", "", "D" }, CCase { "X/B/", "", "" }, CCase { "A/X/", "", "" } }) {
            CCatalogNodePtr node = r->findNode(c.path);
            CCatalogNodePtr entry = r->findEntry(c.path);
            // An empty name in the table stands for a null handle.
            EXPECT_EQ(node ? node->getName() : "", c.node) << c.path;
            EXPECT_EQ(entry ? entry->getName() : "", c.entry) << c.path;
        }
        CCatalogNodePtr d = r->findNode("A/C/D/");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->getPath(), "/R/A/C/D");
        EXPECT_EQ(d->getFolderPath(), "R\\A\\C");
        EXPECT_EQ(r->getPath(), "/R");
        EXPECT_EQ(r->getFolderPath(), "");
        // An entry finds itself by its own name even without a slash, but the case must match, so
        // "d" fails.
        EXPECT_EQ(d->findNode("D").get(), d.get());
        EXPECT_FALSE(d->findEntry("d"));
        EXPECT_TRUE(folder(r).hasFolderChild());
        // Only the direct children A and E count, not what lies below A.
        EXPECT_EQ(folder(r).getChildCount(), 2);
    }

    TEST_F(CCatalogTreeTest, ChildrenSortByNameOrPropertyOrKeepTheFactoryOrder)
    {
        CCatalogNodePtr r = root({ { "", { "cherry", "Banana", "apple" } } });
        std::vector<CCatalogNodePtr> children;
        // Each call refills children, so the steps below can reach the nodes in the order of the
        // last sort.
        const auto sorted = [&](std::int32_t id, bool ascending) {
            folder(r).getChildren(id, ascending, children);
            return names(children);
        };
        using TNames = std::vector<std::string>;
        // Case is ignored: by byte values "Banana" would come before "apple".
        EXPECT_EQ(sorted(PARI::ZEL_CATALOG_NODE_NAME, true), (TNames { "apple", "Banana", "cherry" }));
        EXPECT_EQ(sorted(PARI::ZEL_CATALOG_NODE_NAME, false), (TNames { "cherry", "Banana", "apple" }));
        // No node has an index yet, so nothing can be compared and the factory's order stays.
        EXPECT_EQ(sorted(PARI::ZEL_CATALOG_NODE_INDEX, true), (TNames { "cherry", "Banana", "apple" }));
        EXPECT_EQ(sorted(CCatalogFolder::kUnsorted, false), (TNames { "cherry", "Banana", "apple" }));

        // By a property's value; nodes without it first.
        folder(r).getChildren(-1, true, children);
        // The children are in factory order here, so cherry gets 5, Banana gets 4 and apple stays
        // without an index. Descending, that gives cherry, Banana, apple.
        for (std::size_t i = 0; i < 2; ++i) {
            PARI::CParameterPtr index(
                new PARI::CParameter(PARI::ZEL_CATALOG_NODE_INDEX, new PARI::CVariant(std::int32_t(5 - i))));
            children[i]->setProperty(index.get());
        }
        EXPECT_EQ(sorted(PARI::ZEL_CATALOG_NODE_INDEX, false), (TNames { "cherry", "Banana", "apple" }));
        EXPECT_EQ(sorted(PARI::ZEL_THUMBNAIL, true), (TNames { "cherry", "Banana", "apple" }));
        // The last sort left the factory's order, so index 2 is apple and index 0 is cherry. The
        // sizes become Banana 0, apple 1 and cherry 3; another sort in between would move them to
        // other nodes.
        children[2]->setSize(1);
        children[0]->setSize(3);
        EXPECT_EQ(sorted(PARI::ZEL_CATALOG_NODE_SIZE, true), (TNames { "Banana", "apple", "cherry" }));

        CCatalogFolder::CCatalogConstIterator it = folder(r).getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, true);
        TNames walked;
        while (folder(r).hasMore(it))
            walked.push_back(folder(r).getNext(it)->getName());
        EXPECT_EQ(walked, (TNames { "apple", "Banana", "cherry" }));
        // Past the end getNext gives a null handle.
        EXPECT_FALSE(folder(r).getNext(it));
    }

    TEST_F(CCatalogTreeTest, EveryNodeAnswersNameSizeAndReadOnly)
    {
        CCatalogNodePtr r = root({ { "", { "e" } } });
        CCatalogNodePtr e = folder(r).findChild("e");
        ASSERT_TRUE(e);
        EXPECT_EQ(e->getProperty(PARI::ZEL_CATALOG_NODE_SIZE)->getValue(PARI::LAYER_TEMP)->getInt(), 0);
        EXPECT_FALSE(e->getProperty(PARI::ZEL_CATALOG_IS_READ_ONLY)->getValue(PARI::LAYER_TEMP)->getBool());
        EXPECT_EQ(e->getProperty(PARI::ZEL_CATALOG_NODE_NAME)->getValue(PARI::LAYER_TEMP)->getString(), "e");
        EXPECT_FALSE(e->getProperty(PARI::ZEL_CATALOG_NODE_INDEX));
        EXPECT_TRUE(e->hasProperty(PARI::ZEL_CATALOG_IS_READ_ONLY));
        EXPECT_FALSE(e->hasProperty(PARI::ZEL_CATALOG_NODE_INDEX));

        e->setReadOnly(false);
        EXPECT_EQ(e->getPropertySet().getSize(), 0) << "an unchanged flag is not stored";
        e->setReadOnly(true);
        EXPECT_TRUE(e->isReadOnly());
        // Only the stored flag is counted. Name and size are answered from fields and are not in
        // the set.
        EXPECT_EQ(e->getProperties().getSize(), 1);
        e->setFlags(0x4);
        EXPECT_TRUE(e->hasFlag(0x4));
        EXPECT_FALSE(e->hasFlag(0x1));
    }

    TEST_F(CCatalogTreeTest, CountingChildren)
    {
        CCatalogNodePtr r = root({ { "", { "a", "S/", "b" } }, { "S/", { "1", "2", "3" } } });
        CChildrenCounter counter;
        // The first level has the entries a and b and the folder S: 2 without folders, 3 with.
        // Going down adds 1, 2 and 3, which makes 6, or 5 when S itself is not counted. The
        // counter starts again from zero at each call.
        EXPECT_EQ(counter.count(*r, false, false), 2);
        EXPECT_EQ(counter.count(*r, false, true), 3);
        EXPECT_EQ(counter.count(*r, true, true), 6);
        EXPECT_EQ(counter.count(*r, true, false), 5);
    }

    TEST_F(CCatalogTreeTest, TheWalkerFindsAnEntryByPropertiesWithTheFoldersOnTheWay)
    {
        CCatalogNodePtr r = root({ { "", { "a", "S/" } }, { "S/", { "T/" } }, { "S/T/", { "deep" } } });
        CCatalogWalker walker;
        PARI::CParameterPtr name(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant("deep")));
        CCatalogNodePtr found = walker.findByProperty(*r, name);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->getPath(), "/R/S/T/deep");
        // Folders are noted while the recursion returns, hence the innermost comes first.
        EXPECT_EQ(names(walker.getFolders()), (std::vector<std::string> { "T", "S", "R" }));

        PARI::CRwParamSet wanted;
        PARI::CParameterPtr folderName(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant("S")));
        wanted.addParameter(folderName.get());
        EXPECT_FALSE(walker.findByProperties(*r, wanted)) << "folders never match";
        // A failed search also clears the folders left by the one before.
        EXPECT_TRUE(walker.getFolders().empty());
    }

    TEST_F(CCatalogTreeTest, AFolderLivesWhileAChildIsHeld)
    {
        CCatalogNodePtr r = root({ { "", { "a", "b" } } });
        CCatalogNodePtr a = folder(r).findChild("a");
        ASSERT_TRUE(a);
        // Finding a made the factory load its whole list, so b exists as well.
        EXPECT_EQ(folder(r).getLivingChildCount(), 2);
        // From here on only the children lock held by a keeps the root alive.
        r.reset();
        EXPECT_EQ(mDeleted, 0) << "the held entry keeps its folder";
        EXPECT_EQ(a->getParent()->getName(), "R");
        EXPECT_EQ(a->getPath(), "/R/a");
        a.reset();
        EXPECT_EQ(mDeleted, 1);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CCatalogTreeTest, MisuseOfNodesIsReportedWithTheTreesOwnSourcesAndLines)
    {
        struct CCounting : ICatalogVisitor {
            void visitEntry(const CCatalogNodePtr&) override { ++visits; }
            void visitFolder(const CCatalogNodePtr&) override { ++visits; }
            int visits = 0;
        } visitor;
        {
            // Nodes on the stack have a reference count of zero. If accept made a handle, dropping
            // it would delete an object that was never allocated with new.
            CCatalogFolder bare("F", nullptr, nullptr);
            bare.accept(visitor);
            CCatalogEntry loose("E", nullptr);
            loose.accept(visitor);
        }
        // The count is 1 when the destructor runs, which is what it reports.
        auto* held = new CCatalogEntry("H", nullptr);
        held->addRef();
        delete held;
        EXPECT_EQ(visitor.visits, 0) << "nobody holds them";
        // The reports come in the order of the calls, the one from the node's destructor last. Its
        // 122 is a literal passed there, so the two must change together.
        EXPECT_EQ(trace.takeAssertions(),
            (std::vector<std::pair<std::string, std::int32_t>> { { "pcc\\defaultconfig\\ccatalogfolder", 452 },
                { "pcc\\defaultconfig\\ccatalogfolder", 185 }, { "pcc\\defaultconfig\\ccatalogentry", 104 },
                { "pcc\\defaultconfig\\ccatalognode", 122 } }));
    }

    TEST_F(CCatalogTreeTest, FoldersSerialiseWithTheirId)
    {
        CCatalogNodePtr r = root({});
        r->setObjectId(17);
        std::string text;
        SERI::CStringBufferWriter writer(text);
        SERI::CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(*r);
        writer.flush();
        // The checks look for parts of the text, so layout and order may change without breaking
        // them.
        EXPECT_NE(text.find("CatalogFolder"), std::string::npos) << text;
        EXPECT_NE(text.find("FolderId"), std::string::npos) << text;
        EXPECT_NE(text.find("17"), std::string::npos) << text;
        EXPECT_NE(text.find("Properties"), std::string::npos) << text;
    }

} // namespace
} // namespace PCC
