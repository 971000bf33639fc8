/*
 * Tests the control link and its machine variant: effective value, observer list, cloning, old
 * parameter and the refusal to be stored. The fixture supplies parameters and records trace lines
 * and assertion reports, which tests clear between steps when they must tell one report from the
 * next. Observers here are local objects that note what they are told, so the order and number of
 * calls can be compared afterwards. The storage tests are repeated for each serialisation form.
 */
#include "usp/usp/ccontrollink.h"

#include "trace/testing/seritestsupport.h"
#include "usp/usp/cmachinecontrollink.h"
#include "usp/usp/icontrollinkobserver.h"
#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace USP {
namespace {

    using PARI::test::EForm;

    // Notes every change it is told of.
    struct CObserver : IControlLinkObserver {
        // Appends without dropping repeats, so the length of the list is the number of times this
        // observer was told.
        void onControlLinkChanged(PARI::PARAM_ID id) override { told.push_back(id); }
        std::vector<PARI::PARAM_ID> told;
    };

    // A stored object that names the link's class, without attributes.
    class CStoredLink : public SERI::test::CFormTestBase {
    public:
        // Keeps the pointer and not a copy: the name has to outlive the object, as the string
        // literals used below do.
        explicit CStoredLink(const char* name)
            : m_name(name)
        {
        }
        const char* getClassName() const override { return m_name; }
        void describe(SERI::ISerContext&) override {}

    private:
        const char* m_name;
    };

    class ControlLinkTest : public test::CUspTest {};

    TEST_F(ControlLinkTest, ValueIsTheParametersEffectiveValue)
    {
        const PARI::CParameterPtr count = intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3);
        CControlLink link(count);
        // A start value that no parameter here holds, so a call that leaves out alone would show
        // up.
        double out = -1.0;
        EXPECT_TRUE(link.getValue(out)) << "a Default value alone is a value";
        EXPECT_EQ(out, 3.0);
        // The Temp value hides the Default of 3 without replacing it.
        count->setTempInt(5);
        EXPECT_TRUE(link.getValue(out));
        EXPECT_EQ(out, 5.0);
        EXPECT_TRUE(link.isComplete());

