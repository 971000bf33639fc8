/*
 * Requests and notifications are driven from a sender through to receivers that live on a worker
 * thread, and each test compares the ids and value texts those receivers recorded. A request goes
 * to the receivers listed under its parameter's id and leaves the table of latest values alone; a
 * notification also replaces that id's entry in the table, which the typed readers and the
 * increments then start from. Where delivery is queued, a test calls settle() before take(),
 * because the log is filled on the other thread. Receiver counts, trace areas and the table are
 * reached through static or free functions, so they are shared state and not part of a single
 * sender or receiver.
 */
#include "parameters/pari/cparametermessage.h"

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "parameters/testing/paritestsupport.h"
#include "trace/tcsi/ctracearea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace PARI::test {
namespace {

    using Seen = std::vector<CSeen>;

    class ParameterMessageTest : public CParameterMessagesTest {
    protected:
        // A receiver built on the worker thread, its handler queued there.
        template <class R> std::unique_ptr<R> onWorker()
        {
            std::unique_ptr<R> receiver;
            // The lambda fills a local by reference, so runOn has to finish the work before it
            // returns; otherwise an empty pointer would be handed back.
            runOn(worker, [&] { receiver = std::make_unique<R>(); });
            return receiver;
        }
    };

    TEST_F(ParameterMessageTest, ARequestReachesOnlyTheOwnerOfItsId)
    {
        // Raised before the sends, because the test later looks for the line that the unowned
        // request writes to this area.
        CMsgPARChangeParameter::channel().getTraceArea().setLevel(TCSI::eTraceInfo);
        auto owner = onWorker<COwner>();
        ASSERT_TRUE(owner->listenToParameter(SEW_MAX_SPEED, true));
        EXPECT_EQ(COwner::getReceiverCount(SEW_MAX_SPEED), 1u);

        EXPECT_TRUE(mRequester.send(intParameter(SEW_MAX_SPEED, 700)));
        // The result of send tells whether the id had a receiver. The owner listens to the other
        // speed id only, so 800 must be missing from its log below.
        EXPECT_FALSE(mRequester.send(intParameter(EBY_MAX_SPEED, 800))) << "nobody owns it";
        oxf::test::settle();
        // The value text ends with a blank after the value, so 700 is recorded as "700 ".
        EXPECT_EQ(owner->take(), (Seen { { SEW_MAX_SPEED, "700 " } }));
        EXPECT_TRUE(traced(" No receiver!"));
        EXPECT_TRUE(PARI::getParameter(SEW_MAX_SPEED).isNull()) << "a request is no published value";
        EXPECT_TRUE(PARI::getParameter(EBY_MAX_SPEED).isNull());
    }

    TEST_F(ParameterMessageTest, TheTableHoldsANotificationBeforeAnyReceiverRuns)
    {
        std::unique_ptr<CListener> listener;
        std::vector<bool> sawItself;
        // Built by hand instead of with onWorker, so that the direct call and the handler are in
        // place before the listener joins an id and can be reached by a message.
        runOn(worker, [&] {
            listener = std::make_unique<CListener>();
            listener->setDirectCall(true);
            listener->onSeen = [&](const CMsgPARParameterChanged& message) {
                // Compares the objects, not their values. If the table were filled after the
                // receivers ran, the first message would find no entry and the second would find
                // the parameter of the first, and both would record false.
                sawItself.push_back(PARI::getParameter(SEW_MAX_SPEED).get() == message.getParameter().get());
            };
        });
        listener->listenToParameter(SEW_MAX_SPEED, true);

        publish(intParameter(SEW_MAX_SPEED, 1));
        // A raw pointer on purpose: a CParameterPtr here would hold a reference and keep the first
        // parameter alive, and the instance count below would be 2. It is only compared later,
        // never dereferenced.
        const CParameter* first = PARI::getParameter(SEW_MAX_SPEED).get();
        publish(intParameter(SEW_MAX_SPEED, 2));
        EXPECT_EQ(sawItself, (std::vector<bool> { true, true }));
        const CParameterPtr latest = PARI::getParameter(SEW_MAX_SPEED);
        // The second parameter was created while the table still held the first, so the two cannot
        // share an address and the comparison is reliable.
        EXPECT_NE(latest.get(), first);
        EXPECT_EQ(valueText(latest.get()), "2 ");
        EXPECT_EQ(CParameter::getInstanceCount(SEW_MAX_SPEED), 1) << "the first one was released";
        EXPECT_EQ(listener->take(), (Seen { { SEW_MAX_SPEED, "1 " }, { SEW_MAX_SPEED, "2 " } }));
    }

