// The service pages of the setup over the real window: the service menu in
// both layouts, the software update page and the upload, save and restore
// pages with their progress decks driven by test responses.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"

#include "links/srci/cmsgsrctestcommand.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "parameters/pari/cvariant.h"
#include "platform/os/Time.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // The number is cast to PARAM_ID here, so a test can name a parameter by its bare id. The
    // value is held as a text variant; the sensitivity test has its own helper for integers.
    PARI::CParameterPtr text(std::int32_t id, const char* value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }

    // A card of setupDeck. It equals kServicePages by value, but the two index different decks:
    // setupDeck must stand on this card before machineDeck's choice can be seen.
    constexpr int kMachineSettings = 4;
    // A card of machineDeck, the one that holds serviceDeck with the service menu and its pages.
    constexpr int kServicePages = 4;

    // Adds to the window fixture a log of the test commands that reach the peer, and helpers to
    // move between the service cards. The test body runs beside two other threads: onUi() carries
    // work to the UI thread and runOn(peer, ...) to the peer. page(), selected() and place()
    // belong inside onUi(), while respond() and commands() are called from the test body.
    class UIMRXSetupService : public test::CSetupWindowFixture {
    protected:
        void SetUp() override
        {
            // The base comes first, because the log below is created on its peer thread.
            CSetupWindowFixture::SetUp();
            // The last response is static and outlives a test. Without the reset a page could open
            // on the outcome that an earlier test left behind.
            SRCI::CMsgSRCTestResponse::resetLastResponse();
            runOn(peer, [this] {
                // The handler runs as messages arrive on the peer while the test body reads the
                // list, hence the lock. Commands gather in mCommands, apart from what requests()
                // returns, so a test checks and drops the two lists separately.
                mCommandLog = std::make_unique<CLog<SRCI::CMsgSRCTestCommand>>([this](const auto& m) {
                    std::lock_guard<std::mutex> lock(mCommandMutex);
                    mCommands.push_back("command " + std::to_string(m.mCommand));
                    return std::string();
                });
            });
        }
        void TearDown() override
        {
            // The handler captures this fixture and writes to mCommands under mCommandMutex. Both
            // are declared after the log and so would be destroyed before it; dropping the log
            // here, on the thread that made it, ends the handler while they still exist.
            runOn(peer, [this] { mCommandLog.reset(); });
            CSetupWindowFixture::TearDown();
            SRCI::CMsgSRCTestResponse::resetLastResponse();
        }
        // The setup entered and the service pages shown, requests dropped.
        void open()
        {
            // The order goes from the outside in: the mode is entered, the setup deck goes to the
            // machine settings, and the machine deck to the service pages. The last ticks let the
            // slide finish before a test clicks anything.
            onUi([this] {
                enter(1);
                ticks(1);
                select("setupDeck", kMachineSettings);
                select("machineDeck", kServicePages);
                ticks(11);
            });
            // Entering and moving to the pages sends messages of its own. Both lists are emptied,
            // so that a test's first check sees just what the test itself caused.
            requests();
            commands();
        }
        // The service deck to the card, its slide played. UI thread.
        void page(int card)
        {
            select("serviceDeck", card);
            // Eleven ticks also outlast the ten-tick delay of the operation pages. page(6),
            // page(7) or page(8) therefore returns with the timed start already sent, and a test
            // that checks commands afterwards has to drop it first.
            ticks(11);
        }
        void respond(std::int32_t response)
        {
            // The response is sent from the peer thread, as the machine side would send it. The
            // drain that follows makes the UI thread take it in, so the decks have already reacted
            // when this returns.
            runOn(peer, [response] { SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender().send(response); });
            onUi([this] { drain(); });
        }
        Texts commands()
        {
            // Waits for messages still under way before reading. It has to come before the lock:
            // the handler needs the same mutex, and holding it here would keep the late commands
            // out of the list.
            oxf::test::settle();
            std::lock_guard<std::mutex> lock(mCommandMutex);
            // Taking the list also empties it, so each call gives the commands since the call
            // before. A bare call is how the tests drop commands they do not care about.
            return std::exchange(mCommands, {});
        }
        // The card a deck's value selects, also an empty one. UI thread.
        int selected(const std::string& name) const
        {
            // Reads the deck's model instead of the card on the screen. Subtracting the minimum
            // makes the result count from 0 whatever the model's range: a minimum of 1 and a value
            // of 3 give card 2.
            UIF::CUIFValueModel* model = deck(name)->getValueModel();
            return static_cast<int>(model->getValue() - model->getMin());
        }
        PegRect place(const std::string& name) const { return built(name)->outerRect(); }
        static PegRect rect(int x, int y, int w, int h)
        {
            // PegRect's right and bottom edges belong to the rectangle, hence the minus one. For
            // example rect(45, 85, 350, 170) spans 45 to 394 across and 85 to 254 down.
            return PegRect(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                static_cast<std::int16_t>(x + w - 1), static_cast<std::int16_t>(y + h - 1));
        }

    private:
        // Created and reset on the peer thread, in SetUp() and TearDown().
        std::unique_ptr<CLog<SRCI::CMsgSRCTestCommand>> mCommandLog;
        std::mutex mCommandMutex;
        // Filled on the peer thread and taken by commands(); touch it only with mCommandMutex
        // held.
        Texts mCommands;
    };

    // One button of a menu: the corner where it stands, its help id and the serviceDeck card that
    // a click on it selects. The size is left out because each test's buttons share one size,
    // which the test passes to rect().
    struct SCell {
        const char* name;
        int x, y;
        const char* help;
        int card;
    };

    // Nothing is registered here, which selects card 0 of the layout deck: two columns at 45 and
    // 400 and two rows at 85 and 265.
    TEST_F(UIMRXSetupService, WithoutSewingTheMenuHasFourLargeCellsAndRequestsNoMode)
    {
        open();
        EXPECT_EQ(requests(), Texts {});
        for (const SCell c : { SCell { "serviceFourUpdate", 45, 85, "w4613", 1 },
                 SCell { "serviceFourCleaning", 400, 85, "w5071", 3 }, SCell { "serviceFourOiling", 400, 265, "w5072", 4 },
                 SCell { "serviceFourPacking", 45, 265, "w5073", 5 } }) {
            onUi([&] {
                EXPECT_EQ(shown("serviceLayoutDeck"), 0);
                EXPECT_EQ(place(c.name), rect(c.x, c.y, 350, 170)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                EXPECT_EQ(selected("serviceDeck"), c.card) << c.name;
                // Back to the menu, since the next cell can be clicked only while the menu shows.
                page(0);
            });
        }
        // Drops what the visits to the four pages requested, so that the check below sees the
        // close button's request alone.
        requests();
        onUi([this] {
            // Close just asks for the previous run mode. The decks stay where they are, and
            // leaving the setup is up to the mode change that answers the request.
            click("serviceFourClose");
            EXPECT_EQ(shown("serviceDeck"), 0);
            EXPECT_EQ(shown("machineDeck"), kServicePages);
        });
        EXPECT_EQ(requests(), Texts { "previous run mode" });
    }

    // Registering "SWC" alone switches the layout deck to card 1, with columns at 45, 285 and 525.
    // The place at 45, 85 stays empty because the buttonhole cell that stands there is hidden
    // without "LMS".
    TEST_F(UIMRXSetupService, WithSewingAndNoSensorTheMenuHasFiveOfItsSixCells)
    {
        registered({ "SWC" });
        open();
        for (const SCell c : { SCell { "serviceSixUpdate", 285, 85, "w4613", 1 },
                 SCell { "serviceSixCleaning", 525, 85, "w5071", 3 }, SCell { "serviceSixOiling", 45, 265, "w5072", 4 },
                 SCell { "serviceSixPacking", 285, 265, "w5073", 5 }, SCell { "serviceSixClock", 525, 265, "w5101", 10 } }) {
            onUi([&] {
                EXPECT_EQ(shown("serviceLayoutDeck"), 1);
                EXPECT_EQ(place(c.name), rect(c.x, c.y, 230, 170)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                EXPECT_EQ(selected("serviceDeck"), c.card) << c.name;
                page(0);
            });
        }
        onUi([this] { EXPECT_FALSE(built("serviceSixButtonhole")->isVisible()); });
    }

    // "LMS" in addition to "SWC" brings the sixth cell to the free place at the top left. Its
    // click asks at once for mode 3,110, without a slide having to be played.
    TEST_F(UIMRXSetupService, WithTheSensorTheButtonholeCellOpensItsCard)
    {
        registered({ "SWC", "LMS" });
        open();
        onUi([this] {
            EXPECT_TRUE(built("serviceSixButtonhole")->isVisible());
            EXPECT_EQ(place("serviceSixButtonhole"), rect(45, 85, 230, 170));
            click("serviceSixButtonhole");
            EXPECT_EQ(selected("serviceDeck"), 2);
        });
        EXPECT_EQ(requests(), Texts { "mode 3,110" }) << "the page asks for the calibration";
    }

    // Every showing of the page asks for the calibration, also one through
    // the machine settings; a box over the window hides the page, which
    // ends it, and the box's going shows the page again without asking
    // anew, so a box that a failed condition check opens can be left.
    TEST_F(UIMRXSetupService, TheCalibrationPageAsksForItsModeWhenShownButNotWhenABoxOverItGoes)
    {
        registered({ "SWC", "LMS" });
        open();
        onUi([this] { click("serviceSixButtonhole"); });
        EXPECT_EQ(requests(), Texts { "mode 3,110" });
        UIF::CUIFPanel* content = nullptr;
        onUi([&] {
            // The pointer outlives this step because the box is closed in a later one by
            // destroying its content.
            content = new UIF::CUIFPanel(0, 0, 400, 200);
            (new UIF::CUIFDialog(content))->show(root);
            drain();
        });
        EXPECT_EQ(requests(), (Texts { "mode 3,1", "save" })) << "the box hides the page and the setup";
        // A modeless box closes as its content goes.
        onUi([&] {
            root->destroy(content);
            drain();
            ticks(2); // the start-up hourglass, then the content
            EXPECT_TRUE(built("bhPage")->isShown());
        });
        EXPECT_EQ(requests(), Texts {}) << "the box went: nothing asked anew";
        onUi([this] {
            click("bhMachine");
            ticks(11);
        });
        EXPECT_EQ(requests(), (Texts { "mode 3,1", "mode 3,1" })) << "the page's hide and the menu's show";
        onUi([this] {
            select("machineDeck", kServicePages);
            ticks(11);
            EXPECT_EQ(shown("serviceDeck"), 2);
        });
        EXPECT_EQ(requests(), Texts { "mode 3,110" }) << "back through the machine settings";
        // Back to the service menu there is one request, from the page's hide. The way through the
        // machine settings above gave two, because the menu shown there makes its own.
        onUi([this] { page(0); });
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
        onUi([this] { page(2); });
        EXPECT_EQ(requests(), Texts { "mode 3,110" });
    }

    // The crumbs work on different decks. "updateMachine" moves machineDeck alone, so serviceDeck
    // keeps card 1 and shows it again on return; "updateService" sets serviceDeck itself back to
    // 0; "updateCrumb" goes up to card 0 of setupDeck.
    TEST_F(UIMRXSetupService, TheServicePagesKeepTheirLastCardAcrossTheMachineSettingsCrumb)
    {
        open();
        onUi([this] {
            page(1);
            click("updateMachine");
            EXPECT_EQ(selected("machineDeck"), 0);
            select("machineDeck", kServicePages);
            EXPECT_EQ(shown("serviceDeck"), 1);
            click("updateService");
            EXPECT_EQ(shown("serviceDeck"), 0);
            page(1);
            click("updateCrumb");
            EXPECT_EQ(shown("setupDeck"), 0);
        });
    }

    // The idle request, mode 3,1, belongs to the showing of the page and not to the first entry:
    // each return from a sub-page has to make it again, exactly once.
    TEST_F(UIMRXSetupService, TheUpdatePageRequestsIdleOnEveryShowAndLeadsToTheOperations)
    {
        open();
        onUi([this] { page(1); });
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
        // Software, data, bootloader from the top.
        onUi([this] {
            EXPECT_EQ(place("updateSoftware").top, 96);
            EXPECT_EQ(place("updateData").top, 125);
            EXPECT_EQ(place("updateBootloader").top, 155);
        });
        // "updateRestore" leads to card 9, the confirmation, and not to card 8, where the restore
        // runs. Each round has to end on the update page, as the next button stands there.
        for (const SCell c : { SCell { "updateSave", 495, 240, "w5069", 7 }, SCell { "updateRestore", 495, 325, "w5070", 9 },
                 SCell { "updateUpload", 135, 285, "w4709", 6 } }) {
            onUi([&] {
                EXPECT_EQ(place(c.name), rect(c.x, c.y, 165, 70)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                EXPECT_EQ(shown("serviceDeck"), c.card) << c.name;
            });
            // The sub-pages request different modes of their own, which another test checks. They
            // are dropped here so that the return to the update page is judged alone.
            requests();
            // Back from the sub-page: the request again.
            onUi([this] { page(1); });
            EXPECT_EQ(requests(), Texts { "mode 3,1" }) << c.name;
        }
        onUi([this] {
            click("updateClose");
            EXPECT_EQ(shown("serviceDeck"), 1);
        });
        EXPECT_EQ(requests(), Texts { "previous run mode" });
    }

    // One page that runs an operation. The page text is the prefix of its widget names, so "save"
    // gives "saveProgress", "saveClose" and "saveDoneBack". The sub mode is the number requested
    // after "mode 3," and x and y are the corner of the progress deck.
    struct SOperation {
        int card;
        const char* page;
        int subMode;
        const char* button;
        int x, y;
    };
    const SOperation kOperations[] = {
        { 6, "upload", 165, "uploadOperation", 268, 286 },
        { 7, "save", 20, "saveOperation", 628, 241 },
        { 8, "settingsRestore", 21, "settingsRestoreOperation", 628, 326 },
    };

    // Ten ticks make the half second, so a tick is 50 ms. The mode request goes out as the page
    // shows, the start command not before the tenth tick.
    TEST_F(UIMRXSetupService, AnOperationPageStartsItsOperationHalfASecondAfterItShows)
    {
        open();
        for (const SOperation& o : kOperations) {
            const std::string progress = std::string(o.page) + "Progress";
            requests();
            onUi([&] {
                // Uses select() and not page(): the eleven ticks of page() would run past the
                // tenth, and the moment of the start could not be seen.
                select("serviceDeck", o.card);
                EXPECT_EQ(place(progress), rect(o.x, o.y, 130, 68)) << o.page;
                EXPECT_EQ(shown(progress), 0) << o.page;
                ticks(9);
            });
            EXPECT_EQ(requests(), Texts { "mode 3," + std::to_string(o.subMode) }) << o.page;
            EXPECT_EQ(commands(), Texts {}) << o.page;
            // The tenth tick. The start arrives at the peer as command 0, although the window's
            // start action sets its model to 1: the command's number is not the model's value.
            onUi([this] { ticks(1); });
            EXPECT_EQ(commands(), Texts { "command 0" }) << o.page;
            // Left within the half second: nothing.
            onUi([this] { page(1); });
            // Leaves after five of the ten ticks. The 21 ticks that follow, 11 in page(1) and 10
            // more, would run a start that was still pending, so an empty list shows that leaving
            // cancels it.
            onUi([&] {
                select("serviceDeck", o.card);
                ticks(5);
                page(1);
                ticks(10);
            });
            EXPECT_EQ(commands(), Texts {}) << o.page;
        }
    }

    TEST_F(UIMRXSetupService, TheProgressDeckFollowsTheResponsesAndReturnsToTheUpdatePage)
    {
        // A response, the progress card it must show, and the ticks until the page goes back to
        // the update page; 0 means that it stays. Response 7 lies outside the known states and
        // must look like a failure, card 4.
        struct SCase {
            std::int32_t response;
            int card;
            int ticksBack;
        };
        open();
        for (const SOperation& o : kOperations) {
            const std::string progress = std::string(o.page) + "Progress";
            for (const SCase c : { SCase { 1, 1, 0 }, SCase { 2, 2, 0 }, SCase { 3, 3, 24 }, SCase { 4, 4, 40 },
                     SCase { 7, 4, 40 } }) {
                // Clears the outcome of the case before. Otherwise the page would open on the old
                // banner, and its return could run into this case.
                respond(0);
                onUi([&] { page(o.card); });
                respond(c.response);
                onUi([&] {
                    EXPECT_EQ(shown(progress), c.card) << o.page << " " << c.response;
                    // Leaves the lambda only. Responses 1 and 2 have no timed return to check, and
                    // the loop goes on with the next case.
                    if (c.ticksBack == 0)
                        return;
                    // Checks both sides of the limit. For response 3 the page still stands after
                    // 23 ticks and is gone with the 24th, which is 1.2 s at 50 ms a tick; a
                    // failure stays for 40 ticks, or 2 s.
                    ticks(c.ticksBack - 1);
                    EXPECT_EQ(shown("serviceDeck"), o.card) << o.page << " " << c.response;
                    ticks(1);
                    EXPECT_EQ(shown("serviceDeck"), 1) << o.page << " " << c.response;
                });
            }
            // Still done or failed: the page shows the banner again and a
            // touch on it returns at once.
            for (const char* back : { "DoneBack", "FailedBack" }) {
                // The first letter tells the two buttons apart: "DoneBack" needs response 3 and
                // "FailedBack" response 4. The response comes while the update page shows, so the
                // operation page has to pick up the latest state when it opens.
                respond(back[0] == 'D' ? 3 : 4);
                onUi([&] {
                    // The slide takes 11 ticks, fewer than the 24 or 40 of the timed return, so
                    // the banner is still there to be clicked.
                    page(o.card);
                    EXPECT_EQ(shown(progress), back[0] == 'D' ? 3 : 4) << o.page << back;
                    click(std::string(o.page) + back);
                    EXPECT_EQ(shown("serviceDeck"), 1) << o.page << back;
                });
            }
            respond(0);
        }
    }

    TEST_F(UIMRXSetupService, EveryOperationPageShowsSoftwareDataAndBootloaderFromTheTop)
    {
        publish(text(454, "software 7"));
        publish(text(507, "data 8"));
        publish(text(455, "boot 9"));
        open();
        for (const SOperation& o : kOperations) {
            onUi([&] {
                page(o.card);
                // Pairs of top edge and text. Sorting them puts the rows in the order seen on the
                // screen, so the check does not depend on the order of the names listed below,
                // which differs from the expected one.
                std::vector<std::pair<int, std::string>> rows;
                for (const char* row : { "Software", "Bootloader", "Data" }) {
                    const std::string name = std::string(o.page) + row;
                    rows.emplace_back(place(name).top, textOf(name));
                }
                std::sort(rows.begin(), rows.end());
                EXPECT_EQ(rows[0].second, "software 7") << o.page;
                EXPECT_EQ(rows[1].second, "data 8") << o.page;
                EXPECT_EQ(rows[2].second, "boot 9") << o.page;
            });
        }
    }

    TEST_F(UIMRXSetupService, TheOperationButtonStartsWhileIdleAndStopsWhileRunning)
    {
        open();
        for (const SOperation& o : kOperations) {
            onUi([&] { page(o.card); });
            // Drops the start that the page sent by itself during its slide, which would look just
            // like the one from the button.
            commands();
            respond(0);
            onUi([&] { click(o.button); });
            EXPECT_EQ(commands(), Texts { "command 0" }) << o.page;
            // The same button now has to stop: what a click sends depends on the last response.
            // Idle, 0, gives command 0, and running, 1, gives command 2. The page stays open after
            // the stop.
            respond(1);
            onUi([&] {
                click(o.button);
                EXPECT_EQ(shown("serviceDeck"), o.card) << o.page;
            });
            EXPECT_EQ(commands(), Texts { "command 2" }) << o.page;
        }
    }

    // Card 6, the upload, closes without asking for the previous run mode; the save and restore
    // pages ask for it. On all three the close leaves the deck where it is.
    TEST_F(UIMRXSetupService, OnlyTheUploadPageClosesWithoutARequest)
    {
        open();
        for (const SOperation& o : kOperations) {
            onUi([&] { page(o.card); });
            requests();
            onUi([&] {
                click(std::string(o.page) + "Close");
                EXPECT_EQ(shown("serviceDeck"), o.card);
            });
            EXPECT_EQ(requests(), o.card == 6 ? Texts {} : Texts { "previous run mode" }) << o.page;
        }
    }

    TEST_F(UIMRXSetupService, TheRestoreWaitsBehindItsConfirmation)
    {
        open();
        onUi([this] {
            page(1);
            click("updateRestore");
            EXPECT_EQ(shown("serviceDeck"), 9);
            click("confirmNo");
            EXPECT_EQ(shown("serviceDeck"), 1);
            click("updateRestore");
            // On the confirmation, close means no: it goes back to the update page and asks for no
            // run mode, unlike the close button of the update page itself.
            click("confirmClose");
            EXPECT_EQ(shown("serviceDeck"), 1);
            click("updateRestore");
            EXPECT_EQ(place("confirmYes"), rect(565, 390, 130, 60));
            EXPECT_EQ(built("confirmYes")->getHelpId(), std::string("w0315"));
            // Twice the delay of an operation page. The restore must not start while its question
            // is still open.
            ticks(20);
        });
        EXPECT_EQ(commands(), Texts {});
        onUi([this] {
            click("confirmYes");
            EXPECT_EQ(shown("serviceDeck"), 8);
        });
        // The update page is shown three times, first by page(1) and then after "no" and after
        // close, and asks for idle each time. The fourth request is the restore page's own mode,
        // made after "yes".
        EXPECT_EQ(requests(), (Texts { "mode 3,1", "mode 3,1", "mode 3,1", "mode 3,21" }));
    }

    // The calibration starts as its mode is entered; the status deck follows
    // the responses, "ok" saves on each showing, a failure or a state from
    // outside the range shows "Failed!" and saves nothing.
    TEST_F(UIMRXSetupService, TheButtonholeCalibrationStartsWithItsModeAndSavesWhenPassed)
    {
        registered({ "SWC", "LMS" });
        open();
        onUi([this] { click("serviceSixButtonhole"); });
        EXPECT_EQ(requests(), Texts { "mode 3,110" });
        // The click merely asks for the mode. This plays the machine's answer, and the calibration
        // starts on that entry and not on the request.
        onUi([this] { enter(110); });
        EXPECT_EQ(commands(), Texts { "command 0" }) << "the start after the entry";
        // The entry shows the tree afresh: back to the page.
        onUi([this] {
            select("setupDeck", kMachineSettings);
            select("machineDeck", kServicePages);
            page(2);
        });
        requests();
        // The empty cards 0 and 2 leave the deck showing no card.
        onUi([this] { EXPECT_EQ(selected("bhStatus"), 0); });
        struct SCase {
            std::int32_t response;
            int card;
            bool saved;
        };
        // State 3 comes twice with 0 between, so the second showing of "ok" has to save again.
        // State 7 follows 4 and maps to the same card, with nothing saved.
        for (const SCase c : { SCase { 1, 1, false }, SCase { 2, 2, false }, SCase { 3, 3, true },
                 SCase { 0, 0, false }, SCase { 3, 3, true }, SCase { 4, 4, false }, SCase { 7, 4, false } }) {
            respond(c.response);
            onUi([&] {
                // Cards 0 and 2 are empty, so there is no shown card to ask for. The deck's model
                // is read for them; place and size are checked for the cards that can be seen.
                if (c.card == 0 || c.card == 2) {
                    EXPECT_EQ(selected("bhStatus"), c.card) << c.response;
                } else {
                    EXPECT_EQ(shown("bhStatus"), c.card) << c.response;
                    EXPECT_EQ(place("bhStatus"), rect(585, 132, 112, 60)) << c.response;
                }
            });
            EXPECT_EQ(requests(), c.saved ? Texts { "save" } : Texts {}) << c.response;
        }
        onUi([this] { click("bhService"); });
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
    }

    // The values beside "A = " and "B = " follow 268 and 269 while the
    // page shows.
    TEST_F(UIMRXSetupService, TheSensitivitiesFollowTheirParameters)
    {
        // The integer counterpart of text(): the labels have to turn the number into digits
        // themselves.
        const auto value = [](std::int32_t id, std::int32_t v) {
            return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(v)));
        };
        registered({ "SWC", "LMS" });
        publish(value(268, 12));
        publish(value(269, 15));
        open();
        onUi([&] {
            page(2);
            EXPECT_EQ(textOf("bhSensitivityA"), "12");
            EXPECT_EQ(textOf("bhSensitivityB"), "15");
        });
        publish(value(268, 7));
        publish(value(269, 31));
        onUi([&] {
            // The second pair of values arrives while the page already shows. The drain lets the
            // UI thread take them in before the texts are read.
            drain();
            EXPECT_EQ(textOf("bhSensitivityA"), "7");
            EXPECT_EQ(textOf("bhSensitivityB"), "31");
        });
    }

    // Each help page binds both knobs while it shows and gives them back;
    // the pages' mode requests as the menu, oiling, packing and the two
    // guides make them.
    TEST_F(UIMRXSetupService, TheCleaningPagesRequestTheirModesAndLendTheKnobsToTheirGuides)
    {
        registered({ "SWC" });
        open();
        std::vector<std::size_t> before;
        onUi([&] {
            // Counts per knob before a page takes them. The checks below compare against this
            // start instead of fixed numbers, because the window may hold bindings of its own.
            before = knobs.bindings();
            page(3);
            EXPECT_EQ(place("cleaningComputer"), rect(45, 85, 350, 350));
            EXPECT_EQ(place("cleaningFeedDog"), rect(405, 85, 350, 350));
        });
        EXPECT_EQ(requests(), (Texts { "mode 3,1", "mode 3,1" }));
        // One visit to a guide: the cell that opens it, the crumb that leaves it and the card
        // reached then. The two lists hold the requests the guide itself makes when shown and when
        // left; those of the cleaning menu are added in the loop.
        struct SPage {
            const char* cell;
            int card;
            const char* leave;
            int back;
            Texts shownRequests;
            Texts leftRequests;
        };
        // The computer guide holds mode 3,188 and goes back to idle when left, whereas the feed
        // dog guide requests nothing. The first is visited twice to leave it by both of its
        // crumbs.
        for (const SPage& p : { SPage { "cleaningComputer", 12, "computerCleaning", 3, { "mode 3,188" }, { "mode 3,1" } },
                 SPage { "cleaningFeedDog", 11, "feedDogService", 0, {}, {} },
                 SPage { "cleaningComputer", 12, "computerService", 0, { "mode 3,188" }, { "mode 3,1" } } }) {
            // The first round ends on the cleaning menu, the second on the service menu. The menu
            // is selected just where it is not already showing, and the requests of that move are
            // dropped below.
            onUi([&] {
                if (shown("serviceDeck") != 3)
                    page(3);
            });
            requests();
            onUi([&] {
                click(p.cell);
                ticks(11);
                EXPECT_EQ(shown("serviceDeck"), p.card) << p.cell;
                EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 })) << p.cell;
            });
            // The cleaning menu requests idle twice when left as well as when shown. Opening the
            // computer guide thus gives 3,1, 3,1 and then 3,188.
            Texts wanted { "mode 3,1", "mode 3,1" };
            wanted.insert(wanted.end(), p.shownRequests.begin(), p.shownRequests.end());
            EXPECT_EQ(requests(), wanted) << p.cell;
            onUi([&] {
                click(p.leave);
                ticks(11);
                EXPECT_EQ(shown("serviceDeck"), p.back) << p.leave;
                EXPECT_EQ(knobs.bindings(), before) << p.leave;
            });
            wanted = p.leftRequests;
            // Back on the cleaning menu its own two requests follow the guide's. With the service
            // menu behind it, card 0, nothing is added.
            if (p.back == 3)
                wanted.insert(wanted.end(), { "mode 3,1", "mode 3,1" });
            EXPECT_EQ(requests(), wanted) << p.leave;
        }
        // Oiling holds its mode; the service menu behind it requests none.
        onUi([&] {
            page(4);
            EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 }));
        });
        EXPECT_EQ(requests(), Texts { "mode 3,189" });
        onUi([&] {
            click("oilingService");
            ticks(11);
            EXPECT_EQ(knobs.bindings(), before);
        });
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
        // Packing asks for Idle when shown and nothing when left.
        onUi([&] { page(5); });
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
        onUi([&] {
            click("packingService");
            ticks(11);
            EXPECT_EQ(knobs.bindings(), before);
        });
        EXPECT_EQ(requests(), Texts {});
        // The computer guide left by its close asks for the previous run
        // mode; its Idle follows as the tree closes with that mode.
        onUi([&] { page(12); });
        requests();
        onUi([&] { click("computerClose"); });
        EXPECT_EQ(requests(), Texts { "previous run mode" });
    }

    // Both guides' crumbs: service, cleaning, then the guide's own tail.
    TEST_F(UIMRXSetupService, TheGuidesCrumbsLeadToTheServiceMenuAndTheCleaningMenu)
    {
        registered({ "SWC" });
        open();
        for (const auto& [guide, card] :
            { std::pair { std::string("feedDog"), 11 }, std::pair { std::string("computer"), 12 } }) {
            onUi([&] {
                page(card);
                // The crumbs are 60 wide but stand 55 apart, at 131, 186 and 241, so that each
                // overlaps the next by 5.
                EXPECT_EQ(place(guide + "Service"), rect(131, 10, 60, 51)) << guide;
                EXPECT_EQ(place(guide + "Cleaning"), rect(186, 10, 60, 51)) << guide;
                EXPECT_EQ(place(guide + "TailHolder"), rect(241, 10, 60, 51)) << guide;
                click(guide + "Cleaning");
                ticks(11);
                EXPECT_EQ(shown("serviceDeck"), 3) << guide;
                page(card);
                click(guide + "Service");
                ticks(11);
                EXPECT_EQ(shown("serviceDeck"), 0) << guide;
            });
        }
    }

    // A command on the bus is meant for the machine. The pages follow responses alone, so another
    // sender's start or stop must not move a progress deck.
    TEST_F(UIMRXSetupService, TestCommandsFromAPcChangeNothingOnThePages)
    {
        open();
        onUi([this] {
            page(7);
            ticks(10);
        });
        commands();
        requests();
        for (const std::int32_t command : { 0, 1, 2 }) {
            runOn(peer, [command] { SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender().send(command); });
            onUi([&] {
                drain();
                // Forty ticks are the longest timed return of a progress deck. Had a command been
                // taken for an outcome, the page would have gone by now.
                ticks(40);
                EXPECT_EQ(shown("serviceDeck"), 7) << command;
                EXPECT_EQ(selected("saveProgress"), 0) << command;
            });
        }
        EXPECT_EQ(commands(), (Texts { "command 0", "command 1", "command 2" })) << "only the PC's own";
        EXPECT_EQ(requests(), Texts {});
    }

    // The service clock over the clock service's set-time models.
    class UIMRXSetupClock : public UIMRXSetupService {
    protected:
        void SetUp() override
        {
            UIMRXSetupService::SetUp();
            // The window's clock bindings take their models and actions from
            // CUIClock::getInstance() and give null when there is no clock. It therefore has to
            // exist before a test calls open().
            onUi([this] { clock = std::make_unique<UICUtil::CUIClock>(); });
        }
        void TearDown() override
        {
            // The page's hide sets the time on the clock: it goes first.
            onUi([this] {
                select("serviceDeck", 0);
                ticks(11);
                clock.reset();
            });
            UIMRXSetupService::TearDown();
            // A time set on the page moved this process's clock only.
            platform::os::resetLocalTimeOffset();
        }
        static PARI::CParameterPtr format(std::int32_t value)
        {
            // Parameter 343 is the display format, 0 for 24 h and 1 for AM/PM. The value under
            // test is put in through setTempValue().
            PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(343), new PARI::CVariant(0),
                new PARI::CVariant(0), new PARI::CVariant(1)));
            p->setTempValue(new PARI::CVariant(value));
            return p;
        }
        std::unique_ptr<UICUtil::CUIClock> clock;
    };

    // Each visit loads the time as value and default and binds the two
    // knobs once; leaving by any route pops them and takes a changed time
    // over, an unchanged one not.
    TEST_F(UIMRXSetupClock, ShowingLoadsTheTimeAndLeavingSetsItWhenChanged)
    {
        publish(format(0));
        open();
        onUi([this] {
            const std::vector<std::size_t> before = knobs.bindings();
            // The first three routes leave by different crumbs, up to the service menu, the
            // machine settings and the outermost deck. The repeated route shows that visits one
            // after the other do not pile up knob bindings.
            for (const char* leave : { "clockService", "clockMachine", "clockCrumb", "clockService", "clockService" }) {
                page(10);
                UIF::CUIFValueModel* hour = clock->getSetTimeHourModel();
                UIF::CUIFValueModel* minute = clock->getSetTimeMinuteModel();
                EXPECT_EQ(static_cast<int>(minute->getValue()), UICUtil::CUIClock::getMinute()) << leave;
                EXPECT_FLOAT_EQ(minute->getDefault(), minute->getValue()) << leave;
                EXPECT_FLOAT_EQ(hour->getDefault(), hour->getValue()) << leave;
                EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 })) << leave;
                click(leave);
                ticks(11);
                EXPECT_EQ(knobs.bindings(), before) << leave;
                // Each crumb may have left a different deck behind, so the outer decks are put
                // back from the outside in, as in open(). serviceDeck may still stand on the clock
                // card and show it again; page(10) in the next round must then not bind the knobs
                // a second time.
                if (shown("setupDeck") != kMachineSettings)
                    select("setupDeck", kMachineSettings);
                if (shown("machineDeck") != kServicePages)
                    select("machineDeck", kServicePages);
                ticks(11);
            }
        });
        onUi([this] {
            page(10);
            UIF::CUIFValueModel* minute = clock->getSetTimeMinuteModel();
            const int was = static_cast<int>(minute->getValue());
            // Wraps as the button does: from 59 the next minute is 0, with the hour left out of
            // the check.
            const int wanted = (was + 1) % 60;
            click("clockMinutePlus");
            EXPECT_EQ(static_cast<int>(minute->getValue()), wanted);
            click("clockService");
            // The edit reaches the clock as the page hides, not with the button press, so the
            // slide has to run before the time of day is read.
            ticks(11);
            EXPECT_EQ(UICUtil::CUIClock::getMinute(), wanted) << "the edited minute is the time of day";
            page(10);
            EXPECT_EQ(static_cast<int>(clock->getSetTimeMinuteModel()->getValue()), wanted);
        });
    }

    TEST_F(UIMRXSetupClock, TheMinuteWrapsAndRepeatsAndTheButtonsStandWhereTheyShould)
    {
        publish(format(0));
        open();
        onUi([this] {
            page(10);
            struct SPlace {
                const char* name;
                int x, y, w, h;
                const char* help;
            };
            for (const SPlace& c : { SPlace { "clockHourDial", 290, 190, 140, 70, "w5109" },
                     SPlace { "clockMinuteDial", 450, 190, 140, 70, "w5110" },
                     SPlace { "clockHourMinus", 290, 260, 70, 70, "w5115" },
                     SPlace { "clockHourPlus", 360, 260, 70, 70, "w5116" },
                     SPlace { "clockMinuteMinus", 450, 260, 70, 70, "w5117" },
                     SPlace { "clockMinutePlus", 520, 260, 70, 70, "w5118" },
                     SPlace { "clockFormat24", 610, 195, 65, 61, "w5111" },
                     SPlace { "clockFormatAmPm", 675, 195, 65, 61, "w5112" } }) {
                EXPECT_EQ(place(c.name), rect(c.x, c.y, c.w, c.h)) << c.name;
                // The help id may be null. An empty text takes its place, so that a missing id is
                // reported as a difference from the wanted one.
                const char* help = built(c.name)->getHelpId();
                EXPECT_STREQ(help != nullptr ? help : "", c.help) << c.name;
            }
            UIF::CUIFValueModel* minute = clock->getSetTimeMinuteModel();
            minute->setValue(0.0F);
            click("clockMinuteMinus");
            EXPECT_FLOAT_EQ(minute->getValue(), 59.0F);
            click("clockMinutePlus");
            EXPECT_FLOAT_EQ(minute->getValue(), 0.0F);
            // Held: the first repeat after 9 ticks, the next 7 later, past
            // the end round to 0.
            minute->setValue(57.0F);
            // Press and release are sent apart, since click() would not hold the button. The press
            // itself counts, 57 to 58, and the repeats then give 59 and 0.
            touch("clockMinutePlus", PegMessage::pointerDown);
            EXPECT_FLOAT_EQ(minute->getValue(), 58.0F) << "on the press";
            ticks(8);
            EXPECT_FLOAT_EQ(minute->getValue(), 58.0F) << "no repeat before 9 ticks";
            ticks(1);
            EXPECT_FLOAT_EQ(minute->getValue(), 59.0F);
            ticks(6);
            EXPECT_FLOAT_EQ(minute->getValue(), 59.0F);
            ticks(1);
            EXPECT_FLOAT_EQ(minute->getValue(), 0.0F);
            touch("clockMinutePlus", PegMessage::pointerUp);
            ticks(20);
            EXPECT_FLOAT_EQ(minute->getValue(), 0.0F) << "released";
        });
    }

    // Both halves of the format bar toggle 343; the half of the current
    // format looks pressed.
    TEST_F(UIMRXSetupClock, BothHalvesOfTheFormatBarToggleTheDisplayFormat)
    {
        // From here on, changes of 343 asked for by the window appear in requests() as "change
        // 343=" and the new value.
        listen({ 343 });
        for (std::int32_t value : { 0, 1 }) {
            publish(format(value));
            open();
            onUi([this, value] {
                page(10);
                // Both halves report the same state, taken from the format's value and not from
                // the half asked. Which half looks pressed is a matter of drawing.
                EXPECT_EQ(built("clockFormat24")->isSelected(), value == 1) << value;
                EXPECT_EQ(built("clockFormatAmPm")->isSelected(), value == 1) << value;
                click("clockFormat24");
                click("clockFormatAmPm");
            });
            // Nothing answers the change, so the format stays as published and the second click
            // asks for the same value again. With format 0 both halves give "change 343=1".
            const std::string next = "change 343=" + std::to_string(1 - value);
            EXPECT_EQ(requests(), (Texts { next, next })) << value;
            // Leaves the clock page before the next round publishes the other format and enters
            // the setup anew.
            onUi([this] { select("serviceDeck", 0); });
            requests();
        }
    }

    // In AM/PM format the half-day buttons stand under the format bar; each
    // is pressed at its half and moves the hour by twelve. In 24 h both are
    // off.
    TEST_F(UIMRXSetupClock, TheHalfDayButtonsChooseAmOrPmInTwelveHourFormatOnly)
    {
        publish(format(1));
        open();
        onUi([this] {
            page(10);
            UIF::CUIFValueModel* hour = clock->getSetTimeHourModel();
            hour->setValue(9.0F);
            struct SPlace {
                const char* name;
                int x;
                const char* help;
            };
            for (const SPlace& c : { SPlace { "clockAm", 610, "w5113" }, SPlace { "clockPm", 675, "w5114" } }) {
                EXPECT_EQ(place(c.name), rect(c.x, 265, 65, 61)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                EXPECT_TRUE(built(c.name)->isEnabled()) << c.name;
            }
            struct SStep {
                const char* click;
                float ampm;
                float hour;
            };
            // The buttons choose a half and do not toggle. From 9, AM keeps 9 and PM gives 21; a
            // second PM stays at 21 instead of adding twelve again, and AM leads back to 9. The
            // model holds 1 for AM and 2 for PM.
            for (const SStep& c : { SStep { "clockAm", 1.0F, 9.0F }, SStep { "clockPm", 2.0F, 21.0F },
                     SStep { "clockPm", 2.0F, 21.0F }, SStep { "clockAm", 1.0F, 9.0F } }) {
                click(c.click);
                EXPECT_FLOAT_EQ(clock->getSetTimeAMPMModel()->getValue(), c.ampm) << c.click;
                EXPECT_FLOAT_EQ(hour->getValue(), c.hour) << c.click;
                EXPECT_EQ(built("clockAm")->isSelected(), c.ampm == 1.0F) << c.click;
                EXPECT_EQ(built("clockPm")->isSelected(), c.ampm == 2.0F) << c.click;
            }
        });
        publish(format(0));
        onUi([this] {
            // The format changes while the page shows, so the buttons have to go off without the
            // page being opened again.
            drain();
            for (const char* name : { "clockAm", "clockPm" }) {
                EXPECT_FALSE(built(name)->isEnabled()) << name;
                EXPECT_FALSE(built(name)->isSelected()) << name;
            }
            const float hour = clock->getSetTimeHourModel()->getValue();
            // Off the screen in 24 h: a press sent to it changes nothing.
            clickDirect("clockPm");
            EXPECT_FLOAT_EQ(clock->getSetTimeHourModel()->getValue(), hour) << "no half day in 24 h";
        });
    }

    // A full turn is 32 steps; a knob stops at its field's ends and lets go
    // of the field when the page goes.
    TEST_F(UIMRXSetupClock, TheKnobsTurnTheHourAndTheMinuteWhileThePageShows)
    {
        publish(format(0));
        open();
        onUi([this] {
            knobs.start(worker.thread.get());
            page(10);
            clock->getSetTimeHourModel()->setValue(10.0F);
            clock->getSetTimeMinuteModel()->setValue(30.0F);
        });
        struct STurn {
            std::int32_t knob;
            std::int32_t ticks;
            float hour;
            float minute;
        };
        // Three ticks make a step, so 96 are the full turn of 32. Knob 1 moves the hour: 10 + 8 =
        // 18, then 18 + 32 stops at 23, and 16 back gives 7. Knob 2 moves the minute: 30 + 8 = 38,
        // then 38 + 32 stops at 59, and 64 back stops at 0. The plus and minus buttons wrap at
        // these ends instead.
        for (const STurn& t :
            { STurn { 1, 24, 18.0F, 30.0F }, STurn { 2, 24, 18.0F, 38.0F }, STurn { 2, 96, 18.0F, 59.0F },
                STurn { 1, 96, 23.0F, 59.0F }, STurn { 1, -48, 7.0F, 59.0F }, STurn { 2, -192, 7.0F, 0.0F } }) {
            knobs.turn(t.knob, t.ticks);
            onUi([&] {
                EXPECT_FLOAT_EQ(clock->getSetTimeHourModel()->getValue(), t.hour) << t.knob << " " << t.ticks;
                EXPECT_FLOAT_EQ(clock->getSetTimeMinuteModel()->getValue(), t.minute) << t.knob << " " << t.ticks;
            });
        }
        onUi([this] {
            // The fields show two digits, with a leading zero.
            EXPECT_EQ(textOf("clockHourValue"), "07");
            EXPECT_EQ(textOf("clockMinuteValue"), "00");
            click("clockService");
            ticks(11);
        });
        // The same turn moved each field by eight while the page showed. Now that its bindings are
        // gone, the models have to keep the 7 and 0 that were set on the clock as the page went.
        knobs.turn(1, 24);
        knobs.turn(2, 24);
        onUi([this] {
            EXPECT_FLOAT_EQ(clock->getSetTimeHourModel()->getValue(), 7.0F) << "the knobs let go";
            EXPECT_FLOAT_EQ(clock->getSetTimeMinuteModel()->getValue(), 0.0F) << "the knobs let go";
            EXPECT_EQ(UICUtil::CUIClock::getHour(), 7);
            EXPECT_EQ(UICUtil::CUIClock::getMinute(), 0);
        });
    }

} // namespace
} // namespace UIMRX
