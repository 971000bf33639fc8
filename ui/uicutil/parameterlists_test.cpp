/*
 * Tests two parameter tools of the user interface: actions that save parameter values and send
 * them back, and a list whose rows show and edit parameters. The fixture splits the work over two
 * threads. Models and actions run on the worker through onUi, while the peer holds the receivers
 * that record change requests and save messages. A test publishes a value, runs an action or a row
 * on the worker and then takes what the peer has seen.
 */
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelparams.h"

#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using Seen = std::vector<PARI::test::CSeen>;

    // Built and destroyed on the peer but read straight from the test body, so the count is
    // atomic.
    class CSaveLog : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
    public:
        void onMessage(const PARI::CMsgPARSaveParameterSettings&) override { ++seen; }
        std::atomic<int> seen { 0 };
    };

    // The parameter-edit box: records what it shows, writes a new value
    // into the parameter and answers as told.
    class CEditBox : public IUIWinMsgBox::IFactory {
    public:
        // Answers at once with result and leaves the box pointer it is given untouched. The edited
        // value goes into the parameter before the answer, so a cancelled edit has changed that
        // object as well.
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            IUIWinMsgBox**, const std::string&) override
        {
            shown.push_back(std::to_string(type) + " '" + text + "' " + std::to_string(value->getId()));
            value->setTempInt(edited);
            return result;
        }
        std::vector<std::string> shown;
        std::int32_t edited = 0;
        std::int32_t result = IUIWinMsgBox::kResultConfirmed;
    };

    class UICUtilParameterLists : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            runOn(peer, [this] {
                owner = std::make_unique<PARI::test::COwner>();
                // 74 is the display contrast and 133 the X correction offset. Change requests
                // reach take() through these registrations, so a test that edits another parameter
                // has to add its id here.
                for (const std::int32_t id : { 74, 133, 134 })
                    owner->listenToParameter(id, true);
                saves = std::make_unique<CSaveLog>();
            });
            onUi([this] { parameters = std::make_unique<UICI::CUIParameters>(); });
            // The parameter map goes on the worker and the receivers on the peer, the threads they
            // were made on.
            atEnd([this] {
                onUi([this] { parameters.reset(); });
                runOn(peer, [this] {
                    owner.reset();
                    saves.reset();
                });
            });
        }
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Passes the raw pointer to the worker without taking a reference, so the caller must make
        // sure that the action is still alive.
        void run(UICI::IUIAction* action)
        {
            onUi([action] { action->execute(nullptr); });
        }

        std::unique_ptr<UICI::CUIParameters> parameters;
        std::unique_ptr<PARI::test::COwner> owner;
        std::unique_ptr<CSaveLog> saves;
    };

    TEST_F(UICUtilParameterLists, RestoreSendsBackWhatTheLastSaveFound)
    {
        CUIActionSaveRestoreParams* params = nullptr;
        UICI::IUIAction* both = nullptr;
        UICI::IUIAction* first = nullptr;
        UICI::IUIAction* restore = nullptr;
        onUi([&] {
            params = new CUIActionSaveRestoreParams(parameters.get());
            EXPECT_TRUE(params->create());
            both = params->createSaveAction(133, 134);
            first = params->createSaveAction(133);
            restore = params->createRestoreAction();
            // Keeps the restore action valid after params->terminate() further down; the matching
            // release comes at the end of the test.
            restore->addRef();
        });
        run(restore);
        EXPECT_EQ(owner->take(), Seen {}) << "nothing saved yet";

        publish(intParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 5));
        run(both);
        // Both ids get an entry although 134 has no value yet. The restore below then sends 133
        // and passes over the entry without a value.
        onUi([&] { EXPECT_EQ(params->getSaved().size(), 2U); });
        run(restore);
        EXPECT_EQ(owner->take(), (Seen { { 133, "5 " } })) << "134 was never published";

        publish(intParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 9));
        publish(intParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, -3));
        run(both);
        // Saves 133 alone and so replaces the list of two made just before. The restore must send
        // 9, the value at the time of the save: neither the 11 published later nor the -3 of the
        // other offset may appear.
        run(first);
        publish(intParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 11));
        run(restore);
        run(restore);
        EXPECT_EQ(owner->take(), (Seen { { 133, "9 " }, { 133, "9 " } })) << "the last save wins; the list stays";

        // params is not used after this point. The restore action lives on through its own
        // reference and has to cope with its owner being gone.
        onUi([&] { params->terminate(); });
        run(restore);
        EXPECT_EQ(owner->take(), Seen {}) << "an action outliving its owner does nothing";
        onUi([&] {
            restore->release();
            // Constructing with a null map raises an assertion, which the base fixture collects
            // for takeAssertions instead of ending the test.
            delete new CUIActionSaveRestoreParams(nullptr);
        });
        EXPECT_EQ(takeAssertions().size(), 1U) << "a missing parameter map is fatal";
    }

    TEST_F(UICUtilParameterLists, RowsShowNameCountsAndValue)
    {
        CUIModelParams list;
        EXPECT_EQ(list.getMax(), 1091.0F);
        EXPECT_EQ(list.getItemModel(static_cast<float>(PARI::kParameterCount)), nullptr) << "past the names";
        EXPECT_EQ(list.getItemModel(-1.0F), nullptr);
        EXPECT_EQ(list.getItemModel(1092.0F), nullptr);

        // Turns the parameter id into its row by going through the names. -1 means that no name
        // leads to the id, and the check below stops the test before -1 is used as a position.
        const std::int32_t row = [] {
            for (std::int32_t i = 0; i < PARI::kParameterCount; ++i)
                if (PARI::getParameterId(PARI::getParameterNameAt(i)) == PARI::ZEL_DISPLAY_CONTRAST)
                    return i;
            return -1;
        }();
        ASSERT_GE(row, 0);
        CUIModelParams::CParamItemModel* item = nullptr;
        onUi([&] {
            item = dynamic_cast<CUIModelParams::CParamItemModel*>(list.getItemModel(static_cast<float>(row)));
            ASSERT_NE(item, nullptr);
            // The item is used in several worker steps, so the test holds a reference until the
            // last of them.
            item->addRef();
        });
        // Lets the row prepare the panel as for drawing and reads back the text colour. The three
        // greys tell the states apart: 180 without value objects, 70 with objects but no published
        // value, 0 with a published one.
        auto colourOf = [&](UIF::CUIFPanel& panel) {
            panel.getVisualAspect(0);
            item->beforeDraw(&panel);
            std::uint8_t r = 0, g = 0, b = 0;
            panel.getCurrentVisualAspect()->getTextDescriptor()->getColor().getRGB(r, g, b);
            return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
        };
        onUi([&] {
            UIF::CUIFPanel panel(0, 0, 100, 30);
            EXPECT_EQ(colourOf(panel), "180,180,180") << "no value objects";
            EXPECT_FALSE(item->isEnabled());
            EXPECT_STREQ(item->getTextProvider()->getText(), "");
            {
                // The label counts parameter objects that exist at the same time; these three go
                // at the end of the block.
                const PARI::CParameterPtr held[3] = { intParameter(74, 1), intParameter(74, 2), intParameter(74, 3) };
                EXPECT_EQ(colourOf(panel), "70,70,70") << "objects, none published";
                EXPECT_STREQ(item->getLabel(), "ZEL_DISPLAY_CONTRAST(3)");
            }
            std::vector<PARI::CParameterPtr> many;
            for (int i = 0; i < 150; ++i)
                many.push_back(intParameter(74, i));
            // Leaves 3 of 150 objects alive. The label shows live objects over the highest number
            // alive at once: a count of all objects made would give 153, as the three from the
            // block above came first.
            many.resize(3);
            // No draw happens between the resize and the check, so the label is refreshed by hand.
            item->updateLabel();
            EXPECT_STREQ(item->getLabel(), "ZEL_DISPLAY_CONTRAST(3/150)");
        });
        publish(intParameter(PARI::ZEL_DISPLAY_CONTRAST, -7));
        onUi([&] {
            UIF::CUIFPanel panel(0, 0, 100, 30);
            EXPECT_EQ(colourOf(panel), "0,0,0");
            EXPECT_TRUE(item->isEnabled());
            EXPECT_STREQ(item->getValueText(), "-7");
            item->release();
        });
    }

    TEST_F(UICUtilParameterLists, ValueTextsOfEveryKindFitTheirRow)
    {
        // A null text means that the exact wording is left open and just the length limit is
        // checked, as for the list of 40 integers.
        const struct {
            PARI::CVariant* value;
            const char* text;
        } cases[] = {
            { new PARI::CVariant(std::string(40, 'w').c_str()), "wwwwwwwwwwwwwwwwwwwwwwwwwwwwww" },
            { new PARI::CVariant(true), "true" },
            { new PARI::CVariant(2.5F), "2.50" },
            { new PARI::CVariant(std::vector<std::int32_t>(40, 1)), nullptr },
        };
        CUIModelParams list;
        for (const auto& c : cases) {
            // The cases share one parameter id, so each publication replaces the previous value
            // before a fresh row reads it.
            publish(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_WELCOME_TEXT, c.value)));
            onUi([&] {
                CUIModelParams::CParamItemModel row(PARI::ZEL_WELCOME_TEXT);
                if (c.text != nullptr) {
                    EXPECT_STREQ(row.getValueText(), c.text);
                }
                EXPECT_LE(std::string(row.getValueText()).size(), 30U);
            });
        }
    }

    TEST_F(UICUtilParameterLists, ConfirmingTheEditBoxSendsTheChangeThenTheSave)
    {
        const std::int32_t row = [] {
            for (std::int32_t i = 0; i < PARI::kParameterCount; ++i)
                if (PARI::getParameterId(PARI::getParameterNameAt(i)) == PARI::ZEL_DISPLAY_CONTRAST)
                    return i;
            return -1;
        }();
        auto* box = new CEditBox();
        // The box writes 12 into the parameter and confirms, so the owner must see 12 for
        // parameter 74 and one save message must follow.
        box->edited = 12;
        IUIWinMsgBox::installFactory(box);
        CUIModelParams list;
        onUi([&] { list.setValue(static_cast<float>(row)); });
        EXPECT_EQ(owner->take(), (Seen { { 74, "12 " } }));
        EXPECT_EQ(saves->seen.load(), 1);

        // The box still writes 12 into the value it is given, but the answer decides: no change
        // request goes out and the save count stays at 1.
        box->result = IUIWinMsgBox::kResultCancelled;
        publish(intParameter(PARI::ZEL_DISPLAY_CONTRAST, 3));
        onUi([&] { list.setValue(static_cast<float>(row)); });
        EXPECT_EQ(owner->take(), Seen {});
        EXPECT_EQ(saves->seen.load(), 1) << "cancelled: neither";
        EXPECT_EQ(box->shown, (std::vector<std::string> { "5 '' 74", "5 '' 74" }));
        // A position past the names has no row to edit, so the factory must not be called a third
        // time.
        onUi([&] { list.setValue(static_cast<float>(PARI::kParameterCount) + 1.0F); });
        EXPECT_EQ(box->shown.size(), 2U) << "no row: no box";
        // Comes last because the checks above still read the box through its raw pointer.
        IUIWinMsgBox::uninstallFactory();
    }

} // namespace
} // namespace UICUtil