    TEST_F(ParameterMessageTest, DeliveringOneNotificationTwiceKeepsTheEntry)
    {
        auto listener = onWorker<CListener>();
        listener->listenToParameter(SEW_MAX_SPEED, true);
        CMsgPARParameterChanged* message = CMsgPARParameterChanged::create(true, intParameter(SEW_MAX_SPEED, 3).get());
        // The extra reference keeps the message alive after the first send, so the very same
        // object can be sent again. The release() at the end of the test gives it back.
        message->addRef();
        mNotifier.sendMessage(message);
        oxf::test::settle();
        const CParameter* stored = PARI::getParameter(SEW_MAX_SPEED).get();
        // Read only after settle(), when no delivery is in progress that could hold a reference of
        // its own. It is the baseline for the second delivery.
        const std::int32_t count = stored->getReferenceCount();

        // Once more, to one receiver only.
        bool delivered = false;
        mNotifier.sendMessage(message, listener.get(), &delivered);
        oxf::test::settle();
        EXPECT_TRUE(delivered);
        EXPECT_EQ(PARI::getParameter(SEW_MAX_SPEED).get(), stored);
        // Storing the parameter that is already in the table must come out even: one reference too
        // many would leak it, one too few would free it while the table still points to it.
        EXPECT_EQ(stored->getReferenceCount(), count);
        // The table entry is unchanged, but the receiver still hears both deliveries; a repeated
        // notification is not filtered out.
        EXPECT_EQ(listener->take().size(), 2u);
        message->release();
    }

    TEST_F(ParameterMessageTest, SendAllSendsEveryMemberAndTellsWhetherEachHadAnOwner)
    {
        auto owner = onWorker<COwner>();
        owner->listenToParameter(SEW_MAX_SPEED, true);
        owner->listenToParameter(SEW_COMBINATION_ID, true);
        CRwParamSet set;
        set.addParameter(intParameter(SEW_MAX_SPEED, 1));
        set.addParameter(intParameter(EBY_MAX_SPEED, 2));
        set.addParameter(intParameter(SEW_COMBINATION_ID, 3));
        // The member in the middle has no owner, which makes the result false but does not stop
        // the loop: value 3, added after it, still arrives.
        EXPECT_FALSE(mRequester.sendAll(set));
        oxf::test::settle();
        EXPECT_EQ(owner->take(), (Seen { { SEW_MAX_SPEED, "1 " }, { SEW_COMBINATION_ID, "3 " } }));
        EXPECT_TRUE(mRequester.sendAll(CRwParamSet())) << "an empty set";

        // Notifications of a set, each to the table.
        mNotifier.sendAll(set);
        // This test registers no receiver for notifications, so the entries checked next show that
        // the table is filled without one.
        oxf::test::settle();
        for (PARAM_ID id : { SEW_MAX_SPEED, EBY_MAX_SPEED, SEW_COMBINATION_ID })
            EXPECT_FALSE(PARI::getParameter(id).isNull()) << id;
    }

