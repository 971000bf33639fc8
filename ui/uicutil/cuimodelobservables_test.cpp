/*
 * Checks the text lines CUIModelObservables makes, first from export streams written by hand, then
 * from live observables. The stream tests write ids, names and values in the registry's order and
 * read the result back through lines(). The screen test builds the model on the UI worker, starts
 * its timer by drawing it, and moves test time forward to see when a changed value shows. There
 * the model is created, read and released inside onUi.
 */
#include "ui/uicutil/cuimodelobservables.h"

#include "messaging/testing/msbitestsupport.h"
#include "trace/tcsi/cobservablefloat.h"
#include "trace/tcsi/cobservablelong.h"
#include "trace/tcsi/cobservablestring.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using namespace std::chrono_literals;
    using Texts = std::vector<std::string>;

    Texts lines(CUIModelObservables& model)
    {
        // The texts are copied, so a result can still be compared after the entries have changed.
        Texts out;
        for (const CUIModelObservables::CObservable* entry : model.getEntries())
            out.push_back(entry->getText());
        return out;
    }

    // The registry's export order, written by hand: a value is an id, its
    // name, a format character and the value; a state chart an id, its
    // name and its state's name.
    TEST(UICUtilObservables, TheExportBecomesOneLinePerObservable)
    {
        CUIModelObservables all;
        all.writeULong(7).writeString("TTA-Pos").writeUChar('l').writeLong(-12);
        all.writeULong(8).writeText("Ratio").writeChar('f').writeFloat(0.5F);
        all.writeULong(9).writeString("Flag").writeUChar('b').writeBool(true);
        // The largest 32-bit unsigned value is expected as -1, which pins down that the line
        // prints it as a signed number.
        all.writeULong(10).writeString("Big").writeUChar('u').writeULong(4294967295u);
        // The expected line is "X: Ready": the part of the name up to the bar is left out.
        all.writeULong(11).writeString("startupscripts.zip|X").writeUChar('s').writeString("Ready");
        // A state chart has no format character; two strings in a row make the entry. With "class
        // " before the state the line is the bare state name, otherwise it is name, colon, state.
        all.writeULong(12).writeString("class CFoo").writeString("class CFooIdle");
        all.writeULong(13).writeString("CBar").writeString("not started");
        all.writeDouble(3.0).writeShort(5).writeUShort(6);
        EXPECT_EQ(lines(all),
            (Texts {
                "TTA-Pos: -12", "Ratio: 0.500000", "Flag: 1", "Big: -1", "X: Ready", "CFooIdle", "CBar: not started" }))
            << "numbers with no name pending add nothing";
        EXPECT_EQ(all.getItemModel(-1.0F), nullptr);
        EXPECT_EQ(all.getItemModel(7.0F), nullptr);
        // Seven entries take the indexes 0 to 6, so 6.9 still finds the last one while 7.0 finds
        // none.
        ASSERT_NE(all.getItemModel(6.9F), nullptr);
        EXPECT_EQ(all.getTextProvider(), nullptr) << "without a filter the model shows no line itself";
        EXPECT_EQ(all.getValue(), -1.0F);

        CUIModelObservables one("TTA-Pos");
        one.writeULong(1).writeString("CNS-Pos").writeUChar('l').writeLong(3);
        // The trailing space makes this a different name: the filter compares the whole name.
        one.writeULong(2).writeString("TTA-Pos ").writeUChar('l').writeLong(3);
        EXPECT_EQ(one.getTextProvider(), nullptr) << "nothing matches yet";
        one.writeULong(7).writeString("TTA-Pos").writeUChar('l').writeLong(-12);
        EXPECT_EQ(lines(one), (Texts { "TTA-Pos: -12" }));
        EXPECT_STREQ(one.getTextProvider()->getText(), "TTA-Pos: -12");

        // Long texts stay whole.
        CUIModelObservables wide;
        const std::string longName(5000, 'n');
        // Neither an id nor a format character is needed for an entry. Just the first 5002
        // characters are compared, the 5000 of the name and the two of ": ", which leaves the
        // digits of 1e300 open.
        wide.writeString(longName).writeDouble(1e300);
        ASSERT_EQ(wide.getEntries().size(), 1U);
        EXPECT_EQ(wide.getEntries()[0]->getText().substr(0, 5002), longName + ": ");
    }

    class UICUtilObservablesOnScreen : public MSBITest::WorkerFixture {
    protected:
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
    };

    TEST_F(UICUtilObservablesOnScreen, TheFirstDrawStartsTheRefreshEverySecond)
    {
        TCSI::CTraceArea area { "TST_UiObs", 3 };
        TCSI::CObservableLong position("TTA-Pos", area, 42);
        TCSI::CObservableString other("TTA-Other", area, "x");
        CUIModelObservables* model = nullptr;
        UICI::test::CCountingListener listener;
        onUi([&] {
            model = new CUIModelObservables("TTA-Pos");
            model->addRef();
            model->addListener(&listener);
            EXPECT_EQ(model->getMax(), -1.0F) << "idle until drawn";
            model->beforeDraw(nullptr);
            // The second draw must neither arm another timer nor notify again, hence the single
            // notification expected below.
            model->beforeDraw(nullptr);
            EXPECT_TRUE(model->isArmed());
            EXPECT_EQ(lines(*model), (Texts { "TTA-Pos: 42" }));
        });
        EXPECT_EQ(listener.take(), 1);
        position.value = 43;
        oxf::test::advance(999ms);
        // Reading the entries does not refresh them: one millisecond before the timer is due the
        // old value still stands.
        onUi([&] { EXPECT_EQ(lines(*model), (Texts { "TTA-Pos: 42" })); });
        oxf::test::advance(1ms);
        onUi([&] { EXPECT_EQ(lines(*model), (Texts { "TTA-Pos: 43" })); });
        oxf::test::advance(2000ms);
        // The refreshes at 1000, 2000 and 3000 ms make three; a second timer would have doubled
        // them.
        EXPECT_EQ(listener.take(), 3) << "one timer: one refresh a second";
        onUi([&] {
            // The listener lives on the test's stack, so it is taken off before the test gives up
            // its reference to the model.
            model->removeListener(&listener);
            model->release();
        });
        EXPECT_TRUE(takeAssertions().empty());
    }

} // namespace
} // namespace UICUtil
