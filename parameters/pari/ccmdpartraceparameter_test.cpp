/*
 * Runs the text, trace, text file, push/pop and parameter set commands as small scripts and checks
 * what comes out of them. Helper methods build the XML element of a command, start() runs the
 * script in a session, and the results are read from the published parameters, the captured trace
 * lines, the script output or an owner that records requests. Receivers and listeners are created
 * and destroyed inside on(owners(), ...), so they must be reset before the fixture's TearDown. Two
 * derived fixtures add a fake file access and a fake persistence manager, whose lifetimes relative
 * to the base fixture differ.
 */
#include "parameters/pari/ccmdpartraceparameter.h"

#include "messaging/cmdi/cmsgcmdoutput.h"
#include "parameters/pari/ccmdparpushpopparameter.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paricommandtestsupport.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/testing/ctestfileaccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace PARI::test {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    // The script output a service tool would show.
    class COutputs : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver {
    public:
        void onMessage(const CMDI::CMsgCMDOutput& message) override
        {
            // Guards texts, because a message may arrive on another thread than the one that calls
            // take().
            std::lock_guard<std::mutex> lock(mMutex);
            texts.push_back(message.getText());
        }
        std::vector<std::string> take()
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Hands over what was collected and leaves an empty list, so a second take() returns
            // only later messages.
            return std::exchange(texts, {});
        }

    private:
        std::mutex mMutex;
        std::vector<std::string> texts;
    };

    class TextCommandsTest : public CParameterScriptTest {
    protected:
        static std::string textToParameter(const std::string& paramName, const std::string& words)
        {
            return element("CCmdPARTextToParameterChanged", text("ParamName", paramName) + text("Text", words));
        }
        // Factor2 is fixed at 1, so scaling is exercised through the first value only.
        static std::string traceParameter(const std::string& level, const std::string& text1, const std::string& name1,
            float factor1, const std::string& text2, const std::string& name2)
        {
            return element("CCmdPARTraceParameter",
                text("Level", level) + text("Text1", text1) + text("ParamName1", name1)
                    + value("Factor1", number(factor1)) + text("Text2", text2) + text("ParamName2", name2)
                    + value("Factor2", "1"));
        }
        static std::string toTextfile(const std::string& file)
        {
            return element("CCmdPARParametersToTextfile", text("Filename", file));
        }
        static std::string pushPop(const std::string& paramName, bool push)
        {
            return element("CCmdPARPushPopParameter", text("ParamName", paramName) + value("Push", push ? "1" : "0"));
        }
        static std::string published(PARAM_ID id) { return latest(id); }
    };

    TEST_F(TextCommandsTest, TextFillsInTheSessionVariables)
    {
        // Words are compared whole: "Speed:" is not the variable "speed" and stays, while "speed"
        // becomes "812.5000". As the text is rebuilt word by word, runs of spaces shrink to one
        // and a single space ends the text: "  two  words  " gives "two words ".
        CScriptRun& run
            = start(script({ setVariable("speed", 812.5), textToParameter("SEW_PATTERN_ID", "Speed: speed rpm"),
                textToParameter("SEW_SEGMENT_ID", "  two  words  ") }));
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(getParameter(SEW_PATTERN_ID)->getValue(LAYER_TEMP)->getString(), "Speed: 812.5000 rpm ");
        EXPECT_EQ(getParameter(SEW_SEGMENT_ID)->getValue(LAYER_TEMP)->getString(), "two words ");

        // This script sets no variable, so the text skips the word by word rebuild and keeps its
        // double space and its trailing one.
        EXPECT_EQ(start(script({ textToParameter("SEW_PATTERN_ID", "as  it is ") })).result(), "successful");
        EXPECT_EQ(getParameter(SEW_PATTERN_ID)->getValue(LAYER_TEMP)->getString(), "as  it is ")
            << "a session without variables";
    }

    TEST_F(TextCommandsTest, TextNeedsAStringParameter)
    {
        // Both scripts fail, but only the unknown name leaves a command line; the numeric
        // parameter is refused without one.
        EXPECT_EQ(start(script({ textToParameter("SEW_MAX_SPEED", "x") })).result(), "failed");
        EXPECT_EQ(start(script({ textToParameter("SEW_NO_SUCH", "x") })).result(), "failed");
        EXPECT_THAT(commandLines(), ElementsAre("CCmdPARTextToParameterChanged: Invalid ParamName: SEW_NO_SUCH"));
        // The refused text must not have been announced in any form.
        EXPECT_EQ(published(SEW_MAX_SPEED), "no parameter");
    }

    TEST_F(TextCommandsTest, TraceParameterWritesItsLineToTheTraceAndTheOutput)
    {
        std::unique_ptr<COutputs> outputs;
        on(owners(), [&] { outputs = std::make_unique<COutputs>(); });
        // Info lines are among the expected ones, so the area has to let that level through.
        CMDI::getTraceArea().setLevel(TCSI::eTraceInfo);
        publish(new CParameter(SEW_COMBINATION_SCALE_X, new CVariant(2.5f)));
        publish(new CParameter(SEW_MAX_SPEED, new CVariant(7)));
        publish(new CParameter(SEW_SEGMENT_CHANGE, new CVariant(true)));
        publish(new CParameter(WIF_KNOWN_PWDS, new CVariant(std::vector<std::string> { "hunter2" })));
        // The factor follows the value's type. The float gives 2.5 * 3 = "7.50"; for the int 7 the
        // factor 2.9 is cut to 2, giving 14 and not 20; the bool ignores its factor. The unknown
        // level "Loud" traces as Info. An UNDEF first name drops its text as well, so "Never" is
        // missing and the line starts with the separating space, while an UNDEF second name still
        // shows its text. An unknown name traces an error, yet the command goes on and succeeds.
        EXPECT_EQ(
            start(script({ traceParameter("Error", "Scale", "SEW_COMBINATION_SCALE_X", 3.0f, "speed", "SEW_MAX_SPEED"),
                      traceParameter("Info", "Speed", "SEW_MAX_SPEED", 2.9f, "", "UNDEF"),
                      traceParameter("Loud", "Seg", "SEW_SEGMENT_CHANGE", 5.0f, "pwd", "WIF_KNOWN_PWDS"),
                      traceParameter("Warning", "Never", "UNDEF", 1.0f, "only", "UNDEF"),
                      traceParameter("Warning", "Bad", "SEW_NO_SUCH", 1.0f, "", "EBY_MAX_SPEED") }))
                .result(),
            "successful");
        struct CExpected {
            const char* text;
            std::int32_t type;
        };
        std::vector<std::pair<std::string, std::int32_t>> traced;
        // Other commands may trace into the same area, so lines are picked by the prefix, whose 23
        // characters are then cut off.
        for (const CLine& line : lines("CMDI"))
            if (line.text.rfind("CCmdPARTraceParameter: ", 0) == 0)
                traced.emplace_back(line.text.substr(23), line.type);
        EXPECT_THAT(traced,
            ElementsAre(std::pair<std::string, std::int32_t> { "Scale 7.50 speed 7", TCSI::eTraceError },
                std::pair<std::string, std::int32_t> { "Speed 14", TCSI::eTraceInfo },
                std::pair<std::string, std::int32_t> { "Seg true pwd ***", TCSI::eTraceInfo },
                std::pair<std::string, std::int32_t> { " only", TCSI::eTraceWarning },
                std::pair<std::string, std::int32_t> { "Invalid Parameter: SEW_NO_SUCH", TCSI::eTraceError },
                std::pair<std::string, std::int32_t> { "", TCSI::eTraceWarning }));
        // The output gets the composed lines only: the "Invalid Parameter" error stays in the
        // trace, but the empty line that follows it is sent.
        EXPECT_THAT(outputs->take(), ElementsAre("Scale 7.50 speed 7", "Speed 14", "Seg true pwd ***", " only", ""));
        on(owners(), [&] { outputs.reset(); });
    }

    class TextfileTest : public TextCommandsTest {
    protected:
        // The file access is made after the base fixture is up and dropped before it goes down,
        // the reverse order in TearDown().
        void SetUp() override
        {
            TextCommandsTest::SetUp();
            mFiles = std::make_unique<SERI::CTestFileAccess>();
        }
        void TearDown() override
        {
            mFiles.reset();
            TextCommandsTest::TearDown();
        }
        std::unique_ptr<SERI::CTestFileAccess> mFiles;
    };

    TEST_F(TextfileTest, ParametersToTextfileWritesThePublishedValuesInNameOrder)
    {
        // Published out of name order, so the sorted file cannot simply mirror the order of
        // publishing. SEW_SEGMENT_ID has no value and therefore gets no line, and the 80
        // characters of SEW_PATTERN_ID are cut to 60.
        publish(new CParameter(SEW_MAX_SPEED, new CVariant(900)));
        publish(new CParameter(EBY_MAX_SPEED, new CVariant(800)));
        publish(new CParameter(SEW_COMBINATION_SCALE_X, new CVariant(1.25f)));
        publish(new CParameter(SEW_SEGMENT_CHANGE, new CVariant(false)));
        publish(new CParameter(SEW_PATTERN_ID, new CVariant(std::string(80, 'p'))));
        publish(new CParameter(SEW_SEGMENT_ID));
        publish(new CParameter(WIF_KNOWN_PWDS, new CVariant(std::vector<std::string> { "hunter2" })));
        // The C++ literal puts two backslashes into the script, which the command sees as one; the
        // fake file access keeps the file under a forward slash.
        EXPECT_EQ(start(script({ toTextfile("V:\\\\params.txt") })).result(), "successful");
        EXPECT_EQ(mFiles->files["V:/params.txt"],
            "EBY_MAX_SPEED: 800\r\n"
            "SEW_COMBINATION_SCALE_X: 1.25\r\n"
            "SEW_MAX_SPEED: 900\r\n"
            "SEW_PATTERN_ID: "
                + std::string(60, 'p')
                + "\r\n"
                  "SEW_SEGMENT_CHANGE: false\r\n"
                  "WIF_KNOWN_PWDS: ***\r\n");
    }

    TEST_F(TextfileTest, ParametersToTextfileFailsOnAFileThatCannotBeMade)
    {
        publish(new CParameter(SEW_MAX_SPEED, new CVariant(900)));
        // Three different failures follow: the file cannot be opened, it opens but writing breaks
        // off, and there is no file access at all. Each has its own trace text.
        mFiles->refuseWriters = true;
        EXPECT_EQ(start(script({ toTextfile("V:\\\\params.txt") })).result(), "failed");
        mFiles->refuseWriters = false;
        mFiles->failWritesAfter = 5;
        EXPECT_EQ(start(script({ toTextfile("V:\\\\cut.txt") })).result(), "failed") << "a file that lost lines";
        EXPECT_THAT(texts("PARI"), ElementsAre("could not open \"V:\\params.txt\"", "could not write \"V:\\cut.txt\""));
        // Takes away the factory the command asks for. The later reset in TearDown() then finds an
        // empty pointer, which does no harm.
        mFiles.reset();
        EXPECT_EQ(start(script({ toTextfile("V:\\\\params.txt") })).result(), "failed");
        EXPECT_EQ(texts("PARI").back(), "could not get FSAI::IAbstractFactory");
    }

    TEST_F(TextCommandsTest, PushedValuesComeBackInTheirOrder)
    {
        COwner& owner = own({ SEW_MAX_SPEED }, false);
        // Announces v without limits, as both limit variants are EMPTY.
        auto announce = [](std::int32_t v) {
            return element("CCmdPARParameterChanged",
                text("ParamName", "SEW_MAX_SPEED") + variant("ParamValue", LONG, std::to_string(v))
                    + variant("ParamMinValue", EMPTY) + variant("ParamMaxValue", EMPTY));
        };
        // The store works first in, first out: 1 and 2 are pushed, and the first pop asks the
        // owner for 1, not for the latest value 2.
        CScriptRun& run = start(script({ announce(1), pushPop("SEW_MAX_SPEED", true), announce(2),
            pushPop("SEW_MAX_SPEED", true), pushPop("SEW_MAX_SPEED", false) }));
        EXPECT_EQ(run.result(), "successful");
        EXPECT_THAT(owner.take(), ElementsAre(CSeen { SEW_MAX_SPEED, "1 " }));
        // Later scripts of the same session share the store.
        std::vector<std::string> results;
        for (int i = 0; i < 2; ++i) {
            sessions().on([&] {
                // result() reads the reports of this run object, so those of the previous script
                // must go before the next one is executed. A failing ASSERT_TRUE leaves only the
                // lambda.
                run.mReports.clear();
                ASSERT_TRUE(run.mExecuter->loadScriptString(script({ pushPop("SEW_MAX_SPEED", false) })));
                run.mExecuter->executeScript(&run, false);
            });
            results.push_back(run.result());
        }
        // The first extra pop takes the remaining 2; the second finds the store empty and fails.
        EXPECT_THAT(results, ElementsAre("successful", "failed"));
        EXPECT_THAT(owner.take(), ElementsAre(CSeen { SEW_MAX_SPEED, "2 " }));

        // A push of an unpublished parameter is no value to pop.
        EXPECT_EQ(
            start(script({ pushPop("EBY_MAX_SPEED", true), pushPop("EBY_MAX_SPEED", false) })).result(), "failed");
        EXPECT_EQ(start(script({ pushPop("SEW_NO_SUCH", true) })).result(), "failed");
        EXPECT_THAT(commandLines(), ElementsAre("CCmdPARPushPopParameter: Invalid ParamName: SEW_NO_SUCH"));
    }

    // The persistence manager outlives the thread manager, as the process's
    // does.
    class SendParamSetTest : public TextCommandsTest {
    protected:
        void TearDown() override
        {
            TextCommandsTest::TearDown();
            persistence.reset();
        }
        std::unique_ptr<PLAI::test::CFakePersistence> persistence;
    };

    TEST_F(SendParamSetTest, AnnouncesEveryMemberOfTheStoredSet)
    {
        std::unique_ptr<CListener> listener;
        on(owners(), [&] {
            listener = std::make_unique<CListener>();
            listener->listenToParameter(SEW_MAX_SPEED, true);
            listener->listenToParameter(EBY_MAX_SPEED, true);
        });
        // The same script runs three times while its surroundings are completed step by step:
        // first without a manager, then with an empty one, finally with the set stored.
        const std::string send = script({ element("CCmdPARSendParamSet", text("Name", "TST")) });
        EXPECT_EQ(start(send).result(), "failed") << "no persistence manager";
        persistence = std::make_unique<PLAI::test::CFakePersistence>();
        EXPECT_EQ(start(send).result(), "failed") << "nothing stored";
        {
            CParamSetPacker stored("TST");
            for (auto [id, v] : { std::pair<PARAM_ID, std::int32_t> { SEW_MAX_SPEED, 10 }, { EBY_MAX_SPEED, 20 } }) {
                // The default 0 differs from the user value, so the 10 and 20 seen by the listener
                // can only come from the user layer.
                const CParameterPtr member(new CParameter(id, new CVariant(0)));
                member->setUserValue(new CVariant(v));
                stored.getParamSet().addParameter(member.get());
            }
            // The key must equal the Name given in the script, as the command looks the set up by
            // it.
            persistence->stored["TST"] = write(EForm::eXml, stored);
            EXPECT_EQ(start(send).result(), "successful");
        }
        // The announcements come in the order in which the members were added, not in name order.
        EXPECT_THAT(listener->take(), ElementsAre(CSeen { SEW_MAX_SPEED, "10 " }, CSeen { EBY_MAX_SPEED, "20 " }));
        on(owners(), [&] { listener.reset(); });
    }

} // namespace
} // namespace PARI::test