    TEST_F(ParameterMessageTest, ListeningToAllAndLeavingOneId)
    {
        auto listener = onWorker<CListener>();
        listener->listenToAllParameters(true);
        // Leaving a single id after joining all of them removes the listener from that list alone;
        // the counts of the first and the last id stay at 1.
        listener->listenToParameter(EBY_MAX_SPEED, false);
        EXPECT_EQ(CListener::getReceiverCount(0), 1u);
        EXPECT_EQ(CListener::getReceiverCount(kHighestParameterId), 1u);
        EXPECT_EQ(CListener::getReceiverCount(EBY_MAX_SPEED), 0u);
        for (PARAM_ID id : { SEW_MAX_SPEED, EBY_MAX_SPEED, SEW_COMBINATION_ID })
            publish(intParameter(id, id));
        // Each parameter was published with its own id as its value, so "1 " and "17 " also prove
        // that id and value stayed together. The one in the middle, id 2, was published too but
        // the listener had left it.
        EXPECT_EQ(listener->take(), (Seen { { SEW_MAX_SPEED, "1 " }, { SEW_COMBINATION_ID, "17 " } }));
        listener.reset();
        EXPECT_EQ(CListener::getReceiverCount(SEW_MAX_SPEED), 0u) << "a receiver leaves with its destructor";
    }

    TEST_F(ParameterMessageTest, AReceiverOfTheWholeClassJoinsAndLeavesEveryIdsList)
    {
        auto forwarder = onWorker<COwner>();
        // Taken after the forwarder was built, so the number includes it. The last check expects
        // one less.
        const std::uint32_t inChannel = CMsgPARChangeParameter::channel().getReceiverCount();
        CMsgPARChangeParameter prototype;
        prototype.listenToClass(*forwarder, true);
        // The second call must not add a second entry, or each request would reach the forwarder
        // twice.
        prototype.listenToClass(*forwarder, true);
        EXPECT_EQ(COwner::getReceiverCount(0), 1u) << "once";
        EXPECT_EQ(COwner::getReceiverCount(kHighestParameterId), 1u);
        EXPECT_TRUE(mRequester.send(intParameter(SEW_MAX_SPEED, 700)));
        EXPECT_TRUE(mRequester.send(intParameter(EBY_MAX_SPEED, 800)));
        oxf::test::settle();
        EXPECT_EQ(forwarder->take(), (Seen { { SEW_MAX_SPEED, "700 " }, { EBY_MAX_SPEED, "800 " } }));

        // One leave undoes both joins: membership is either there or not, and the joins are not
        // counted.
        prototype.listenToClass(*forwarder, false);
        EXPECT_EQ(COwner::getReceiverCount(SEW_MAX_SPEED), 0u);
        EXPECT_FALSE(mRequester.send(intParameter(SEW_MAX_SPEED, 710)));
        oxf::test::settle();
        EXPECT_TRUE(forwarder->take().empty());
        EXPECT_EQ(CMsgPARChangeParameter::channel().getReceiverCount(), inChannel - 1)
            << "out of the channel's list too";
    }

    TEST_F(ParameterMessageTest, IdsWithoutASlotAreRefused)
    {
        auto listener = onWorker<CListener>();
        // One id below the range, the first one past its end and one far beyond it. The valid ids
        // run from 0 to 1092, so kParameterSlots is 1093.
        for (std::int32_t id : { -1, kParameterSlots, 70000 }) {
            SCOPED_TRACE(id);
            // Each entry point that takes a bare id has to do its own range check: joining,
            // counting, reading the table and sending by value.
            EXPECT_FALSE(listener->listenToParameter(id, true));
            EXPECT_EQ(CListener::getReceiverCount(id), 0u);
            EXPECT_TRUE(PARI::getParameter(id).isNull());
            EXPECT_FALSE(mRequester.sendInt(id, 1));
        }
        // A message whose parameter has no slot reaches nobody, and the table
        // is left alone.
        listener->listenToAllParameters(true);
        // The cast makes a parameter whose id has no slot, so the check is reached through the
        // message and not through an id argument. The listener is on all ids, so a delivery under
        // a wrong one would show up in its log.
        const CParameterPtr outside(new CParameter(static_cast<PARAM_ID>(2000), new CVariant(1)));
        publish(outside);
        EXPECT_FALSE(mRequester.send(outside));
        EXPECT_TRUE(listener->take().empty());
        EXPECT_TRUE(traced("CMsgPARParameterChanged: parameter id 2000 outside 0 to 1092 refused"));
        EXPECT_TRUE(traced("CMsgPARChangeParameter: parameter id 70000 outside 0 to 1092 refused"));
        // An id out of range can come in from outside, so it is refused with a trace line and must
        // not raise an assertion.
        EXPECT_TRUE(takeAssertions().empty());
    }

