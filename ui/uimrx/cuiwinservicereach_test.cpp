// Every clickable of the service tree, on every card of its decks, takes a
// touch inside it through the kit's hit test; every box a press opens ends
// with its Close and its Cancel; and on each card, and with each clickable
// pressed, every word drawn is whole and stands alone.

#include "ui/uimrx/cuiwinservice.h"

#include "ui/uimrx/cuiwinmsgbox.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/testing/archivefixtures.h"
#include "trace/testing/csnapshottracecontroller.h"
#include "ui/testing/clisteddevice.h"
#include "ui/testing/cservicehoopmodel.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/testing/saycheck.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/wordcheck.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uimrx/cng2fonts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // The clickables a deliberate cover hides, with the cover and its reason.
    const std::set<test::SCovered> kCovers = test::coversOf({
        { "menuUnder7", "menuItem7",
            "the blank button under \"7\" does nothing; \"7\" is added after it in its place" },
    });

    PARI::CParameterPtr parameter(std::int32_t id, PARI::CVariant* value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
    }

    // The machine as far as its buttons show by it: every component a
    // button asks for, debug mode, the parameters the buttons and their
    // pages show, the balance patterns, nine scripts, three hoops, a trace
    // log of two full pages and a passed test.
    class UIMRXServiceReach : public test::CServiceWindowFixture {
    protected:
        void beforeService() override
        {
            patterns = std::make_unique<UICI::test::CListedDevice>("SrcFeedDogBalanceStitches");
            for (std::int32_t k = 1; k <= 8; ++k)
                patterns->device()
                    .addEntry("P" + std::to_string(k))
                    ->setProperty(parameter(PARI::SEW_COMBINATION_NUMBER, new PARI::CVariant(k)).get());
        }
        void TearDown() override
        {
            endService();
            hoops.end();
            EBYI::CMsgEBYHoopStatus::resetLast();
            trace.reset();
            patterns.reset();
            CServiceWindowFixture::TearDown();
        }
        void machine()
        {
            for (const char* component :
                { "ASL", "CNS", "FFX", "FFY", "LMS", "NBC", "SWC", "THR", "UFY", "VCP", "WFC" })
                system->add(component);
            publish(parameter(259, new PARI::CVariant("DEBUG")));
            publish(parameter(429, new PARI::CVariant(false)));
            for (std::int32_t id : { 89, 90 })
                publish(parameter(id, new PARI::CVariant(false)));
            for (std::int32_t id : { 75, 138, 161, 226, 321, 322 })
                publish(parameter(id, new PARI::CVariant(0.0F)));
            // Texts: purchase dates, the dealer's and the customer's lines,
            // the technical entries.
            std::vector<std::int32_t> texts { 177, 453 };
            for (std::int32_t id = 284; id <= 287; ++id)
                texts.push_back(id);
            for (std::int32_t id = 486; id <= 489; ++id)
                texts.push_back(id);
            for (std::int32_t id = 458; id <= 467; ++id)
                texts.push_back(id);
            for (std::int32_t id : texts)
                publish(parameter(id, new PARI::CVariant("x")));
            std::vector<UICI::test::CArchiveMember> scripts;
            for (int i = 1; i <= 9; ++i)
                scripts.push_back(UICI::test::textMember("s" + std::to_string(i) + ".xml", "<OBJECT></OBJECT>"));
            UICI::test::writeArchive(data.path(), "servicescripts.zip", scripts);
            hoops.make([this](std::function<void()> work) { onUi(std::move(work)); }, worker.thread.get(), { 2, 5, 9 });
            runOn(peer, [] { EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender().send(5, 1, 0, 0); });
            // Made after the fixture's own trace controller, which it stands
            // in for.
            trace = std::make_unique<TCSI::CSnapshotTraceController>();
            trace->connected = true;
            for (int i = 0; i < 12; ++i)
                trace->kept.push_back(TCSI::snapshotRecord(4, std::to_string(i), "UIC", "UI"));
        }

        // The tree walked, with presses or without; prepare (when given)
        // readies the walk instead of the reach check.
        void walk(bool press, const std::function<void(test::CTouchReach&)>& prepare = {});

        std::unique_ptr<UICI::test::CListedDevice> patterns;
        UICI::test::CServiceHoopModel hoops;
        std::unique_ptr<TCSI::CSnapshotTraceController> trace;
    };

    TEST_F(UIMRXServiceReach, EveryClickableTakesATouchInsideIt) { walk(false); }

    TEST_F(UIMRXServiceReach, EveryBoxAPressOpensEndsWithItsCloseAndItsCancel) { walk(true); }

    void UIMRXServiceReach::walk(bool press, const std::function<void(test::CTouchReach&)>& prepare)
    {
        machine();
        // The balance step lists its patterns as its mode is entered.
        enter(2, 109);
        // A passed test: the steps' OK buttons show.
        respond(3);
        oxf::test::settle();
        onUi([this, press, &prepare] {
            ticks(1);
            // Each card change waits out its slides, and the messages its
            // show sent to this thread's receivers (a step's Start) are
            // delivered as the thread's loop would, so that none piles up.
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] {
                for (int tick = 0; tick < 12; ++tick) {
                    ticks(1);
                    while (OMEvent* ev = worker.thread->tryTakeEvent())
                        worker.thread->dispatch(ev);
                }
            });
            if (prepare) {
                prepare(reach);
                reach.walk(window->getRoot());
                return;
            }
            if (press) {
                // The boxes as they show, not as the log records them.
                UICUtil::IUIWinMsgBox::installFactory(new CUIWinMsgBox::CFactory());
                boxes = nullptr;
                reach.setPress([](const std::string&) { return true; });
                const test::SReach found = reach.walk(window->getRoot());
                EXPECT_FALSE(found.boxes.empty());
                EXPECT_EQ(test::describe(test::unended(found.boxes)), "") << "every box found:\n"
                                                                          << test::describe(found.boxes);
                EXPECT_EQ(test::silent(found.boxes), "") << "each box a press opens says what it is for";
                return;
            }
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(found.covered, kCovers) << test::describe(found.covered);
            EXPECT_GT(found.touched, 390);
            EXPECT_EQ(found.neverShown, std::set<std::string> {}) << "every clickable shows on some card";
        });
    }

    // Faults the word check lets pass, and why.
    constexpr std::initializer_list<test::SWordException> kWordFaults = {
        { "displayItemE", "\"e\" cut under displayBarGreen",
            "the RGB test button's style writes its letter down its middle, where its three colour bars lie" },
    };

    // The run folder's pictures as the build baked them, copied once a process.
    const std::filesystem::path& runFolderPictures()
    {
        static const platform::testing::TempDataFolder folder;
        static const bool baked = [] {
            test::copyRunFolderPictures(folder.path());
            return true;
        }();
        (void)baked;
        return folder.path();
    }

    // The same walk over the run folder's pictures and the UI's fonts, in
    // the fixture's own data folder (it registers the file access).
    class UIMRXServiceWords : public UIMRXServiceReach {
    protected:
        void beforeService() override
        {
            UIMRXServiceReach::beforeService();
            std::filesystem::copy_file(runFolderPictures() / "ui_graphics.zip", data.path() / "ui_graphics.zip");
            for (const char* font :
                { "ui_font_small.bin", "ui_font_medium.bin", "ui_font_default.bin", "ui_font_bold.bin" })
                std::filesystem::copy_file(std::filesystem::path(ZEL_FONT_DIR) / font, data.path() / font);
            onUi([this] {
                CNG2Fonts::forgetLoadedFonts();
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
                fonts = std::make_unique<CNG2Fonts>();
                words = std::make_unique<test::CWordScreen>(PegRect(0, 0, 799, 479));
                PegThing::install(words.get(), queue.get(), root);
            });
        }
        void TearDown() override
        {
            endService();
            onUi([this] {
                UIF::CUIFClickable::resetPressedFeedback();
                fonts.reset();
                factory.reset();
                CNG2Fonts::forgetLoadedFonts();
                PegThing::install(screen.get(), queue.get(), root);
                words.reset();
            });
            UIMRXServiceReach::TearDown();
        }
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        std::unique_ptr<CNG2Fonts> fonts;
        std::unique_ptr<test::CWordScreen> words;
    };

    TEST_F(UIMRXServiceWords, NoWordIsCutOrOverlapsOnAnyCardOrPressedButton)
    {
        std::unique_ptr<test::CWordCheck> check;
        std::unique_ptr<test::CSayCheck> says;
        const test::CFaceSaid said(runFolderPictures() / "ui_face_said.tsv");
        walk(false, [&](test::CTouchReach& reach) {
            check = std::make_unique<test::CWordCheck>(*words, [&reach](PegThing* t) { return reach.nameOf(t); });
            says = std::make_unique<test::CSayCheck>(*words, said, [&reach](PegThing* t) { return reach.nameOf(t); });
            says->follow(reach, check.get());
        });
        // The blank yellow buttons: their screens give them no words.
        test::expectSaid(*says,
            {
                { "menuBlank", "the main menu's blank button beside chapter 8" },
                { "menuRunScripts", "the main menu's blank button that opens the script pages, with no label" },
                { "infoBlank1", "a blank button of the information menu" },
                { "infoBlank2", "a blank button of the information menu" },
                { "infoBlank3", "a blank button of the information menu" },
                { "infoBlank4", "a blank button of the information menu" },
                { "adjustBlankThr", "a blank button of the adjustments menu, with the upper-thread sensor" },
                { "adjustBlankCns1", "a blank button of the adjustments menu, with the thread sensor" },
                { "adjustBlankCns2", "a blank button of the adjustments menu, with the thread sensor" },
                { "adjustBlank1", "the blank button on the adjustments menu's second page" },
                { "displayWatch", "the display menu's plain yellow button, which does nothing" },
                { "sensorNoFeed", "the plain button in the upper feed's place on a machine without it; it does nothing" },
                { "modulePurchase", "the purchase date shows only while the button is pressed" },
                { "scriptStart", "the script page's plain grey start button; it shows its selected look while the "
                                 "script runs" },
            });
        const std::set<std::string> faults = test::without(check->faults(), kWordFaults);
        EXPECT_EQ(faults, std::set<std::string>()) << test::describe(faults);
        EXPECT_GT(check->checked(), 1000);
    }

} // namespace
} // namespace UIMRX
