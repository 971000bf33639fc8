#include "ui/uicsew/cuicsewsolvaro.h"

#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/iparameterset.h"
#include "parameters/pari/paramids.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/testing/ctestfileaccess.h"
#include "ui/testing/catalogtesttree.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uif/iuifbitmapprovider.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UICSew {
namespace {

    using UICI::test::CSharedLog;
    using UICI::test::TLog;
    using TTechnic = CUICSewSolvaro::CFabric::CTechnic;

    // The control's three operations the advice model uses, recorded.
    class CTestControl : public CUICSewControl {
    public:
        // The log is kept by reference and has to outlive the control; the fixture owns both and
        // deletes the control in TearDown.
        CTestControl(OMThread* thread, CSharedLog& log)
            : CUICSewControl(thread)
            , mLog(log)
        {
        }
        // Accepts the number without telling any listener. The test calls report() itself later,
        // so it decides how long the technique waits between asking for the pattern and hearing
        // that it was selected.
        bool selectPatternByNumber(std::int32_t number) override
        {
            mLog.add("select " + std::to_string(number));
            return true;
        }
        void registerListener(ISewControlCB* listener, bool add) override
        {
            // Removing first makes adding idempotent: a listener added twice is told once and
            // moves to the end. Removing one that is not in the list changes nothing.
            listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
            if (add)
                listeners.push_back(listener);
        }
        // A newly selected single pattern, as the control reports it.
        void report()
        {
            // The loop runs over a copy because a listener may register or unregister from within
            // onPatternSelected, which changes the member vector and would invalidate its
            // iterators.
            const std::vector<ISewControlCB*> told = listeners;
            for (ISewControlCB* listener : told)
                listener->onPatternSelected(PCC::CCatalogNodePtr());
        }
        std::vector<ISewControlCB*> listeners;

    private:
        CSharedLog& mLog;
    };

    // What the advice sends, as the sewing controller and the parameter
    // owners would see it.
    class CPeer : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                  public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsReceiver {
    public:
        explicit CPeer(CSharedLog& log)
            : mLog(log)
        {
            // Subscribes to parameter changes without naming ids, so an unexpected change also
            // lands in the log and fails the exact comparison with the expected entries.
            listenToAllParameters(true);
        }
        void onMessage(const PARI::CMsgPARChangeParameter& m) override
        {
            const PARI::CParameterPtr p = m.getParameter();
            // The advised value travels in the temporary layer, so this is the layer to read. A
            // missing or empty value is logged as "-". Otherwise text is logged as it stands and
            // anything else as an integer, which gives entries such as "change 530=T40" and
            // "change 307=500".
            PARI::CVariant* v = p->getValue(PARI::LAYER_TEMP);
            std::string value = "-";
            if (v != nullptr && !v->isEmpty())
                value = v->isString() ? v->getString() : std::to_string(v->getInt());
            mLog.add("change " + std::to_string(p->getId()) + "=" + value);
        }
        void onMessage(const SWCI::CMsgSWCResetStitchSettings& m) override
        {
            // Logs the layer first and then the argument; the tests expect "reset 1,1" for each
            // applied technique.
            mLog.add("reset " + std::to_string(m.getLayer()) + "," + std::to_string(m.getArgument()));
        }

    private:
        CSharedLog& mLog;
    };

    // The id is written with a trailing space, and the callers add the same to numeric values such
    // as "12 " and "500 ", while text values such as "T40" go in without one.
    std::string param(std::int32_t id, const std::string& value)
    {
        return "<Element v=\"Parameter\"><ID>" + std::to_string(id) + " </ID><Def>" + value + "</Def></Element>";
    }
    std::string row(const std::string& label, const std::string& image, const std::string& help)
    {
        return "<Label>" + label + "</Label><Image>" + image + "</Image><Help>" + help + "</Help>";
    }
    // The three texts that fabrics and techniques have in common, in the same order for both. An
    // empty string still produces its element, so the element is present but without content.
    std::string technic(const std::string& label, const std::string& image, const std::string& parameters)
    {
        return "<Element v=\"CTechnic\">" + row(label, image, "") + "<Parameters v=\"ParameterSet\"><Content>"
            + parameters + "</Content></Parameters></Element>";
    }
    // The help text is derived from the label, so that a test can tell which fabric it came from:
    // "Jersey" gets "hJersey". Techniques get an empty one.
    std::string fabric(const std::string& label, const std::string& image, const std::string& techniques)
    {
        return "<Element v=\"Fabric\">" + row(label, image, "h" + label) + "<Technics>" + techniques
            + "</Technics></Element>";
    }
    // Wraps the fabrics in the root that the loader expects. The element name equals the model's
    // class name, and the ID of 1 equals the object id the model starts with.
    std::string document(const std::string& fabrics)
    {
        return "<root><SewSolvaro ID=\"1\" VERSION=\"0\"><Fabrics>" + fabrics + "</Fabrics></SewSolvaro></root>";
    }