    // As a PC's message on port 6 without its Parameter attribute arrives:
    // refused with an Error line, no assertion, and the latest value stays.
    TEST_F(ParameterMessageTest, AMessageWithoutAParameterIsRefusedAndReachesNobody)
    {
        auto listener = onWorker<CListener>();
        listener->listenToAllParameters(true);
        publish(intParameter(SEW_MAX_SPEED, 700));
        oxf::test::settle();
        // Holding a reference keeps this parameter alive, so the pointer comparison at the end
        // cannot succeed by chance with a new object at the same address.
        const CParameterPtr before = PARI::getParameter(SEW_MAX_SPEED);
        ASSERT_FALSE(before.isNull());
        // Empties the log of the valid notification, so that anything found later must come from
        // the messages without a parameter.
        listener->take();

        // A self-closed Parameter element reads without a parameter.
        auto publishEmpty = [](auto& sender, auto* message) {
            // The element name is taken from the message itself, which lets one lambda serve both
            // message types.
            const std::string name = message->getClassName();
            SCOPED_TRACE(name);
            EXPECT_EQ(
                read(EForm::eXml, "<" + name + " ID=\"0\">\r\n  <Parameter TYPE=\"Parameter\"/>\r\n</" + name + ">\r\n",
                    *message),
                SERI::IStreamer::eGood);
            EXPECT_TRUE(message->getParameter().isNull());
            // Starts as true so that the check also fails if sendMessage returns early without
            // writing the flag.
            bool delivered = true;
            sender.sendMessage(message, nullptr, &delivered);
            EXPECT_FALSE(delivered);
        };
        publishEmpty(mNotifier, CMsgPARParameterChanged::create(true));
        publishEmpty(mRequester, CMsgPARChangeParameter::create(true));
        oxf::test::settle();
        EXPECT_TRUE(listener->take().empty());
        EXPECT_EQ(PARI::getParameter(SEW_MAX_SPEED).get(), before.get()) << "the table is left alone";
        EXPECT_TRUE(traced("CMsgPARParameterChanged without a parameter reaches nobody"));
        EXPECT_TRUE(traced("CMsgPARChangeParameter without a parameter reaches nobody"));
        EXPECT_TRUE(takeAssertions().empty());
    }

    // Requests built from a value: the owner sees what was asked for in the
    // layer it was asked for.
    TEST_F(ParameterMessageTest, ValueRequestsPutTheValueInTheDefaultLayer)
    {
        std::vector<std::string> layers;
        std::unique_ptr<COwner> owner;
        runOn(worker, [&] {
            owner = std::make_unique<COwner>();
            owner->setDirectCall(true);
            // Turns each request into a short code: D, U and T for the layers that hold a value,
            // followed by " limits" if a minimum or maximum is set. A parameter with a default, a
            // temporary value and a maximum would give "DT limits"; the plain value requests have
            // to give "D".
            owner->onSeen = [&](const CMsgPARChangeParameter& message) {
                const CParameterPtr p = message.getParameter();
                layers.push_back(std::string(p->hasLayerValue(LAYER_DEFAULT) ? "D" : "")
                    + (p->hasLayerValue(LAYER_USER) ? "U" : "") + (p->hasLayerValue(LAYER_TEMP) ? "T" : "")
                    + (p->getMinValue() != nullptr || p->getMaxValue() != nullptr ? " limits" : ""));
            };
        });
        owner->listenToAllParameters(true);
        EXPECT_TRUE(mRequester.sendInt(SEW_MAX_SPEED, 900));
        EXPECT_TRUE(mRequester.sendFloat(SEW_COMBINATION_SCALE_X, 1.5f));
        EXPECT_TRUE(mRequester.sendBool(SEW_SEGMENT_CHANGE, true));
        // The three value types share one text form: a float is written in exponent notation and
        // true as 1.
        EXPECT_EQ(owner->take(),
            (Seen { { SEW_MAX_SPEED, "900 " }, { SEW_COMBINATION_SCALE_X, "1.500000e+00 " },
                { SEW_SEGMENT_CHANGE, "1 " } }));
        EXPECT_EQ(layers, (std::vector<std::string> { "D", "D", "D" }));
    }

