/*
 * Runs entry and folder changes, and the path finder, against a catalogue tree held in memory.
 * CTreeFactory builds real catalogue nodes from a map of paths to names, and builds them again
 * after each release, so a test can tell a fresh node from an old one. The fixture shares the map
 * and a set of switches with the factories of the tree; through them a test makes renames or
 * stores fail and counts listings. The trace controller counts assertions, which separates quiet
 * refusals from misuse.
 */
#include "persistence/sdd/centrychange.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sdd/ccatalogentryfinder.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace SDD {
namespace {

    // Children listed anew after every release from a shared description:
    // "name" an entry, "name/" a folder whose own description is at its path.
    class CTreeFactory : public PCC::IChildNodeFactory {
    public:
        using TTree = std::map<std::string, std::vector<std::string>>;
        // One instance is shared by reference with the factory of each folder, so a test can flip
        // a switch after the tree is built, and listings counts over all folders.
        struct CSwitches {
            bool renames = true;
            bool stores = true;
            int listings = 0;
        };

        CTreeFactory(TTree& tree, std::string path, CSwitches& switches)
            : m_tree(tree)
            , mPath(std::move(path))
            , mSwitches(switches)
        {
        }
        ~CTreeFactory() override { releaseChildren(); }

        PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet&) override
        {
            return createEntry(name);
        }
        PCC::CCatalogNodePtr createEntry(const std::string& name) override
        {
            PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(name, mOwner));
            mChildren.push_back(entry);
            return entry;
        }
        PCC::CCatalogNodePtr createFolder(const std::string& name) override
        {
            // The new folder's path is also its key in the map: "Designs/" with the child "2024"
            // gives "Designs/2024/". The trailing slash must stay, or the lookup in getChildren()
            // would find no description and list an empty folder.
            PCC::CCatalogNodePtr folder(
                new PCC::CCatalogFolder(name, mOwner, new CTreeFactory(m_tree, mPath + name + "/", mSwitches)));
            mChildren.push_back(folder);
            return folder;
        }
        const TNodeList& getChildren() override
        {
            // Lists once and then serves the same nodes until releaseChildren() clears mLoaded, so
            // a caller that skips the release gets the old nodes back.
            if (!mLoaded) {
                mLoaded = true;
                ++mSwitches.listings;
                for (const std::string& item : m_tree[mPath]) {
                    // The slash only marks a folder in the description and is cut off for the
                    // node's name: "Designs/" becomes a folder named "Designs".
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
            // The list is emptied before its nodes are let go at the end of the function. A node
            // that somebody else still holds lives on, though it is no longer listed.
            TNodeList gone = std::exchange(mChildren, {});
            mLoaded = false;
        }
        bool removeEntry(const std::string&) override { return false; }
        bool removeFolder(const std::string&) override { return false; }
        bool renameEntry(PCC::CCatalogNode& entry, const std::string& name) override
        {
            if (!mSwitches.renames)
                return false;
            // The description is updated while the entry still has its old name, which the search
            // compares with. Setting the new name first would leave the old one in the map, and
            // the next listing would bring it back.
            for (std::string& item : m_tree[mPath]) {
                if (item == entry.getName())
                    item = name;
            }
            entry.setName(name);
            return true;
        }
        bool storeChildren() override { return mSwitches.stores; }

    private:
        TTree& m_tree;
        std::string mPath;
        CSwitches& mSwitches;
        TNodeList mChildren;
        bool mLoaded = false;
    };

    class CNodeChangeTest : public ::testing::Test {
    protected:
        // The root's path is the empty string, the key of the top list in the map.
        CNodeChangeTest()
            : root(new PCC::CCatalogFolder("\\", nullptr, new CTreeFactory(tree, "", switches)))
        {
        }
        PCC::CCatalogNodePtr child(const PCC::CCatalogNodePtr& folder, const std::string& name)
        {
            return static_cast<PCC::CCatalogFolder&>(*folder).findChild(name);
        }
        static MMU::CRcPtr<SDDI::CPropertySet> properties(
            std::initializer_list<std::pair<PARI::PARAM_ID, PARI::CVariant*>> values)
        {
            MMU::CRcPtr<SDDI::CPropertySet> set(new SDDI::CPropertySet);
            for (const auto& [id, value] : values)
                set->addParameter(PARI::CParameterPtr(new PARI::CParameter(id, value)));
            return set;
        }

        TCSI::CTestTraceController trace;
        CTreeFactory::TTree tree { { "", { "Designs/", "rose.exp", "Tulip.exp" } },
            { "Designs/", { "2024/", "old.exp" } }, { "Designs/2024/", { "spring.exp" } } };
        // Declared after tree and before root: the root's factory keeps references to both, so
        // they must be built before it and outlive it.
        CTreeFactory::CSwitches switches;
        PCC::CCatalogNodePtr root;
    };

    TEST_F(CNodeChangeTest, AnEntryIsChangedInAFreshListingOfItsFolder)
    {
        PCC::CCatalogNodePtr rose = child(root, "rose.exp");
        ASSERT_TRUE(rose);
        // Read after the lookup above, so that only listings made by the change itself add to it.
        const int listed = switches.listings;
        auto set = properties({ { PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(true) },
            { PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant("peony.exp") } });
        CEntryChange change;
        PCC::CCatalogNodePtr changed = change.change(rose, set.get());
        ASSERT_TRUE(changed);
        EXPECT_EQ(switches.listings, listed + 1) << "the folder is listed anew";
        // rose is still held here, so the new node cannot have been given its address, and
        // different pointers do mean a fresh node.
        EXPECT_NE(changed.get(), rose.get());
        EXPECT_EQ(changed->getName(), "peony.exp");
        EXPECT_TRUE(changed->isReadOnly());
        // The rename replaces the name in place, so the entry keeps index 1, behind "Designs/".
        EXPECT_EQ(tree[""][1], "peony.exp");

        // Without properties nothing happens.
        EXPECT_FALSE(change.change(changed, nullptr));
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CNodeChangeTest, AChangeThatCannotBeAppliedGivesNoResult)
    {
        struct CCase {
            const char* what;
            const char* node;
            const char* name; // the new name, none for a read-only change
            bool renames, stores;
        };
        // The factory would take any name, so the three bad names must be refused before
        // renameEntry() is reached. The failing store goes through a read-only change, which shows
        // that an applied property alone gives no result.
        for (const CCase& c : {
                 CCase { "a refused rename", "rose.exp", "peony.exp", false, true },
                 CCase { "a store that fails", "rose.exp", nullptr, true, false },
                 CCase { "a name that is a path", "rose.exp", "..\\peony.exp", true, true },
                 CCase { "a name that leaves the folder", "rose.exp", "../x.exp", true, true },
                 CCase { "an empty name", "rose.exp", "", true, true },
             }) {
            SCOPED_TRACE(c.what);
            switches.renames = c.renames;
            switches.stores = c.stores;
            // Looked up in each round, since the change before it may have released the list that
            // held the previous node.
            PCC::CCatalogNodePtr node = child(root, c.node);
            ASSERT_TRUE(node);
            auto set = c.name != nullptr ? properties({ { PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant(c.name) } })
                                         : properties({ { PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(true) } });
            CEntryChange change;
            EXPECT_FALSE(change.change(node, set.get()));
            // The stored description must still hold the old name, whatever step refused the
            // change.
            EXPECT_EQ(tree[""][1], "rose.exp");
        }

        // A node whose name differs only in letter case from the listed one is
        // not found.
        switches = {};
        // Built by hand with the root as its parent but never added to the root's list, so the
        // change reaches the right folder and then finds no child of that name.
        PCC::CCatalogNodePtr stray(new PCC::CCatalogEntry("ROSE.EXP", static_cast<PCC::CCatalogFolder*>(root.get())));
        CEntryChange change;
        EXPECT_FALSE(
            change.change(stray, properties({ { PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(true) } }).get()));
        // Refused names, failed stores and unknown children are ordinary outcomes and raise no
        // assertion.
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CNodeChangeTest, AFolderTakesPropertiesButNoNewName)
    {
        PCC::CCatalogNodePtr designs = child(root, "Designs");
        CFolderChange change;
        PCC::CCatalogNodePtr changed = change.change(
            designs, properties({ { PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(true) } }).get());
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->getName(), "Designs");
        EXPECT_TRUE(changed->isReadOnly());

        // designs comes from a listing that the first change released. It still serves, because
        // only its name and its parent are read from it.
        EXPECT_FALSE(
            change.change(designs, properties({ { PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant("X") } }).get()));
        EXPECT_EQ(trace.assertionCount(), 1u) << "renaming a folder";
        EXPECT_FALSE(change.change(root, properties({}).get())) << "the root has no parent";
        // One assertion comes from the folder rename in applyProperties(), the second from
        // apply(), which finds no parent for the root.
        EXPECT_EQ(trace.assertionCount(), 2u);
        trace.assertions.clear();
    }

    TEST_F(CNodeChangeTest, TheFinderWalksEitherSeparatorWithExactNames)
    {
        CCatalogEntryFinder finder;
        PCC::CCatalogNodePtr slash = finder.findFolder(root, "Designs/2024");
        ASSERT_TRUE(slash);
        EXPECT_EQ(slash->getName(), "2024");
        PCC::CCatalogNodePtr backslash = finder.findFolder(root, "Designs\\2024");
        ASSERT_TRUE(backslash);
        EXPECT_EQ(backslash->getPath(), slash->getPath());
        EXPECT_EQ(finder.findFolder(root, "").get(), root.get());

        // The tree holds "Designs", so the lower-case spelling must fail at the first step of the
        // path.
        EXPECT_FALSE(finder.findFolder(root, "designs/2024")) << "letter case counts";
        EXPECT_FALSE(finder.findFolder(root, "Designs/2025"));
        // No folder is returned for a path that ends on an entry, but the finder keeps the entry
        // it reached, which the next check reads.
        EXPECT_FALSE(finder.findFolder(root, "Designs/old.exp")) << "ends on an entry";
        EXPECT_EQ(finder.getEntry()->getName(), "old.exp");
        EXPECT_TRUE(finder.findFolder(root, "Designs/2024/")) << "a trailing separator";
    }

} // namespace
} // namespace SDD
