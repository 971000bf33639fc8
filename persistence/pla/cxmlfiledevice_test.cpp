#include "persistence/pla/cxmlfiledevice.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pla/czipfilehandler.h"
#include "persistence/pla/platrace.h"
#include "persistence/testing/cdatafoldertest.h"
#include "persistence/testing/cinternaldevicetest.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PLA {
namespace {

    class CFoo : public SERI::IComplexType {
    public:
        const char* getClassName() const override { return "CFoo"; }
        void describe(SERI::ISerContext& sink) override
        {
            SERI::CSimpleAttribute<std::int32_t> n("N", &number);
            sink.addSimpleAttribute(n);
        }
        std::uint16_t getObjectId() const override { return 1; }
        void setObjectId(std::uint16_t) override {}
        std::int32_t number = 0;
    };

    class CXMLFileDeviceTest : public test::CDataFolderTest {
    protected:
        void SetUp() override
        {
            CDataFolderTest::SetUp();
            std::filesystem::create_directory(data / "Practical");
            device = new CXMLFileDevice("Practical");
        }
        // The archive of the members (name, text), written anew.
        void archive(const std::vector<std::pair<std::string, std::string>>& members)
        {
            handler.closeContainer(std::string());
            std::string code = "z = zipfile.ZipFile('Practical.zip', 'w')\n";
            for (const auto& [name, text] : members)
                code += "z.writestr('" + name + "', '" + text + "')\n";
            python(code + "z.close()");
        }
        PCC::CCatalogNodePtr open()
        {
            test::CAnswers answers;
            device->openCatalog(&answers);
            return answers.folder;
        }

        CZIPFileHandler handler;
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> device;
    };

    TEST_F(CXMLFileDeviceTest, XmlMembersCarryTheirMetaParamsAndDesignsTheirColours)
    {
        archive({ { "a.xml",
                      "<root><CFoo ID=\"1\" VERSION=\"0\"><N>5 </N><MetaParams v=\"ParameterSet\"><Content>"
                      "<Element v=\"Parameter\"><ID>45 </ID><Def>7 </Def></Element></Content></MetaParams>"
                      "</CFoo></root>" },
            { "b.exp", "stitches" }, { "c.xml", "<root><CFoo ID=\"1\" VERSION=\"0\"><N>1 </N></CFoo></root>" },
            { "../evil.exp", "x" }, { "d.dst.dst", "x" } });
        write("Practical/b.inf", "colours");
        getTraceArea().setLevel(TCSI::eTraceError); // a member that names a path is an error
        const PCC::CCatalogNodePtr root = open();
        getTraceArea().resetLevel();
        ASSERT_TRUE(root);
        EXPECT_EQ(
            test::namesOf(root), (std::vector<std::string> { "Practical.zip|a.xml", "b.exp", "Practical.zip|c.xml", "d.dst.dst" }));
        EXPECT_TRUE(traced("member ../evil.exp of Practical.zip is skipped"));
        auto& folder = static_cast<PCC::CCatalogFolder&>(*root);

        const PCC::CCatalogNodePtr a = folder.findChild("Practical.zip|a.xml");
        const PARI::CParameterPtr id = a->getProperty(PARI::ZEL_PERSISTENT_OBJECT_ID);
        ASSERT_TRUE(id);
        EXPECT_EQ(id->getValue(PARI::LAYER_TEMP)->getInt(), 7);
        EXPECT_FALSE(folder.findChild("Practical.zip|c.xml")->hasProperty(PARI::ZEL_PERSISTENT_OBJECT_ID));
        const PARI::CParameterPtr colours = folder.findChild("b.exp")->getProperty(PARI::EBY_DESIGN_COLOR_INFORMATION);
        ASSERT_TRUE(colours);
        const BTI::CByteArray& bytes = colours->getValue(PARI::LAYER_TEMP)->getByteArray();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.getData()), bytes.getLength()), "colours");

        // Entries read back through the archive.
        test::CAnswers answers;
        device->openCatalogEntryReader(a, &answers);
        ASSERT_TRUE(answers.reader);
        CFoo foo;
        EXPECT_TRUE(answers.reader->read(foo));
        EXPECT_EQ(foo.number, 5);
    }

    TEST_F(CXMLFileDeviceTest, NewNamesFollowTheLargestLeadingNumber)
    {
        test::CAnswers answers;
        device->makeUniqueEntryName(open(), &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "name 1" }) << "no archive: an empty folder";
        archive({ { "3.exp", "x" }, { "12.exp", "x" }, { "x.dst", "x" } });
        const PCC::CCatalogNodePtr root = open();
        device->makeUniqueEntryName(root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "name 13" });
        // A folder listed before is listed again from its archive.
        archive({ { "3.exp", "x" }, { "12.exp", "x" }, { "20.exp", "x" } });
        device->makeUniqueEntryName(root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "name 21" });
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "12.exp", "20.exp", "3.exp" }));
    }

    TEST_F(CXMLFileDeviceTest, PropertiesOfANewEntryAreIgnored)
    {
        archive({ { "a.exp", "x" } });
        const PCC::CCatalogNodePtr root = open();
        getTraceArea().setLevel(TCSI::eTraceInfo);
        PARI::CReadParamSet properties;
        properties.addParameter(test::intProperty(PARI::ZEL_PERSISTENT_OBJECT_ID, 4));
        const PCC::CCatalogNodePtr made = root->getChildNodeFactory()->createEntry("n.xml", properties);
        getTraceArea().resetLevel();
        ASSERT_TRUE(made);
        EXPECT_TRUE(traced("properties are ignored"));
        EXPECT_FALSE(made->hasProperty(PARI::ZEL_PERSISTENT_OBJECT_ID));
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "n.xml", "a.exp" }));
    }

    TEST_F(CXMLFileDeviceTest, AFailedRemovalKeepsTheListingUntilTheNextReload)
    {
        archive({ { "a.exp", "x" } });
        const PCC::CCatalogNodePtr root = open();
        EXPECT_EQ(test::namesOf(root), std::vector<std::string> { "a.exp" });
        archive({ { "a.exp", "x" }, { "b.exp", "x" } });
        test::CAnswers answers;
        device->deleteCatalogEntry("gone.exp", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "error" });
        EXPECT_EQ(test::namesOf(root), std::vector<std::string> { "a.exp" });
        write("Practical/a.exp", "written here");
        device->deleteCatalogEntry("a.exp", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "success" });
        EXPECT_FALSE(exists("Practical/a.exp"));
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "a.exp", "b.exp" }));
    }

} // namespace
} // namespace PLA