    // One row of the increment table: the published starting point, which kind of delta is sent
    // and the text the owner should then receive.
    struct CIncrementCase {
        const char* name;
        PARAM_ID id;
        // What the owner published; none for an id without a latest value.
        std::function<CParameter*()> published;
        // Chooses the overload and with it the delta: -0.5 when true, 3 when false.
        bool floatDelta;
        // The Temp value requested, empty for no request.
        std::string requested;
    };

    TEST_F(ParameterMessageTest, IncrementsStartFromTheLatestValueWithinItsLimits)
    {
        // With a delta of 3, 2 becomes 5, 5 is cut from 8 to the maximum 6, and 5 without limits
        // becomes 8. 2147483647 is the largest 32-bit integer, so it has to stay there and not
        // wrap to a negative number. With a delta of -0.5, 0.5 falls to 0 and is raised to the
        // minimum 0.25. Strings, bools, vectors and parameters without a value cannot be
        // incremented and must cause no request at all.
        const std::vector<CIncrementCase> cases = {
            { "int within the limits", SEW_MAX_SPEED,
                [] { return new CParameter(SEW_MAX_SPEED, new CVariant(2), new CVariant(0), new CVariant(6)); }, false,
                "5 " },
            { "int above the maximum", SEW_MAX_SPEED,
                [] { return new CParameter(SEW_MAX_SPEED, new CVariant(5), new CVariant(0), new CVariant(6)); }, false,
                "6 " },
            { "int without limits", SEW_MAX_SPEED, [] { return new CParameter(SEW_MAX_SPEED, new CVariant(5)); }, false,
                "8 " },
            { "int at the top saturates", SEW_MAX_SPEED,
                [] { return new CParameter(SEW_MAX_SPEED, new CVariant(std::int32_t { 2147483647 })); }, false,
                "2147483647 " },
            { "float below the minimum", SEW_COMBINATION_SCALE_X,
                [] {
                    return new CParameter(
                        SEW_COMBINATION_SCALE_X, new CVariant(0.5f), new CVariant(0.25f), new CVariant(4.0f));
                },
                true, "2.500000e-01 " },
            { "string", SEW_PATTERN_ID, [] { return new CParameter(SEW_PATTERN_ID, new CVariant("a")); }, false, "" },
            { "bool", SEW_SEGMENT_CHANGE, [] { return new CParameter(SEW_SEGMENT_CHANGE, new CVariant(true)); }, false,
                "" },
            { "vector", ZEL_NEEDLE_TYPE_SIZES,
                [] { return new CParameter(ZEL_NEEDLE_TYPE_SIZES, new CVariant(std::vector<std::int32_t> { 1 })); },
                false, "" },
            { "no value", SEW_MAX_SPEED, [] { return new CParameter(SEW_MAX_SPEED); }, false, "" },
            { "never published", EBY_MAX_SPEED, nullptr, false, "" },
        };
        auto owner = onWorker<COwner>();
        owner->listenToAllParameters(true);
        for (const CIncrementCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Each row starts from a table without the entry of the row before; several rows use
            // the same id, and a leftover value would serve as their starting point.
            resetLatestValues();
            // A row with a null function publishes nothing, which is how the case of an id without
            // any latest value is made.
            if (c.published)
                publish(CParameterPtr(c.published()));
            if (c.floatDelta)
                mRequester.sendIncrement(c.id, -0.5f);
            else
                mRequester.sendIncrement(c.id, 3);
            oxf::test::settle();
            // Taken before the branch, so the log is emptied in rows that expect nothing as well
            // and cannot spill into the next row.
            const Seen seen = owner->take();
            if (c.requested.empty()) {
                EXPECT_TRUE(seen.empty());
                continue;
            }
            EXPECT_EQ(seen, (Seen { { c.id, c.requested } }));
        }
    }

