/*
 * Runs the serial-number control against a fake EEPROM and a fake persistence, and checks the
 * trace lines, the published parameter and the numbers left in both stores. The fixture makes the
 * control and a listener on the worker thread; a test presets the stores, calls reconcile there
 * and then sends requests as messages. listener->take() hands over what was published since the
 * last call, so an expectation covers one step. The last test runs the reset command from a script
 * and counts the messages it sends.
 */
#include "parameters/idm/cserialnumbercontrol.h"

#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "parameters/idmi/ccmdidmresetserial.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/plai/ireceivedatacb.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace IDM {
namespace {

    using PARI::test::CListener;
    using PARI::test::CSeen;

    // The serial number's two header words and nothing else.
    class CEeprom : public FSAI::IEepromDevice {
    public:
        // The control reaches the device only through the static access of IEepromDevice, so the
        // fake has to enter itself there.
        CEeprom() { registerInstance(this); }
        bool readHeaderWord(std::int32_t, std::uint32_t&) override { return false; }
        bool readParamData(std::string&) override { return false; }
        bool readSerialNumber(std::uint32_t& value) override
        {
            // Filled in even when the read is reported as failed, so the caller has to go by the
            // result.
            value = serial;
            return readable;
        }
        bool readServiceData(std::int32_t, std::string&, std::int32_t) override { return false; }
        bool readStitchCounterAndOperatingTime(FSAI::CStitchCounterAndOperatingTime&) override { return false; }
        bool writeHeaderWord(std::int32_t, std::uint32_t) override { return false; }
        bool writeParamData(const std::string&) override { return false; }
        bool writeSerialNumber(std::uint32_t value) override
        {
            serial = value;
            return true;
        }
        bool writeServiceData(std::int32_t, const std::string&) override { return false; }
        bool writeStitchCounterAndOperatingTime(const FSAI::CStitchCounterAndOperatingTime&, bool) override
        {
            return false;
        }
        std::uint32_t serial = 0;
        bool readable = true;
    };