    // Two fabrics: Jersey with a stretch technique (pattern 12, thread
    // "T40", speed limit 500) and one without a pattern number; Denim with
    // one technique.
    const std::string kAdvice
        = document(fabric("Jersey", "",
                       technic("Stretch", "", param(530, "T40") + param(43, "12 ") + param(307, "500 "))
                           + technic("Plain", "", param(530, "T30")))
            + fabric("Denim", "", technic("Seam", "", param(43, "3 ") + param(530, "T70"))));

    class Advice : public MSBITest::WorkerFixture {
    protected:
        // The base set-up comes first because it provides the threads used below. The peer is then
        // listening before the model exists, so nothing the model sends can be missed.
        void SetUp() override
        {
            WorkerFixture::SetUp();
            traces->connected = true;
            // Latest parameter values outlive a single test. Without this, a combination mode set
            // by one test would decide the first apply step of the next; TearDown clears them
            // again for the same reason.
            PARI::resetLatestValues();
            runOn(peer, [&] { receiver = std::make_unique<CPeer>(log); });
            ui([&] {
                control = new CTestControl(worker.thread.get(), log);
                advice = new CUICSewSolvaro(control);
                ASSERT_TRUE(advice->create());
            });
        }
        // The model is terminated before the control is deleted, because it holds a plain pointer
        // to the control and does not own it. The model itself is not deleted here: create() took
        // a reference to itself, and terminate() is what ends its use. The receiver is destroyed
        // on the thread it was made on.
        void TearDown() override
        {
            ui([&] {
                advice->terminate();
                delete control;
            });
            runOn(peer, [&] { receiver.reset(); });
            PARI::resetLatestValues();
            WorkerFixture::TearDown();
        }
        // Callers capture locals by reference and read them right afterwards, so this relies on
        // the work being finished when runOn returns.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        // The usual probe for loading, since asking for the maximum triggers the read. The result
        // is the last fabric index: 1 for two fabrics, 0 for one, and -1 when nothing could be
        // loaded.
        float max()
        {
            float value = 0;
            ui([&] { value = advice->getMax(); });
            return value;
        }
        // Counts attempts to open the advice file, including those that fail because the file does
        // not exist.
        std::size_t opened() const
        {
            return static_cast<std::size_t>(std::count(files.opened.begin(), files.opened.end(), "SewSolvaro1.xml"));
        }
        std::size_t traced(const std::string& text) const
        {
            return static_cast<std::size_t>(std::count_if(traces->records.begin(), traces->records.end(),
                [&](const std::string& r) { return r.find(text) != std::string::npos; }));
        }
        // Sent from the peer thread, as the owner of the parameter would announce it. The mode
        // decides how apply() begins: when it is on, a change message and a waiting period precede
        // the pattern selection; when it is off, the pattern is selected at once.
        void setCombinationMode(bool on)
        {
            runOn(peer, [&] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(
                    PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(on))));
            });
        }
        // Neither index is checked, so the content must be loaded and both must be in range.
        // Fabric 0, technique 0 of kAdvice is "Stretch"; fabric 1, technique 0 is "Seam".
        TTechnic* technique(std::int32_t f, std::int32_t t) { return advice->getFabric(f)->getTechniques()[t]; }

        // Gone after the thread manager.
        std::optional<PLAI::test::CFakePersistence> persistenceSlot;
        SERI::CTestFileAccess files;
        CSharedLog log;
        std::unique_ptr<CPeer> receiver;
        CTestControl* control = nullptr;
        // Used through its own reference counting, hence a raw pointer. A test that replaces it
        // must terminate the old one first, and TearDown terminates whichever is current.
        CUICSewSolvaro* advice = nullptr;
    };

    TEST_F(Advice, TheFirstReadLoadsTheFileOnce)
    {
        files.files["SewSolvaro1.xml"] = kAdvice;
        EXPECT_EQ(max(), 1.0F);
        ui([&] {
            EXPECT_EQ(advice->getMin(), 0.0F);
            EXPECT_EQ(advice->getValue(), -1.0F);
            ASSERT_EQ(advice->getFabrics().size(), 2U);
            EXPECT_EQ(advice->getFabric(0)->getLabel(), "Jersey");
            EXPECT_EQ(advice->getFabric(0)->getTechniques().size(), 2U);
            // Row values are floats and are cut to an index: 1.9 gives row 1, not row 2. Values
            // outside 0 to 1 give no row here.
            EXPECT_EQ(advice->getItemModel(1.9F), advice->getFabric(1));
            EXPECT_EQ(advice->getItemModel(2), nullptr);
            EXPECT_EQ(advice->getItemModel(-1), nullptr);
            EXPECT_EQ(CUICSewSolvaro::getFabricListModel(advice), static_cast<UIF::CUIFValueModel*>(advice));
            EXPECT_EQ(CUICSewSolvaro::getFabricListModel(nullptr), nullptr);
        });
        // All the reads above share one opening of the file, because a loaded model does not read
        // again.
        EXPECT_EQ(opened(), 1U);
        EXPECT_EQ(traced("Failed to load"), 0U);
    }

    TEST_F(Advice, AStoredObjectIsUsedAndTheFileIsNotOpened)
    {
        // Only this test sets up a persistence manager; elsewhere the model has to turn to the
        // advice file.
        persistenceSlot.emplace();
        PLAI::test::CFakePersistence& persistence = *persistenceSlot;
        // The stored object, in the manager's own form: one fabric "Silk".
        files.files["SewSolvaro1.xml"] = document(fabric("Silk", "", ""));
        // The stored form is produced by the model itself. Nothing is stored under the key yet, so
        // this temporary model reads "Silk" from the file and is then written out as the persisted
        // object.
        ui([&] {
            CUICSewSolvaro stored(control);
            stored.ensureLoaded();
            PARI::writeObjectAsXmlText(stored, persistence.stored["SewSolvaro"]);
        });
        // The preparation above opened the file and asked the manager, so both records are
        // cleared. The file now holds two fabrics, so a maximum of 0 proves that the single stored
        // one was used; reading the file would give 1.
        files.opened.clear();
        files.files["SewSolvaro1.xml"] = kAdvice;
        persistence.loads.clear();
        EXPECT_EQ(max(), 0.0F);
        ui([&] { EXPECT_EQ(advice->getFabric(0)->getLabel(), "Silk"); });
        EXPECT_EQ(persistence.loads, std::vector<std::string> { "SewSolvaro" });
        EXPECT_EQ(opened(), 0U);
    }

    TEST_F(Advice, AFailedLoadIsTracedAndTheNextAccessStartsAgainFromNothing)
    {
        // No file exists at this point. The failure is traced and the model stays unloaded, so the
        // next max() tries again instead of remembering the failure.
        EXPECT_EQ(max(), -1.0F);
        EXPECT_EQ(traced("Failed to load: SewSolvaro1.xml"), 1U);
        ui([&] { EXPECT_FALSE(advice->isLoaded()); });
        // A document broken after its first fabric fails as a whole.
        files.files["SewSolvaro1.xml"] = kAdvice.substr(0, kAdvice.find("Denim") + 30);
        // The text is cut inside the second fabric, after "Jersey" was complete. Keeping the
        // partial result would give 0 here, and adding to it on the next read would give more than
        // 1 below.
        EXPECT_EQ(max(), -1.0F);
        EXPECT_EQ(traced("Failed to load: SewSolvaro1.xml"), 2U);
        files.files["SewSolvaro1.xml"] = kAdvice;
        EXPECT_EQ(max(), 1.0F);
        // One opening for each attempt: the missing file, the broken document and the good one.
        EXPECT_EQ(opened(), 3U);
        ui([&] { EXPECT_TRUE(advice->isLoaded()); });
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(Advice, BadDocumentsNeverAssert)
    {
        // Each case gives the expected result of max() and, when the load succeeds, the number of
        // techniques in the first fabric.
        struct Case {
            const char* what;
            std::string text;
            float max; // -1 when the load fails
            std::size_t techniques; // of the first fabric
        };
        const Case cases[] = {
            { "not xml", "garbage", -1, 0 },
            { "empty", "", -1, 0 },
            // The model makes a fabric of every item, whatever its class.
            { "item of another class",
                document(fabric("A", "", technic("T", "", param(43, "1 "))) + "<Element v=\"Other\">" + row("B", "", "")
                    + "<Technics></Technics></Element>"),
                1, 1 },
            { "item without content", document(fabric("A", "", "") + "<Element v=\"Fabric\"></Element>"), -1, 0 },
            // A parameter id the table does not define reads untyped: the
            // document reads.
            { "undefined parameter id",
                document(fabric("A", "", technic("T", "", param(9999, "1 ") + param(43, "2 ")))), 0, 1 },
            { "no parameters element",
                document(fabric("A", "", "<Element v=\"CTechnic\">" + row("T", "", "") + "</Element>")), -1, 0 },
        };
        for (const Case& c : cases) {
            // Every case needs a fresh model, because one that has loaded successfully would not
            // read the next document. The text can be set after create(), since the content is
            // read on first use.
            ui([&] {
                advice->terminate();
                advice = new CUICSewSolvaro(control);
                advice->create();
            });
            files.files["SewSolvaro1.xml"] = c.text;
            EXPECT_EQ(max(), c.max) << c.what;
            if (c.max >= 0)
                ui([&] {
                    // ASSERT_NE leaves only this lambda, which is enough to keep the next line
                    // from dereferencing a missing fabric.
                    ASSERT_NE(advice->getFabric(0), nullptr) << c.what;
                    EXPECT_EQ(advice->getFabric(0)->getTechniques().size(), c.techniques) << c.what;
                });
            // Taken inside the loop so that an assertion is reported with the case that raised it.
            EXPECT_TRUE(takeAssertions().empty()) << c.what;
        }
    }

    TEST_F(Advice, TheSelectionDrivesStageTechniqueListAndAdvisedValues)
    {
        files.files["SewSolvaro1.xml"] = kAdvice;
        ui([&] {
            // The fabric list is read first, as the window's list does.
            advice->getMax();
            // The stage follows the selection: 0 with no fabric, 1 with a fabric but no technique,
            // 2 with both.
            UIF::CUIFDefaultValueModel* stage = advice->getStageModel();
            CUICSewSolvaro::CProxyValueModel* list = advice->getTechniqueListModel();
            EXPECT_EQ(stage->getMin(), 0.0F);
            EXPECT_EQ(stage->getMax(), 2.0F);
            // Asked for before anything is chosen: it shows nothing.
            auto* thread = static_cast<UICI::CUIParamAdapter*>(advice->getParamAdapter(PARI::SV_THREAD));
            // A second request for the same id returns the same adapter. That is why the pointer
            // obtained here, before any choice, can be used below to watch the value change.
            EXPECT_EQ(advice->getParamModel(PARI::SV_THREAD), thread);
            EXPECT_FALSE(thread->getParameter());
            EXPECT_EQ(list->getMin(), -1.0F);
            EXPECT_EQ(list->getMax(), 0.0F);
            EXPECT_EQ(list->getItemModel(0), nullptr);

            // Choosing a fabric makes it the target of the technique list, and leaves no technique
            // chosen. Jersey has two techniques, so the list's maximum goes from 0 to 1.
            advice->setValue(0);
            EXPECT_EQ(stage->getValue(), 1.0F);
            EXPECT_EQ(advice->getSelectedTechnique(), -1);
            EXPECT_EQ(list->getTarget(), advice->getFabric(0));
            EXPECT_EQ(list->getMax(), 1.0F);
            EXPECT_TRUE(advice->getFabric(0)->isSelected());
            EXPECT_FALSE(advice->getFabric(1)->isSelected());

            // The choice is made through the proxy, which passes it on to the fabric and so to the
            // model. The stage and the adapter handed out earlier both follow.
            list->setValue(0);
            EXPECT_EQ(stage->getValue(), 2.0F);
            EXPECT_EQ(list->getValue(), 0.0F);
            ASSERT_TRUE(thread->getParameter());
            EXPECT_EQ(thread->getParameter()->getValue(PARI::LAYER_TEMP)->getString(), "T40");
            // The technique lacks the id: none shown.
            auto* feed = static_cast<UICI::CUIParamAdapter*>(advice->getParamAdapter(PARI::ZEL_FEED_DOG_IS_UP));
            EXPECT_FALSE(feed->getParameter());

            list->setValue(-1);
            EXPECT_EQ(stage->getValue(), 1.0F);
            list->setValue(1);
            EXPECT_EQ(thread->getParameter()->getValue(PARI::LAYER_TEMP)->getString(), "T30");
            // An out-of-range technique shows no values.
            list->setValue(5);
            // The stage goes by the index not being negative, while the adapter needs a technique
            // that exists. Index 5 therefore gives stage 2 but no parameter.
            EXPECT_EQ(stage->getValue(), 2.0F);
            EXPECT_FALSE(thread->getParameter());

            // Changing the fabric drops the technique choice, so an index chosen for Jersey is not
            // carried over to Denim: the stage returns to 1 and the adapter is emptied.
            advice->setValue(1);
            EXPECT_EQ(list->getTarget(), advice->getFabric(1));
            EXPECT_EQ(list->getMax(), 0.0F);
            EXPECT_EQ(stage->getValue(), 1.0F);
            EXPECT_FALSE(thread->getParameter());

            advice->setValue(-1);
            EXPECT_EQ(stage->getValue(), 0.0F);
            EXPECT_EQ(list->getTarget(), nullptr);
            EXPECT_EQ(list->getMax(), 0.0F);
            // Without a target the proxy has nowhere to pass the value, so the selection stays as
            // it is.
            list->setValue(0);
            EXPECT_EQ(advice->getSelectedFabric(), -1);
        });
    }

    TEST_F(Advice, ApplyingInCombinationModeLeavesItThenSelectsThenSendsTheParameters)
    {
        files.files["SewSolvaro1.xml"] = kAdvice;
        setCombinationMode(true);
        std::unique_ptr<CUICSewSolvaro::CActionApplySettings> action;
        ui([&] {
            advice->getMax();
            advice->setValue(0);
            advice->getTechniqueListModel()->setValue(0);
            action.reset(advice->createApplyAction());
            action->doAction(UICI::CUIConfirmationTokenPtr());
        });
        EXPECT_EQ(log.take(), (TLog { "change 81=0" }));
        // Advancing 599 ms and then 1 ms pins the step to exactly kApplyPeriodMs: nothing may
        // happen before 600 ms have passed.
        oxf::test::advance(std::chrono::milliseconds(599));
        EXPECT_TRUE(log.take().empty());
        oxf::test::advance(std::chrono::milliseconds(1));
        EXPECT_EQ(log.take(), (TLog { "select 12" }));
        // Two further full periods pass in silence. The technique now waits for the control's
        // report, not for time.
        oxf::test::advance(std::chrono::milliseconds(1200));
        EXPECT_TRUE(log.take().empty()) << "the timer stopped after the selection";
        ui([&] { control->report(); });
        oxf::test::advance(std::chrono::milliseconds(599));
        EXPECT_TRUE(log.take().empty());
        // The period starts anew with the report, and the reset of the stitch settings goes out at
        // its end. The parameters follow only after the shorter pause of kParameterPauseMs,
        // checked below as 49 ms plus 1 ms.
        oxf::test::advance(std::chrono::milliseconds(1));
        EXPECT_EQ(log.take(), (TLog { "reset 1,1" }));
        // A new apply during the pause waits until the parameters are out.
        ui([&] { action->doAction(UICI::CUIConfirmationTokenPtr()); });
        oxf::test::advance(std::chrono::milliseconds(49));
        EXPECT_TRUE(log.take().empty());
        oxf::test::advance(std::chrono::milliseconds(1));
        // The parameters go out by ascending id, 307 before 530, although the document lists 530
        // first. The pattern number, id 43, is not among them, as it was used for the selection.
        // The last entry is the deferred apply, which starts over from the first step because
        // combination mode was not switched off.
        EXPECT_EQ(log.take(), (TLog { "change 307=500", "change 530=T40", "change 81=0" }));
        ui([&] { EXPECT_EQ(technique(0, 0)->getApplyState(), TTechnic::eSelectPattern); });
        // The finished run has unregistered from the control, and the renewed one has not yet come
        // to its own pattern selection.
        EXPECT_TRUE(control->listeners.empty());
    }

    TEST_F(Advice, WithoutCombinationModeThePatternIsSelectedAtOnce)
    {
        files.files["SewSolvaro1.xml"] = kAdvice;
        setCombinationMode(false);
        std::unique_ptr<CUICSewSolvaro::CActionApplySettings> action;
        // Of the three actions only the last has both a fabric and a technique, so the log holds a
        // single "select 12".
        ui([&] {
            advice->getMax();
            action.reset(advice->createApplyAction());
            // No fabric or no technique: nothing.
            action->doAction(UICI::CUIConfirmationTokenPtr());
            advice->setValue(0);
            action->doAction(UICI::CUIConfirmationTokenPtr());
            advice->getTechniqueListModel()->setValue(0);
            action->doAction(UICI::CUIConfirmationTokenPtr());
        });
        EXPECT_EQ(log.take(), (TLog { "select 12" }));
        ui([&] { control->report(); });
        // 650 ms covers the 600 ms period and the 50 ms pause, so reset and parameters appear
        // together in the order they were sent.
        oxf::test::advance(std::chrono::milliseconds(650));
        EXPECT_EQ(log.take(), (TLog { "reset 1,1", "change 307=500", "change 530=T40" }));
        // A technique without a pattern number sends nothing and waits for
        // nothing.
        ui([&] {
            // "Plain" has no id 43. Applying it does not register with the control, so the report
            // reaches nobody and no timer is left to send its thread value.
            advice->getTechniqueListModel()->setValue(1);
            action->doAction(UICI::CUIConfirmationTokenPtr());
            control->report();
        });
        oxf::test::advance(std::chrono::milliseconds(2000));
        EXPECT_TRUE(log.take().empty());
        EXPECT_TRUE(control->listeners.empty());
    }

    TEST_F(Advice, RowsShowTheirImageWhenTheyHaveOneElseTheirLabel)
    {
        UIF::test::CTestStreamFactory bitmaps;
        // Only this image can be opened. "FAB_ANY" and "TECH_LOST" are left out on purpose, to
        // show that a fabric accepts any image name while a technique needs one that can be
        // opened.
        bitmaps.images["TECH_OK"] = { "png", {} };
        files.files["SewSolvaro1.xml"]
            = document(fabric("Jersey", "FAB_ANY", technic("Lost", "TECH_LOST", "") + technic("Found", "TECH_OK", ""))
                + fabric("Denim", "", technic("Bare", "", "")));
        ui([&] {
            advice->getMax();
            CUICSewSolvaro::CFabric* jersey = advice->getFabric(0);
            EXPECT_NE(jersey->getBitmapProvider(), nullptr) << "any image name of a fabric";
            // A fabric with an image still has a text provider, but one without text. A technique
            // whose image is found has no text provider at all, as checked further down.
            EXPECT_EQ(jersey->getTextProvider()->getText(), nullptr);
            EXPECT_STREQ(jersey->getHelpId(), "hJersey");
            TTechnic* lost = jersey->getTechniques()[0];
            EXPECT_EQ(lost->getBitmapProvider(), nullptr);
            EXPECT_STREQ(lost->getTextProvider()->getText(), "Lost");
            EXPECT_EQ(lost->getHelpId(), nullptr);
            TTechnic* found = jersey->getTechniques()[1];
            EXPECT_NE(found->getBitmapProvider(), nullptr);
            EXPECT_EQ(found->getTextProvider(), nullptr);
            CUICSewSolvaro::CFabric* denim = advice->getFabric(1);
            EXPECT_EQ(denim->getBitmapProvider(), nullptr);
            EXPECT_STREQ(denim->getTextProvider()->getText(), "Denim");
        });
        // Each request tries the missing image again (the text asks too).
        EXPECT_EQ(bitmaps.opened["TECH_LOST"], 2);
    }

    TEST_F(Advice, TheTimersFollowTheThreadThatReadsAfterEachUnbinding)
    {
        files.files["SewSolvaro1.xml"] = kAdvice;
        // The first load also binds the techniques' timers, here to the worker thread.
        ui([&] { advice->prepare(); });
        runOn(peer, [&] {
            advice->clearReceiversAttached();
            // Any read of the fabric list binds the timers again once they are unbound, and does
            // so to the thread that reads, here the peer.
            advice->getValue();
            EXPECT_TRUE(advice->areReceiversBound());
        });
        ui([&] {
            // Looks at the last technique of the second fabric, so the binding is seen to reach
            // beyond the first fabric.
            EXPECT_EQ(technique(1, 0)->getThread(), peer.thread.get());
            advice->getValue();
            EXPECT_EQ(technique(1, 0)->getThread(), peer.thread.get()) << "bound until the next unbinding";
            advice->unbindReceivers();
            advice->getValue();
            EXPECT_EQ(technique(1, 0)->getThread(), worker.thread.get());
        });
    }

} // namespace
} // namespace UICSew
