#include "messaging/cmdi/icmdfactory.h"

#include "messaging/cmdi/ccmdwait.h"
#include "messaging/cmdi/cmditestsupport.h"
#include "trace/tcsi/tracetypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CMDITest {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

using CmdiFactoryTest = CmdiTest;

TEST_F(CmdiFactoryTest, UnknownClassIsTracedAndAssertedButNotFromTheReadersEntry)
{
    CMDI::ICmdFactory& factory = CMDI::ICmdFactory::getInstance();
    EXPECT_EQ(factory.createCommand("CCmdNoSuchThing"), nullptr);
    EXPECT_THAT(takeAssertions(), ElementsAre(Pair("icmdfactory", 84)));
    // A script naming the class is bad data, not a fault of the program.
    EXPECT_EQ(factory.create("CCmdNoSuchThing"), nullptr);
    EXPECT_TRUE(takeAssertions().empty());
    EXPECT_THAT(texts("CMDI"), ElementsAre("CMDI::ICmdFactory: no class creator registered for class: CCmdNoSuchThing",
                                           "CMDI::ICmdFactory: no class creator registered for class: CCmdNoSuchThing"));
}

TEST_F(CmdiFactoryTest, AnEmptyCreatorCountsAsNone)
{
    CScopedCommand empty("CCmdEmptyCreator", nullptr);
    EXPECT_EQ(CMDI::ICmdFactory::getInstance().createCommand("CCmdEmptyCreator"), nullptr);
    EXPECT_THAT(takeAssertions(), ElementsAre(Pair("icmdfactory", 84)));
}

TEST_F(CmdiFactoryTest, ASecondRegistrationReplacesTheFirst)
{
    CScopedCommand first("CCmdTwice", [] () -> CMDI::ICmd* { return new CMDI::CCmdWait(); });
    CScopedCommand second("CCmdTwice", [] () -> CMDI::ICmd* { return new CCmdProbe(); });
    std::unique_ptr<CMDI::ICmd> command(CMDI::ICmdFactory::getInstance().createCommand("CCmdTwice"));
    ASSERT_NE(command, nullptr);
    EXPECT_STREQ(command->getClassName(), "CCmdProbe");
}

TEST_F(CmdiFactoryTest, RegisteredClassesAreCreatedUnderTheirNames)
{
    for (const char* name : {"CCmdComposite", "CCmdWait", "CCmdXXXYYY"}) {
        std::unique_ptr<CMDI::ICmd> command(CMDI::ICmdFactory::getInstance().createCommand(name));
        ASSERT_NE(command, nullptr) << name;
        EXPECT_STREQ(command->getClassName(), name);
    }
}

} // namespace
} // namespace CMDITest