        CControlLink unlinked;
        out = -1.0;
        EXPECT_FALSE(unlinked.getValue(out));
        EXPECT_EQ(out, 0.0);
        EXPECT_FALSE(unlinked.isComplete());
        // Differs from the unlinked case: a parameter object is there, but none of its layers was
        // given a value.
        const PARI::CParameterPtr empty(new PARI::CParameter(PARI::SEW_SEGMENT_REPEAT_COUNT));
        CControlLink withoutValue(empty);
        EXPECT_FALSE(withoutValue.getValue(out));
        EXPECT_EQ(out, 0.0);
    }

    TEST_F(ControlLinkTest, KindAndChildren)
    {
        CControlLink link;
        EXPECT_EQ(link.getType(), 2);
        EXPECT_STREQ(link.getClassName(), "ControlOperation");
        EXPECT_EQ(link.getOperandCount(), 0u);
        // The range includes the codes of both link types, 2 and 3, so a link does not accept
        // another link either.
        for (std::int32_t code = 0; code <= 25; ++code)
            EXPECT_FALSE(link.acceptsOperandType(code)) << code;
    }

    TEST_F(ControlLinkTest, AnObserverRegisteredTwiceIsKeptOnceAtTheEndAndToldOnce)
    {
        CControlLink link(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3));
        CObserver first;
        CObserver second;
        link.addControlLinkObserver(&first);
        link.addControlLinkObserver(&second);
        // Moves the first observer behind the second; the list still has two entries and not
        // three.
        link.addControlLinkObserver(&first);
        EXPECT_EQ(link.getObserverCount(), 2u);

        link.notify();
        EXPECT_EQ(first.told, std::vector<PARI::PARAM_ID> { PARI::SEW_SEGMENT_REPEAT_COUNT });
        EXPECT_EQ(second.told, std::vector<PARI::PARAM_ID> { PARI::SEW_SEGMENT_REPEAT_COUNT });

        // From here the two lists grow apart: the next round brings the first observer to 2
        // entries while the second stays at 1.
        link.removeControlLinkObserver(&second);
        link.notify();
        EXPECT_EQ(first.told.size(), 2u);
        EXPECT_EQ(second.told.size(), 1u);
        link.removeAllControlLinkObservers();
        // With the list empty this round reaches nobody, so the count of 2 from the round before
        // must stand.
        link.notify();
        EXPECT_EQ(first.told.size(), 2u);
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(ControlLinkTest, ObserversAreToldInRegistrationOrderAndMayLeaveWhileTold)
    {
        CControlLink link(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3));
        std::vector<int> order;
        struct CNoting : IControlLinkObserver {
            CNoting(std::vector<int>& order, int n, IOperand* leave)
                : order(order)
                , n(n)
                , leave(leave)
            {
            }
            void onControlLinkChanged(PARI::PARAM_ID) override
            {
                order.push_back(n);
                // Changes the link's list from inside the callback, while notify() is still going
                // through its round.
                if (leave != nullptr)
                    leave->removeControlLinkObserver(this);
            }
            std::vector<int>& order;
            int n;
            IOperand* leave;
        };
        // The one that leaves stands first on purpose. If notify() walked the live list by index,
        // erasing entry 0 would move observer 2 into the place already visited and the order would
        // read 1, 3.
        CNoting a(order, 1, &link);
        CNoting b(order, 2, nullptr);
        CNoting c(order, 3, nullptr);
        link.addControlLinkObserver(&a);
        link.addControlLinkObserver(&b);
        link.addControlLinkObserver(&c);
        link.notify();
        EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));
        EXPECT_EQ(link.getObserverCount(), 2u);

        CControlLink unlinked;
        // Observer 2 is reused, so a wrong call would add a fourth entry to the shared order list.
        unlinked.addControlLinkObserver(&b);
        unlinked.notify();
        EXPECT_EQ(order.size(), 3u) << "a link without parameter tells nobody";
    }

    TEST_F(ControlLinkTest, ACloneSharesTheParameterButNotTheObserversOrTheOldParameter)
    {
        const PARI::CParameterPtr count = intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3);
        RcOperandPtr link(new CControlLink(count));
        CObserver observer;
        link->addControlLinkObserver(&observer);
        // Gives the original both things a clone must not take over; otherwise the checks for
        // their absence would prove nothing.
        link->setOldParameter(count.get());

        const RcOperandPtr copy = link->clone();
        // The returned pointer is the only holder of the new link.
        EXPECT_EQ(copy->getRefCount(), 1);
        EXPECT_EQ(copy->getParameter().get(), count.get());
        EXPECT_EQ(static_cast<CControlLink*>(copy.get())->getObserverCount(), 0u);
        EXPECT_TRUE(copy->getOldParameter().isNull());
        // Written after cloning and through the original pointer: reading 9 from the copy proves
        // that the parameter is shared and not duplicated.
        count->setTempInt(9);
        double out = 0.0;
        EXPECT_TRUE(copy->getValue(out));
        EXPECT_EQ(out, 9.0);
    }

    TEST_F(ControlLinkTest, TheOldParameterIsACopyOfItsOwn)
    {
        const PARI::CParameterPtr count = intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3);
        CControlLink link(count);
        EXPECT_TRUE(link.setOldParameter(count.get()));
        // The live parameter now yields 7, while the copy taken one step earlier must still yield
        // 3.
        count->setTempInt(7);
        ASSERT_FALSE(link.getOldParameter().isNull());
        EXPECT_NE(link.getOldParameter().get(), count.get());
        EXPECT_EQ(valueOf(link.getOldParameter()), 3);

        link.setParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_REMAINDER, 1));
        EXPECT_EQ(link.getParameter()->getId(), PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    }

    TEST_F(ControlLinkTest, MachineControlLinkDiffersInTypeNameAndDescription)
    {
        // 2.5 and 4.0 are exact in binary, so the float can be compared as a double without a
        // tolerance.
        const PARI::CParameterPtr length = floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 2.5f);
        RcOperandPtr link(new CMachineControlLink(length));
        // Any address: the link only keeps it.
        static_cast<CMachineControlLink*>(link.get())
            ->setMachineDefaultFactory(reinterpret_cast<IMachineDefaultFactory*>(link.get()));
        // The literal pins the number itself; the next check ties the same link to the enumerator.
        EXPECT_EQ(link->getType(), 3);
        EXPECT_EQ(link->getOperationType(), eMachineControl);
        EXPECT_STREQ(link->getClassName(), "MachineControlOperation");
        EXPECT_EQ(link->getDescription(), "returns the current value of a machine default parameter");
        EXPECT_EQ(link->getOperandCount(), 0u);

        const RcOperandPtr copy = link->clone();
        EXPECT_EQ(copy->getType(), 3);
        EXPECT_EQ(copy->getParameter().get(), length.get());
        // The original was given a factory above, so null here shows that cloning leaves it
        // behind.
        EXPECT_EQ(static_cast<CMachineControlLink*>(copy.get())->getMachineDefaultFactory(), nullptr);
        // One write through the shared parameter has to reach both links.
        length->setTempFloat(4.0f);
        double a = 0.0;
        double b = 0.0;
        EXPECT_TRUE(link->getValue(a));
        EXPECT_TRUE(copy->getValue(b));
        EXPECT_EQ(a, 4.0);
        EXPECT_EQ(b, 4.0);
    }

    TEST_F(ControlLinkTest, DescribingALinkIsAFaultOfTheProgram)
    {
        CControlLink link;
        PARI::test::write(EForm::eXml, link);
        EXPECT_TRUE(traced("CControlLink::describe()  base class does nothing"));
        EXPECT_TRUE(assertedFrom("ccontrollink"));

        // Drops the report of the plain link, so that the count of 1 at the end belongs to the
        // machine link alone.
        trace.assertions.clear();
        CMachineControlLink machine;
        PARI::test::write(EForm::eBytes, machine);
        EXPECT_TRUE(asserted("cmachinecontrollink", 66));
        EXPECT_EQ(assertions(), 1u);
    }

    class StoredLinkTest : public test::CUspTest, public ::testing::WithParamInterface<EForm> {};

    // A stored form that names a link comes from outside: the read fails as a
    // format error, without an assertion.
    TEST_P(StoredLinkTest, AStoredLinkIsAFormatErrorOfTheReader)
    {
        // Both class names go through each form; the scoped trace tells which one a failure
        // belongs to.
        for (const char* name : { "ControlOperation", "MachineControlOperation" }) {
            SCOPED_TRACE(name);
            // Without this, a record from the first name would still be there while the second is
            // checked.
            trace.records.clear();
            CStoredLink stored(name);
            const std::string data = PARI::test::write(GetParam(), stored);
            CControlLink plain;
            CMachineControlLink machine;
            // The cast gives both branches a common type; two different link classes would not
            // otherwise yield an IOperand reference.
            IOperand& link = std::string(name) == "ControlOperation" ? static_cast<IOperand&>(plain) : machine;
            // The status comes from readFrom(), which reports the bad format to the stream instead
            // of raising an assertion.
            EXPECT_EQ(PARI::test::read(GetParam(), data, link), SERI::IStreamer::eBadFormat);
            EXPECT_TRUE(traced(std::string(name) + " has no stored form"));
            EXPECT_EQ(assertions(), 0u);
        }
    }

    // Supplies the forms; the parameterised test above has no cases to run without it.
    INSTANTIATE_TEST_SUITE_P(Forms, StoredLinkTest, PARI::test::kAllForms, PARI::test::formTestName);

} // namespace
} // namespace USP
