#include "trace/seri/cglobalfactory.h"

#include "trace/seri/icomplextype.h"
#include "trace/seri/isercontext.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace SERI {
namespace {

    class CFirst : public IComplexType {
    public:
        const char* getClassName() const override { return "CFactoryFirst"; }
        void describe(ISerContext&) override {}
        std::uint16_t getObjectId() const override { return 0; }
        void setObjectId(std::uint16_t) override {}
    };

    class CSecond : public CFirst {};

    IComplexType* createSecond() { return new CSecond(); }

    class CGlobalFactoryTest : public testing::Test {
    protected:
        void SetUp() override
        {
            if (!CGlobalFactory::getInstance().isRegistered("CFactoryFirst"))
                registerClass("CFactoryFirst", &createInstance<CFirst>);
        }
        TCSI::CTestTraceController controller;
    };

    TEST_F(CGlobalFactoryTest, CreatesDistinctObjectsByName)
    {
        std::unique_ptr<IComplexType> a(CGlobalFactory::getInstance().create("CFactoryFirst"));
        std::unique_ptr<IComplexType> b(CGlobalFactory::getInstance().create("CFactoryFirst"));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a.get(), b.get());
        EXPECT_STREQ(a->getClassName(), "CFactoryFirst");
    }

    TEST_F(CGlobalFactoryTest, SecondRegistrationKeepsTheFirstAndAsserts)
    {
        CGlobalFactory::getInstance().registerCreator("CFactoryFirst", &createSecond);
        EXPECT_EQ(controller.assertionCount(), 1u);
        std::unique_ptr<IComplexType> a(CGlobalFactory::getInstance().create("CFactoryFirst"));
        EXPECT_EQ(dynamic_cast<CSecond*>(a.get()), nullptr);
    }

    TEST_F(CGlobalFactoryTest, UnknownNamesTraceAndGiveNothing)
    {
        for (const char* name : { "cfactoryfirst", "CFACTORYFIRST", "", "CFactoryFirst " }) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(CGlobalFactory::getInstance().create(name), nullptr) << name;
            EXPECT_EQ(testing::internal::GetCapturedStdout(),
                std::string("SERI/Error/Default> SERI::CGlobalFactory: no class creator registered for class: ") + name
                    + "\n");
        }
        // The name comes from outside data: no assertion.
        EXPECT_EQ(controller.assertionCount(), 0u);
    }

    TEST_F(CGlobalFactoryTest, RegistrationWithoutCreatorIsAFault)
    {
        registerClass("CFactoryNone", nullptr);
        EXPECT_EQ(controller.assertionCount(), 1u);
        EXPECT_FALSE(CGlobalFactory::getInstance().isRegistered("CFactoryNone"));
    }

    TEST(CCreatorRecord, SortsAndFindsByName)
    {
        CCreatorRecord table[] = {
            { &createSecond, "CZeta" },
            { &createInstance<CFirst>, "CAlpha" },
            { &createSecond, "CMid" },
        };
        std::sort(std::begin(table), std::end(table));
        EXPECT_STREQ(table[0].className, "CAlpha");
        const auto* hit = std::lower_bound(std::begin(table), std::end(table), "CMid");
        ASSERT_NE(hit, std::end(table));
        EXPECT_STREQ(hit->className, "CMid");
        std::unique_ptr<IComplexType> made(hit->create());
        EXPECT_NE(dynamic_cast<CSecond*>(made.get()), nullptr);
        EXPECT_TRUE(std::binary_search(std::begin(table), std::end(table), "CZeta"));
        EXPECT_FALSE(std::binary_search(std::begin(table), std::end(table), "czeta"));
    }

} // namespace
} // namespace SERI
