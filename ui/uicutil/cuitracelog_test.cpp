/*
 * Runs the trace log against a test controller and a test file factory, and compares the written
 * file line by line. A test puts records into controller().kept, from where the next snapshot
 * takes them, then triggers the log through its actions or directly and reads the file back with
 * written(). The fixture swaps the registered file factory for its own and restores the former one
 * afterwards, which lets a test refuse writers or cut a write short.
 */
#include "ui/uicutil/cuitracelog.h"
#include "ui/uicutil/uicutiltrace.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/testing/cparametermessagestest.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/testing/csnapshottracecontroller.h"
#include "trace/testing/seritestsupport.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using Lines = std::vector<std::string>;

    using CSnapshotController = TCSI::CSnapshotTraceController;

    TCSI::CLogSnapshotEntry record(std::int32_t type, const std::string& text)
    {
        // Area and thread are both "SWC", so displayed lines start with "SWC/SWC>".
        return TCSI::snapshotRecord(type, text, "SWC", "SWC");
    }

    Lines split(const std::string& text)
    {
        Lines lines;
        std::size_t start = 0;
        // Text behind the last CR LF is not returned, but it fails the check below: "a\r\nb" gives
        // one line and stops at 3 of 4 characters. An empty text gives no lines and passes.
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
        return lines;
    }

    class UICUtilTraceLog : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            own = std::make_unique<CSnapshotController>();
            own->connected = true;
            // The test's files stand in for the fixture's.
            previous = FSAI::IAbstractFactory::getInstance();
            // The former factory is remembered so that TearDown() can register it again.
            FSAI::IAbstractFactory::unregisterInstance(previous);
            FSAI::IAbstractFactory::registerInstance(&files);
            log = new CUITraceLog();
            ASSERT_TRUE(log->create());
        }
        void TearDown() override
        {
            // The log ends first, while the controller and the files it works with still exist.
            log->terminate();
            FSAI::IAbstractFactory::unregisterInstance(&files);
            if (previous != nullptr)
                FSAI::IAbstractFactory::registerInstance(previous);
            // Has to run before the reset below, which destroys the recorded assertions along with
            // the controller.
            for (const auto& a : own->assertions)
                ADD_FAILURE() << "assertion at " << a.file << ":" << a.line;
            own.reset();
            CParameterMessagesTest::TearDown();
        }
        // The test factory keeps the file under a forward slash, although the log names it with a
        // backslash. A file that was never written reads as an empty text and so as no lines.
        Lines written() { return split(files.files["PC_CARD/log.txt"]); }
        static Lines withParameters(const Lines& parameters, const Lines& trace)
        {
            // Both marks are expected even when no parameter has a value.
            Lines all { "*** Params Begin ***" };
            all.insert(all.end(), parameters.begin(), parameters.end());
            all.emplace_back("*** Params End ***");
            all.insert(all.end(), trace.begin(), trace.end());
            return all;
        }

        SERI::CTestFileAccess files;
        FSAI::IAbstractFactory* previous = nullptr;
        std::unique_ptr<CSnapshotController> own;
        CSnapshotController& controller() { return *own; }
        CUITraceLog* log = nullptr;
    };

    TEST_F(UICUtilTraceLog, WriteTakesASnapshotOnlyWhenTheListIsEmpty)
    {
        // The controller has no records yet, so the list is still empty after this first snapshot.
        log->getWriteToUSBStickAction()->execute(nullptr);
        EXPECT_EQ(controller().snapshots, 1);
        EXPECT_EQ(written(), withParameters({}, {})) << "an empty snapshot writes the parameter block alone";

        // Types 1 to 4 cover the four prefixes; 7 has no case of its own and must come out as
        // "Info:".
        controller().kept = { record(1, "f"), record(2, "e"), record(3, "w"), record(4, "i"), record(7, "x") };
        log->getSnapshotAction()->execute(nullptr);
        // Emptied so that an unwanted third snapshot would also show as lines missing from the
        // file.
        controller().kept.clear();
        log->getWriteToUSBStickAction()->execute(nullptr);
        log->getWriteToUSBStickAction()->execute(nullptr);
        EXPECT_EQ(controller().snapshots, 2) << "the list holds entries: no new snapshot";
        EXPECT_EQ(written(),
            withParameters({},
                { "!!Fatal:  SWC/SWC>f", "!!Error:  SWC/SWC>e", "!Warning: SWC/SWC>w", "Info:     SWC/SWC>i",
                    "Info:     SWC/SWC>x" }));
    }

    TEST_F(UICUtilTraceLog, ParametersInTheTablesOrderWithTheirValueTexts)
    {
        // Twenty characters over the limit, so that the cut to 60 is seen in the file.
        publish(PARI::CParameterPtr(new PARI::CParameter(259, new PARI::CVariant(std::string(80, 'w').c_str()))));
        publish(PARI::CParameterPtr(new PARI::CParameter(344, new PARI::CVariant(true))));
        publish(PARI::CParameterPtr(new PARI::CParameter(181, new PARI::CVariant(false))));
        publish(intParameter(74, -7));
        publish(PARI::CParameterPtr(new PARI::CParameter(214, new PARI::CVariant(2.5f))));
        // Announced without a value: left out.
        publish(PARI::CParameterPtr(new PARI::CParameter(215, new PARI::CVariant())));
        log->writeFile();

        Lines expected { "ZEL_WELCOME_TEXT: " + std::string(60, 'w'), "ZEL_CLOCK_ALARM_ACTIVE: true",
            "ZEL_BOBBIN_WINDER_IS_ACTIVATED: false", "ZEL_DISPLAY_CONTRAST: -7", "SEW_OFFSET_X: 2.50" };
        // The table is ordered by name.
        std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
            // Compares the names alone, up to the colon, so the values have no say in the order.
            return a.substr(0, a.find(':')) < b.substr(0, b.find(':'));
        });
        // The controller was given no records, so nothing follows the parameter block.
        EXPECT_EQ(written(), withParameters(expected, {}));
    }

    TEST_F(UICUtilTraceLog, TheListShowsTheNewestSelectedAndMarksWarningsAndErrors)
    {
        UICI::test::CCountingListener listener;
        log->addListener(&listener);
        // An empty list has a maximum of 0 - 1, which leaves no valid index.
        EXPECT_EQ(log->getMax(), -1.0F);
        controller().kept = { record(3, "w"), record(2, "e"), record(1, "f"), record(4, "i") };
        log->takeSnapshot();
        // Clearing and refilling the list must count as one change, not two.
        EXPECT_EQ(listener.take(), 1);
        EXPECT_EQ(log->getMax(), 3.0F);
        EXPECT_EQ(log->getValue(), 3.0F);
        log->setValue(0);
        EXPECT_EQ(log->getValue(), 3.0F) << "the value follows the list";
        EXPECT_EQ(log->getItemModel(-1), nullptr);
        EXPECT_EQ(log->getItemModel(4), nullptr);
        struct Case {
            bool selected;
            bool active;
        };
        // In the order of the records above: warning, error, fatal error, information.
        const Case cases[] = { { true, false }, { false, true }, { false, true }, { false, false } };
        for (int i = 0; i < 4; ++i) {
            UIF::CUIFPresentationModel* entry = log->getItemModel(static_cast<float>(i));
            ASSERT_NE(entry, nullptr);
            // The test holds its own reference while it looks at the entry; the release() at the
            // end of the round gives it back.
            entry->addRef();
            EXPECT_EQ(entry->isSelected(), cases[i].selected) << i;
            EXPECT_EQ(entry->isActive(), cases[i].active) << i;
            EXPECT_EQ(entry->getTextProvider()->getText(), "SWC/SWC>" + controller().kept[i].text);
            entry->release();
        }
        // The listener is a local object and the log outlives it, so it must be taken off before
        // the test returns.
        log->removeListener(&listener);
    }

    TEST_F(UICUtilTraceLog, WithoutFilesOrAGoodWriterNothingIsWrittenAndAFailedWriteIsReported)
    {
        controller().kept = { record(3, "w") };
        files.refuseWriters = true;
        log->writeFile();
        EXPECT_TRUE(files.files.empty());
        // With no factory registered, writeFile() returns before it builds any lines. The factory
        // is put back at once because the rest of the test and TearDown() rely on it.
        FSAI::IAbstractFactory::unregisterInstance(&files);
        log->writeFile();
        FSAI::IAbstractFactory::registerInstance(&files);
        EXPECT_FALSE(SERI::test::traced(controller(), "could not write")) << "nothing reported";

        // The card fills up in the third line: the last good file stays.
        files.refuseWriters = false;
        files.files["PC_CARD/log.txt"] = "the last good file\r\n";
        controller().kept = { record(3, "first"), record(3, "second"), record(3, "third") };
        // The list still holds the record fetched by the first write, so writeFile() alone would
        // not pick up these three.
        log->takeSnapshot();
        // 22 bytes are the begin mark with its CR LF, 20 the end mark with its own. The last 10
        // cover just the prefix "!Warning: " of the first trace line, which is 25 bytes long, so
        // that line is cut.
        files.failWritesAfter = 22 + 20 + 10;
        // Lets the error line through to the controller for this one write; the level is reset
        // before the checks.
        getTraceArea().setLevel(TCSI::eTraceError);
        log->writeFile();
        getTraceArea().resetLevel();
        // The log hands over one line per write: two marks and the cut third line. The lines for
        // "second" and "third" must not be tried.
        EXPECT_EQ(files.blocks["PC_CARD/log.txt.tmp"].size(), 3u) << "writing stopped at the failed line";
        EXPECT_EQ(files.files["PC_CARD/log.txt"], "the last good file\r\n");
        EXPECT_EQ(files.files.count("PC_CARD/log.txt.tmp"), 0u) << "the cut file is removed";
        EXPECT_TRUE(SERI::test::traced(controller(), "CUITraceLog: could not write \"PC_CARD\\log.txt\""));

        // A whole write replaces it.
        files.failWritesAfter = -1;
        // The failed write left the list untouched, so the same three records are written again
        // without a new snapshot.
        log->writeFile();
        EXPECT_EQ(written(), withParameters({}, { "!Warning: SWC/SWC>first", "!Warning: SWC/SWC>second",
                                                    "!Warning: SWC/SWC>third" }));
        EXPECT_EQ(files.files.count("PC_CARD/log.txt.tmp"), 0u);
    }

} // namespace
} // namespace UICUtil