    TEST_F(ParameterMessageTest, LatestIntegerAndBoolValues)
    {
        std::int32_t number = -1;
        bool flag = false;
        // Nothing has been published yet, so the reader has to report failure and not a default
        // number.
        EXPECT_FALSE(getIntParameterValue(SEW_MAX_SPEED, number));
        publish(intParameter(SEW_MAX_SPEED, 650));
        publish(CParameterPtr(new CParameter(SEW_SEGMENT_CHANGE, new CVariant(true))));
        publish(CParameterPtr(new CParameter(SEW_PATTERN_ID, new CVariant("p"))));
        EXPECT_TRUE(getIntParameterValue(SEW_MAX_SPEED, number));
        EXPECT_EQ(number, 650);
        EXPECT_TRUE(getBoolParameterValue(SEW_SEGMENT_CHANGE, flag));
        EXPECT_TRUE(flag);
        EXPECT_FALSE(getIntParameterValue(SEW_PATTERN_ID, number)) << "a text is no number";
        // This notification replaces the 650 from above. A reader that fell back to the last
        // usable value would return true here.
        publish(CParameterPtr(new CParameter(SEW_MAX_SPEED)));
        EXPECT_FALSE(getIntParameterValue(SEW_MAX_SPEED, number)) << "the latest has no value";
    }