    // Loads the configuration from its XML text and keeps what is stored.
    class CPersistence : public PLAI::test::CFakePersistence {
    public:
        void storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback) override
        {
            // Stored in the same XML form that configure writes, so a test can search the text for
            // the new number.
            stored[object.getClassName()] = PARI::test::write(PARI::test::EForm::eXml, object);
            ++stores;
            // storeConfiguration blocks until its callback hears a status; without this call the
            // control would wait forever.
            callback->signalStatus(PLAI::kStatusSuccess);
        }
        int stores = 0;
    };

    class CSerialNumberControlTest : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            // The control and the listener are made on the worker thread, which plays the part of
            // the IDM thread and handles their messages.
            runOn(worker, [this] {
                listener = std::make_unique<CListener>();
                listener->listenToParameter(CSerialNumberControl::kParameterId, true);
                control = std::make_unique<CSerialNumberControl>();
            });
            // The receivers must leave on the thread they were made on, so the clean-up goes
            // through runOn as well.
            atEnd([this] {
                runOn(worker, [this] {
                    control.reset();
                    listener.reset();
                });
            });
        }
        // The stored configuration object, without the control's receivers.
        struct CConfiguration : SERI::IComplexType {
            const char* getClassName() const override { return CSerialNumberControl::kClassName; }
            void describe(SERI::ISerContext& sink) override
            {
                // The three attribute names must match those in CSerialNumberControl::describe, or
                // the control would not find its values.
                SERI::CSimpleAttribute<std::int32_t> a("Serial", &serial);
                sink.addSimpleAttribute(a);
                SERI::CSimpleAttribute<std::int32_t> b("ValidBegin", &begin);
                sink.addSimpleAttribute(b);
                SERI::CSimpleAttribute<std::int32_t> c("ValidEnd", &end);
                sink.addSimpleAttribute(c);
            }
            std::uint16_t getObjectId() const override { return 1; }
            void setObjectId(std::uint16_t) override {}
            std::int32_t serial = 0;
            std::int32_t begin = 0;
            std::int32_t end = 0;
        };
        void configure(std::int32_t serial, std::int32_t begin, std::int32_t end)
        {
            CConfiguration configuration;
            configuration.serial = serial;
            configuration.begin = begin;
            configuration.end = end;
            // Only the stored text changes here; the control takes the values over at its next
            // reconcile.
            persistence.stored[CSerialNumberControl::kClassName]
                = PARI::test::write(PARI::test::EForm::eXml, configuration);
        }
        bool reconcile()
        {
            bool loaded = false;
            // The lambda writes to a local variable, which relies on runOn returning only after
            // the function has run.
            runOn(worker, [&] { loaded = control->reconcile(); });
            return loaded;
        }
        void request(std::int32_t value)
        {
            mRequester.send(intParameter(CSerialNumberControl::kParameterId, value));
            // The request travels as a message to the worker thread, so it must be handled there
            // before the test looks at the results.
            oxf::test::settle();
        }
        std::size_t traced(const std::string& text) const
        {
            // Counts the records that contain the text anywhere, so whatever else a record holds
            // does not matter.
            return static_cast<std::size_t>(std::count_if(traces->records.begin(), traces->records.end(),
                [&](auto& r) { return r.find(text) != std::string::npos; }));
        }

        CEeprom eeprom;
        CPersistence persistence;
        std::unique_ptr<CListener> listener;
        std::unique_ptr<CSerialNumberControl> control;
    };

    TEST_F(CSerialNumberControlTest, StartUpReconcilesTheEepromAndTheConfiguration)
    {
        struct CCase {
            std::uint32_t eeprom;
            std::int32_t serial;
            const char* trace;
            const char* published;
            std::uint32_t eepromAfter;
            std::int32_t serialAfter;
        };
        // The range is 1000 to 1999. An EEPROM number of 0 is invalid and is repaired with 1500;
        // 1234 is valid and replaces 1500 in the configuration; equal numbers need no change. With
        // 5 and 7 both are invalid, so both stay and a null value is published.
        const CCase cases[] = {
            { 0, 1500, "Write valid Serial Number 1500 to EEPROM", "1500 ", 1500, 1500 },
            { 1234, 1500, "Write valid Serial Number 1234 to configuration", "1234 ", 1234, 1234 },
            { 1500, 1500, nullptr, "1500 ", 1500, 1500 },
            { 5, 7, "Refuse writin invalid Serial Number 7 to EEPROM", "NULL", 5, 7 },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.eeprom);
            // Drops the lines of the case before, so that the count of 1 belongs to this one.
            traces->records.clear();
            eeprom.serial = c.eeprom;
            configure(c.serial, 1000, 1999);
            EXPECT_TRUE(reconcile());
            if (c.trace != nullptr) {
                EXPECT_EQ(traced(c.trace), 1u);
            }
            EXPECT_EQ(listener->take(), (std::vector<CSeen> { { CSerialNumberControl::kParameterId, c.published } }));
            EXPECT_EQ(eeprom.serial, c.eepromAfter);
            EXPECT_EQ(control->getSerialNumber(), c.serialAfter);
            // A reconcile that loads its configuration starts listening to the parameter. One
            // control serves all the cases, so the listening is ended before the next one begins
            // it again.
            runOn(worker, [this] { control->listenToParameter(CSerialNumberControl::kParameterId, false); });
        }
    }

    TEST_F(CSerialNumberControlTest, AnInvalidNumberIsReplacedOnceAndAValidOneNever)
    {
        // Both numbers, 5 and 7, lie outside 1000 to 1999, so the serial number is still open to a
        // change.
        eeprom.serial = 5;
        configure(7, 1000, 1999);
        ASSERT_TRUE(reconcile());
        // Discards what reconcile published, so the next take() shows the answer to the request
        // alone.
        listener->take();
        // 3000 lies above the range: it is refused, and the null value is published once more as
        // the answer.
        request(3000);
        EXPECT_EQ(traced("Unable to change invalid Serial Number (7) to invalid 3000"), 1u);
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { 819, "NULL" } }));
        request(1600);
        EXPECT_EQ(traced("New Serial Number: 1600"), 1u);
        EXPECT_EQ(eeprom.serial, 1600u);
        EXPECT_NE(persistence.stored[CSerialNumberControl::kClassName].find("1600"), std::string::npos);
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { 819, "1600 " } }));
        // 1700 would be in the range as well, but 1600 is valid by now and can no longer be
        // replaced.
        request(1700);
        EXPECT_EQ(traced("Unable to change valid Serial Number (1600) to 1700"), 1u);
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { 819, "1600 " } })) << "the number in force again";

        // A reset makes the number invalid: the next valid request is taken.
        runOn(worker, [this] { control->onMsgIDMResetSerial(); });
        EXPECT_EQ(traced("Reset Serial Number: 1600"), 1u);
        EXPECT_EQ(eeprom.serial, 0u);
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { 819, "NULL" } }));
        // The reset cleared the number but not the range, so 1800 is still judged by 1000 to 1999
        // and accepted.
        request(1800);
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { 819, "1800 " } }));
    }

    TEST_F(CSerialNumberControlTest, ARequestOfANonNumericValueIsRefusedWithoutAnAssertion)
    {
        // A request from outside may carry any value type for 819.
        eeprom.serial = 5;
        configure(7, 1000, 1999);
        ASSERT_TRUE(reconcile());
        listener->take();
        // The text reads like a number in the range, but the value is a string. The control
        // refuses it for its type, before the range is looked at.
        mRequester.send(PARI::CParameterPtr(
            new PARI::CParameter(CSerialNumberControl::kParameterId, new PARI::CVariant(std::string("1600")))));
        oxf::test::settle();
        // A refused request is an ordinary outcome: it leaves a trace line, not an assertion.
        EXPECT_EQ(traces->assertionCount(), 0u);
        EXPECT_EQ(traced("Unable to change invalid Serial Number (7) to a value of type 4"), 1u);
        EXPECT_EQ(control->getSerialNumber(), 7);
        EXPECT_EQ(eeprom.serial, 5u);
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { 819, "NULL" } }));
    }

    TEST_F(CSerialNumberControlTest, WithoutAConfigurationOnly0IsValidAndRequestsAreNotHeard)
    {
        // configure is not called, so nothing can be loaded and the range stays 0 to 0. The
        // unreadable EEPROM counts as 0.
        eeprom.readable = false;
        EXPECT_FALSE(reconcile());
        EXPECT_EQ(traced("Ivalid Serial Number 0 in EEPROM"), 1u);
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { 819, "0 " } })) << "0 lies in the range 0 to 0";
        // reconcile starts listening only after a successful load, so this request is not
        // answered, not even with the current number.
        request(1600);
        EXPECT_TRUE(listener->take().empty());
    }

    TEST_F(CSerialNumberControlTest, AConfigurationThatDoesNotLoadLeavesTheEepromsNumber)
    {
        // A damaged archive loses the configuration; the machine's number in
        // the EEPROM must survive the boot that fails on it.
        eeprom.serial = 1500;
        // In the range 0 to 0 the EEPROM's 1500 counts as invalid and the control's own 0 as
        // valid. Only the check that the configuration was loaded keeps 0 from being written over
        // 1500.
        EXPECT_FALSE(reconcile());
        EXPECT_EQ(traced("Ivalid Serial Number 1500 in EEPROM"), 1u);
        EXPECT_EQ(traced("Refuse writin invalid Serial Number 0 to EEPROM"), 1u);
        EXPECT_EQ(eeprom.serial, 1500u);
    }

    class CResetCounter : public IDMI::CMsgIDMResetSerial::CMsgIDMResetSerialReceiver {
    public:
        void onMessage(const IDMI::CMsgIDMResetSerial&) override { ++count; }
        // Atomic because the worker thread counts while the test's thread reads.
        std::atomic<int> count { 0 };
    };

    TEST_F(CSerialNumberControlTest, TheResetCommandSendsOneResetRequest)
    {
        std::unique_ptr<CResetCounter> counter;
        // The counter receives on the worker thread, while the command runs on the peer thread, so
        // the reset request has to cross from one to the other.
        runOn(worker, [&] { counter = std::make_unique<CResetCounter>(); });
        // The script names its commands by type, so the creators of the composite and of the reset
        // command must be registered before it is loaded.
        CMDI::registerCommands();
        IDMI::CCmdIDMResetSerial::registerCreator();
        struct CRun : CMDI::CCmdExecuter::ICmdExecuterCB {
            void onCmdExecuterFailed() override { result = "failed"; }
            void onCmdExecuterSuccessful() override { result = "successful"; }
            std::string result;
        } run;
        std::unique_ptr<CMDI::CCmdExecuter> executer;
        runOn(peer, [&] {
            executer = std::make_unique<CMDI::CCmdExecuter>(peer.thread.get());
            EXPECT_TRUE(executer->loadScriptString("<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\">"
                                                   "<Element TYPE=\"CCmdIDMResetSerial\"></Element>"
                                                   "</Commands></CCmdComposite></OBJECT>"));
            executer->executeScript(&run, false);
        });
        EXPECT_EQ(run.result, "successful");
        // One element in the script must give exactly one message.
        EXPECT_EQ(counter->count.load(), 1);
        // The executer and the counter each end on the thread that made them.
        runOn(peer, [&] { executer.reset(); });
        runOn(worker, [&] { counter.reset(); });
    }

} // namespace
} // namespace IDM
