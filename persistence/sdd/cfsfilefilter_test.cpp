#include "persistence/sdd/cfsfilefilter.h"

#include "persistence/pcc/ccatalognode.h"
#include "persistence/pcc/ichildnodefactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace SDD {
namespace {

    TEST(FileFilterTest, AcceptsByTheNamesEndingLetterCaseAside)
    {
        const CFSFileFilter all;
        const CFSSewFileFilter sew;
        const CFSEbyFileFilter eby;
        const CFSExternalSewFileFilter external;
        struct CCase {
            const char* name;
            bool all, sew, eby, external;
        };
        for (const CCase& c : {
                 CCase { "PATTERN.USD", true, true, false, true },
                 CCase { "pattern.usd", true, true, false, true },
                 CCase { "pattern.usd.bak", true, false, false, false },
                 CCase { "rose.pes", true, false, true, false },
                 CCase { "rose.dst", true, false, true, true },
                 CCase { "x.exp.exp", true, false, true, true },
                 CCase { "Rose.JEF", true, false, true, false },
                 CCase { ".exp", true, false, true, true },
                 CCase { "exp", true, false, false, false },
                 CCase { "README", true, false, false, false },
                 CCase { "", true, false, false, false },
             }) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(all.accept(c.name, nullptr), c.all);
            EXPECT_EQ(sew.accept(c.name, nullptr), c.sew);
            EXPECT_EQ(eby.accept(c.name, nullptr), c.eby);
            EXPECT_EQ(external.accept(c.name, nullptr), c.external);
        }
        EXPECT_EQ(all.getDefaultExtension(), "");
        EXPECT_EQ(sew.getDefaultExtension(), ".usd");
        EXPECT_EQ(eby.getDefaultExtension(), ".exp");
        EXPECT_EQ(external.getDefaultExtension(), ".usd");
    }

    TEST(FileFilterTest, AFactoryAsksItsFilterAndAcceptsEverythingWithoutOne)
    {
        struct CFactory : PCC::IChildNodeFactory {
            PCC::CCatalogNodePtr createEntry(const std::string&, const PARI::IParameterSet&) override { return {}; }
            PCC::CCatalogNodePtr createEntry(const std::string&) override { return {}; }
            PCC::CCatalogNodePtr createFolder(const std::string&) override { return {}; }
            const TNodeList& getChildren() override { return children; }
            void releaseChildren() override {}
            bool removeEntry(const std::string&) override { return false; }
            bool removeFolder(const std::string&) override { return false; }
            bool storeChildren() override { return true; }
            TNodeList children;
        } factory;
        EXPECT_TRUE(factory.validate("notes.txt"));
        CFSEbyFileFilter eby;
        factory.setValidator(&eby);
        EXPECT_FALSE(factory.validate("notes.txt"));
        EXPECT_TRUE(factory.validate("rose.EXP"));
    }

} // namespace
} // namespace SDD