    // A PC may publish any parameter with any value: the readers take what
    // their type holds and tell the rest to the reader's area once.
    TEST_F(ParameterMessageTest, LatestValuesOfAnotherTypeOrBeyondRangeAreToldOnceAndRead)
    {
        TCSI::CTraceArea area("TST_Reader", TCSI::eTraceWarning);
        // Both start with recognisable values, because a failed read must leave the caller's
        // variable as it was.
        float tension = 5.0f;
        std::int32_t speed = 650;
        publish(CParameterPtr(new CParameter(EBY_THREAD_TENSION, new CVariant("abc"))));
        EXPECT_FALSE(getFloatParameterValue(EBY_THREAD_TENSION, tension, &area));
        // The same failing read a second time: the result is false again, but the count below
        // allows only one trace record for the two calls.
        EXPECT_FALSE(getFloatParameterValue(EBY_THREAD_TENSION, tension, &area));
        EXPECT_FLOAT_EQ(tension, 5.0f) << "left as it was";
        EXPECT_EQ(std::count_if(traces->records.begin(), traces->records.end(),
                      [](const std::string& r) {
                          return r.find("EBY_THREAD_TENSION holds no finite number") != std::string::npos;
                      }),
            1);
        // 3000000000 is a valid float but lies above 2147483647, so the integer reader must refuse
        // it instead of converting it.
        publish(CParameterPtr(new CParameter(SEW_MAX_SPEED, new CVariant(3.0e9f))));
        EXPECT_FALSE(getIntParameterValue(SEW_MAX_SPEED, speed, &area));
        EXPECT_EQ(speed, 650);
        EXPECT_EQ(typeOf("SEW_MAX_SPEED holds no 32-bit integer"), TCSI::eTraceError);
        publish(
            CParameterPtr(new CParameter(EBY_THREAD_TENSION, new CVariant(std::numeric_limits<float>::quiet_NaN()))));
        double number = 1.0;
        // NaN is of a numeric type and still no finite number, so it is refused like the text
        // before it, by the double reader and the bool reader alike.
        EXPECT_FALSE(getDoubleParameterValue(EBY_THREAD_TENSION, number, &area));
        bool flag = true;
        EXPECT_FALSE(getBoolParameterValue(EBY_THREAD_TENSION, flag));
        publish(CParameterPtr(new CParameter(EBY_THREAD_TENSION, new CVariant(2.5f))));
        EXPECT_TRUE(getFloatParameterValue(EBY_THREAD_TENSION, tension, &area));
        EXPECT_FLOAT_EQ(tension, 2.5f);
        // A fraction is no reason for refusal: 2.5 is read as 2. Only values that a 32-bit integer
        // cannot hold are turned away.
        EXPECT_TRUE(getIntParameterValue(EBY_THREAD_TENSION, speed, &area));
        EXPECT_EQ(speed, 2);
        // A text parameter published with a number.
        std::string name = "kept";
        publish(CParameterPtr(new CParameter(SEW_PRESSER_FOOT_NAME_TRIPLE_STITCH, new CVariant(7))));
        // The number is not turned into the text "7 "; the reader refuses it, and the value
        // appears only in the trace line.
        EXPECT_FALSE(getStringParameterValue(SEW_PRESSER_FOOT_NAME_TRIPLE_STITCH, name, &area));
        EXPECT_EQ(name, "kept");
        EXPECT_EQ(typeOf("SEW_PRESSER_FOOT_NAME_TRIPLE_STITCH holds no text (7 ): ignored"), TCSI::eTraceError);
        publish(CParameterPtr(new CParameter(SEW_PRESSER_FOOT_NAME_TRIPLE_STITCH, new CVariant("1C"))));
        EXPECT_TRUE(getStringParameterValue(SEW_PRESSER_FOOT_NAME_TRIPLE_STITCH, name, &area));
        EXPECT_EQ(name, "1C");
    }

    TEST_F(ParameterMessageTest, SendTracesNameTheParameterItsValueAndLimits)
    {
        for (TCSI::CTraceArea* area :
            { &CMsgPARChangeParameter::channel().getTraceArea(), &CMsgPARParameterChanged::channel().getTraceArea() })
            area->setLevel(TCSI::eTraceInfo);
        auto p = intParameter(SEW_MAX_SPEED, 5, 0, 6);
        // The temporary value takes precedence over the default, so the trace shows 4 as the value
        // and 5 only behind Default=.
        p->setTempValue(new CVariant(4));
        publish(p);
        mRequester.send(p);
        publish(CParameterPtr(new CParameter(SEW_PATTERN_ID)));
        // The trace has to mask this parameter's contents in both places where they would be
        // printed, as the value and as the default.
        publish(CParameterPtr(new CParameter(WIF_KNOWN_PWDS, new CVariant(std::vector<std::string> { "secret" }))));
        EXPECT_TRUE(traced(" >>> PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender: "
                           "SEW_MAX_SPEED=4  Default=5  Min=0  Max=6 "));
        // The record is picked by the sender's name, because the notification of the same
        // parameter has also left a line with SEW_MAX_SPEED=4.
        const std::string request = recordWith(" >>> PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender: ");
        EXPECT_NE(request.find(": SEW_MAX_SPEED=4 "), std::string::npos) << request;
        EXPECT_EQ(request.find("Default="), std::string::npos) << "a request names no limits";
        // A parameter without any value is still traced, with NULL in place of the value.
        EXPECT_TRUE(traced(": SEW_PATTERN_ID=NULL"));
        EXPECT_TRUE(traced(": WIF_KNOWN_PWDS=*** Default=***"));
        EXPECT_FALSE(traced("secret"));
    }

} // namespace
} // namespace PARI::test
