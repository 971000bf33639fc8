/*
 * Scripts message boxes so that they run with nobody at the screen: a test queues closures, opens
 * a box, and the blocking wait hands the closures one by one to the innermost open box until it is
 * confirmed. Steps therefore have to be queued before the call that shows the box. Tests that only
 * look at models or commits build a box on the stack and confirm it without showing it. Results
 * are read back from the parameter that was passed in, or from the messages a parameter owner
 * collected.
 */
#include "ui/uicutil/iuiwinmsgbox.h"

#include "embroidery/ebyi/cmsgebyselectedvirtualhoop.h"
#include "messaging/msgi/imsgchannel.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "peg/L32Screen.h"
#include "peg/PegMessageQueue.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using UICUtil::IUIWinMsgBox;
using UICUtil::CUIModelText;

// A box whose layout is one widget.
class CTestBox : public IUIWinMsgBox {
public:
    using IUIWinMsgBox::IUIWinMsgBox;
    // Makes a new widget on each call, so a rebuild is a second widget and not a reuse. The red
    // fill differs from the blue panel that the cover test compares pixels with.
    UIF::CUIFWidget* buildLayout() override
    {
        auto* layout = new UIF::test::CTestWidget(0, 0, 200, 100, new UIF::CUIFDefaultPresentationModel());
        layout->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(0xFF0000U);
        return layout;
    }
};

// One createAndShow call as the factory received it, kept after the box itself is gone.
struct CShown {
    std::int32_t type;
    std::string text;
    PARI::CParameterPtr value;
};

// Shows real boxes; while one is open the kit's wait runs the next step of
// the script on the newest box, and with no step left it cancels the box.
class CTestFactory : public IUIWinMsgBox::IFactory {
public:
    using TStep = std::function<void(IUIWinMsgBox&)>;

    // The wait function captures this factory, so the factory must live as long as the queue can
    // still wait.
    explicit CTestFactory(PegMessageQueue* queue)
    {
        queue->setWaitFunction([this] {
            // Needs at least one entry in open. A test that shows a box without createAndShow has
            // to push it there itself.
            IUIWinMsgBox* box = open.back();
            // An unscripted box ends here with a cancelled result instead of waiting forever.
            if (steps.empty()) {
                box->confirm(IUIWinMsgBox::kResultCancelled);
                return;
            }
            // The step leaves the queue before it runs, because it may open a nested box whose
            // wait takes the next step from the same queue. Left at the front, the outer step
            // would be run again by the nested box.
            TStep step = std::move(steps.front());
            steps.pop_front();
            step(*box);
        });
    }

    // Blocks until the box is confirmed. The box lives on this stack frame, so pointers to it in
    // open and in the slot hold only while show runs.
    std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
        IUIWinMsgBox** slot, const std::string& allowedButtons) override
    {
        shown.push_back({ type, text, value });
        CTestBox box(type, text, value, allowedButtons);
        // Filled before show, since everything that could use the slot happens inside that call,
        // and cleared afterwards because the box dies on return.
        if (slot != nullptr)
            *slot = &box;
        open.push_back(&box);
        const std::int32_t result = box.show();
        // Nested boxes end before the outer one, so the last entry is this box again.
        open.pop_back();
        if (slot != nullptr)
            *slot = nullptr;
        return result;
    }

    std::deque<TStep> steps;
    std::vector<IUIWinMsgBox*> open;
    std::vector<CShown> shown;
};

// A parameter of an id that holds a value of its own.
PARI::CParameterPtr parameterOf(PARI::PARAM_ID id, PARI::CVariant* value)
{
    // The value may be null, as in the thumbnail case, where the id alone matters.
    return PARI::CParameterPtr(new PARI::CParameter(id, value));
}

// Reads the temp layer, which is where the tests find what a confirmation wrote.
const PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter) { return parameter->getValue(PARI::LAYER_TEMP); }

// The kit, the boxes and their receivers live on the worker, the UI
// thread of these tests; each step runs there and the messages it sent are
// delivered before the next.
class UICUtilMsgBox : public UICI::test::CUIKitWorkerFixture {
protected:
    void SetUp() override
    {
        // The base goes first: the queue handed to the factory below comes from it.
        CUIKitWorkerFixture::SetUp();
        // The channel keeps its last message, so a hoop selected by an earlier test would
        // otherwise preselect an item in this one.
        EBYI::CMsgEBYSelectedVirtualHoop::channel().clearKeptMessage();
        onUi([this] {
            // The fixture keeps a plain pointer for scripting and does not delete the factory
            // itself.
            factory = new CTestFactory(queue.get());
            IUIWinMsgBox::installFactory(factory);
        });
        // Registered for the end of the kit, because uninstalling has to run on the worker while
        // that still exists.
        atKitEnd([this] { onUi([] { IUIWinMsgBox::uninstallFactory(); }); });
    }
    void TearDown() override
    {
        CUIKitWorkerFixture::TearDown();
        // Cleared again after the base is torn down, so that no selection sent by this test is
        // left for the next fixture.
        EBYI::CMsgEBYSelectedVirtualHoop::channel().clearKeptMessage();
    }

    CTestFactory* factory = nullptr;
};

TEST_F(UICUtilMsgBox, WithoutAFactoryTheBoxIsReportedAndNotConfirmed)
{
    onUi([] {
        // The end-of-kit hook uninstalls once more, so uninstalling with no factory present has to
        // be harmless.
        IUIWinMsgBox::uninstallFactory();
        EXPECT_EQ(IUIWinMsgBox::showMsgBox(0, "text", {}, nullptr, ""), IUIWinMsgBox::kResultCancelled);
    });
    EXPECT_EQ(takeAssertions(), (std::vector<std::string> { "iuiwinmsgbox:40" }));
}

TEST_F(UICUtilMsgBox, ACloseMessageOfIdZeroClosesTheBoxAndAPositiveIdLeavesIt)
{
    onUi([this] {
        bool stillShown = false;
        factory->steps.push_back([&](IUIWinMsgBox& box) {
            UICI::CMsgUICMessageBoxClose other;
            // An id above zero does not close this box, which the step proves by asking isShown
            // before it sends the second message.
            other.mBoxId = 3;
            box.onMessage(other);
            stillShown = box.isShown();
            // Left as constructed, with the id at zero, which closes the box.
            UICI::CMsgUICMessageBoxClose all;
            box.onMessage(all);
        });
        EXPECT_EQ(IUIWinMsgBox::showMsgBox(0, "notice", {}, nullptr, ""), IUIWinMsgBox::kResultCancelled);
        EXPECT_TRUE(stillShown);

        factory->steps.push_back([](IUIWinMsgBox& box) { box.confirm(IUIWinMsgBox::kResultConfirmed); });
        EXPECT_EQ(IUIWinMsgBox::showMsgBox(0, "notice", {}, nullptr, ""), IUIWinMsgBox::kResultConfirmed);
        // Work queued by the confirmation has to run before the root can be expected to be empty.
        drain();
        EXPECT_EQ(root->first(), nullptr) << "the dialog went with its box";
    });
}

TEST_F(UICUtilMsgBox, ABoxShownAgainAnswersItsResultWithoutBuildingAgain)
{
    // Counts layouts, to show that a second or nested show does not build another one.
    struct CCountingBox : CTestBox {
        using CTestBox::CTestBox;
        UIF::CUIFWidget* buildLayout() override
        {
            ++builds;
            return CTestBox::buildLayout();
        }
        int builds = 0;
    };
    onUi([this] {
        CCountingBox box(0, "notice", {}, "");
        // This box is shown directly and not through the factory, so it is entered by hand for the
        // wait function to find it.
        factory->open.push_back(&box);
        factory->steps.push_back([](IUIWinMsgBox& shown) {
            // A show from inside the open box returns at once with the result so far, which is
            // cancelled until someone confirms, and starts no second wait.
            EXPECT_EQ(shown.show(), IUIWinMsgBox::kResultCancelled) << "while shown: the current result";
            shown.confirm(IUIWinMsgBox::kResultConfirmed);
        });
        EXPECT_EQ(box.show(), IUIWinMsgBox::kResultConfirmed);
        // Must stay unused: if the second show waited, this step would run and turn the expected
        // confirmed result into a cancelled one.
        factory->steps.push_back([](IUIWinMsgBox& shown) { shown.confirm(IUIWinMsgBox::kResultCancelled); });
        EXPECT_EQ(box.show(), IUIWinMsgBox::kResultConfirmed) << "after the dialog ended";
        EXPECT_EQ(box.builds, 1);
        EXPECT_FALSE(box.isShown());
        factory->open.pop_back();
        // The step above is still queued, since the second show never waited.
        factory->steps.clear();
        drain();
        EXPECT_EQ(root->first(), nullptr);
    });
}

TEST_F(UICUtilMsgBox, AnOpenBoxCoversTheScreenAndItsConfirmationUncoversIt)
{
    onUi([this] {
        auto* panel = new UIF::test::CTestWidget(0, 0, 800, 480, new UIF::CUIFDefaultPresentationModel());
        panel->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(0x0000FFU);
        root->addChild(panel, false);
        // Marks the whole root dirty and flushes at once, so that getPixel reads the present state
        // and not an earlier picture.
        const auto paint = [this] {
            UIF::CUIFWidget::addDirtyRect(root->clipRect());
            UIF::CUIFWidget::flushDirtyRect();
        };
        paint();
        const std::uint32_t blue = screen->getPixel(10, 10);
        // Starts as the panel's colour, so the inequality below also fails if the step never ran.
        std::uint32_t whileOpen = blue;
        factory->steps.push_back([&](IUIWinMsgBox& box) {
            paint();
            whileOpen = screen->getPixel(10, 10);
            box.confirm(IUIWinMsgBox::kResultConfirmed);
        });
        EXPECT_EQ(IUIWinMsgBox::showMsgBox(0, "notice", {}, nullptr, ""), IUIWinMsgBox::kResultConfirmed);
        // The dialog has to be gone from the root before repainting, or the pixel could still show
        // it.
        drain();
        paint();
        EXPECT_NE(whileOpen, blue);
        EXPECT_EQ(screen->getPixel(10, 10), blue);
        EXPECT_EQ(root->first(), panel);
    });
}

TEST_F(UICUtilMsgBox, TheHoopBoxListsItsHoopsAndCommitsTheSelectedId)
{
    EBYI::CMsgEBYSelectedVirtualHoop::CMsgEBYSelectedVirtualHoopSender sender;
    // Sent and settled before the box exists: the box learns of hoop 3 from the kept message when
    // it is constructed.
    sender.send(1U, std::uint16_t { 3 });
    oxf::test::settle();
    onUi([] {
        // Ids and names are matched by position: 3 goes with the first name, -2 with the second.
        // The parameter id is only a carrier here.
        const PARI::CParameterPtr ids
            = parameterOf(PARI::SEW_MAX_SPEED, new PARI::CVariant(std::vector<std::int32_t> { 3, -2 }));
        // Names are separated by a slash, and each is a picture name, a space and a second text.
        // "HoopSelectionA.png Big" loses its prefix and extension and gives "A" and "Big".
        CTestBox box(17, "HoopSelectionA.png Big/HoopSelectionB.png Small", ids, "");
        EXPECT_EQ(box.getText(), "") << "the names are the hoop list's";
        IUIWinMsgBox::CModelSelectableHoops* hoops = box.getHoopsModel();
        ASSERT_NE(hoops, nullptr);
        ASSERT_EQ(hoops->getCount(), 2U);
        // The model's value is an index, so two hoops give a maximum of 1.
        EXPECT_EQ(hoops->getMax(), 1.0F);
        using CItem = IUIWinMsgBox::CModelSelectableHoops::CModelHoopListItem;
        // An index below the range is clamped, so -4 answers the first item, while 2, above the
        // maximum, answers null further down.
        auto* a = static_cast<CItem*>(hoops->getItemModel(-4.0F));
        auto* b = static_cast<CItem*>(hoops->getItemModel(1.0F));
        EXPECT_EQ(hoops->getItemModel(2.0F), nullptr);
        EXPECT_EQ(a->getFirstText(), "A");
        EXPECT_EQ(a->getSecondText(), "Big");
        // The item's own provider joins both texts with a line break.
        EXPECT_EQ(std::string(b->getTextProvider()->getText()), "B\nSmall");
        EXPECT_EQ(a->getBitmapProvider(), nullptr) << "no container holds the picture";
        EXPECT_TRUE(a->isSelected()) << "the last selected virtual hoop";
        EXPECT_EQ(hoops->getValue(), 0.0F);

        // Takes an index, not a hoop id: 1 selects the item with id -2 and deselects the other.
        hoops->setValue(1.0F);
        EXPECT_FALSE(a->isSelected());
        EXPECT_TRUE(b->isSelected());
        box.confirm(IUIWinMsgBox::kResultConfirmed);
        EXPECT_EQ(std::string(box.getValueTextModel()->getText()), "-2");
        // The commit replaces the list of ids in the parameter with the single chosen id, so the
        // type changes from list to integer.
        ASSERT_TRUE(valueOf(ids)->isInt());
        EXPECT_EQ(valueOf(ids)->getInt(), -2);
    });
}

TEST_F(UICUtilMsgBox, HoopsWithoutANameHaveEmptyTextsAndExtraNamesAreIgnored)
{
    onUi([] {
        const PARI::CParameterPtr ids
            = parameterOf(PARI::SEW_MAX_SPEED, new PARI::CVariant(std::vector<std::int32_t> { 4, 5 }));
        using CItem = IUIWinMsgBox::CModelSelectableHoops::CModelHoopListItem;
        // The part up to the bar is dropped, "D.png" works without the prefix, and the third name
        // has no id to go with, so the count stays at 2.
        CTestBox box(17, "x|HoopSelectionC.png/D.png Two/E.png Three", ids, "");
        ASSERT_EQ(box.getHoopsModel()->getCount(), 2U);
        EXPECT_EQ(static_cast<CItem*>(box.getHoopsModel()->getItemModel(0.0F))->getFirstText(), "C");
        EXPECT_EQ(static_cast<CItem*>(box.getHoopsModel()->getItemModel(1.0F))->getFirstText(), "D");

        // The box above was not confirmed, so ids still holds both numbers; with one name for them
        // the second item stays blank.
        CTestBox few(17, "HoopSelectionC.png One", ids, "");
        auto* second = static_cast<CItem*>(few.getHoopsModel()->getItemModel(1.0F));
        EXPECT_EQ(second->getFirstText(), "");
        EXPECT_EQ(second->getSecondText(), "");
        EXPECT_EQ(second->getBitmapProvider(), nullptr);
        // Relies on SetUp having cleared the kept hoop message; otherwise an item could be
        // preselected.
        EXPECT_EQ(few.getHoopsModel()->getSelectedItem(), nullptr) << "nothing was selected on screen";
    });
}

TEST_F(UICUtilMsgBox, ButtonsAreEnabledByTheirCode)
{
    // The first code of the button's name is looked up among the codes of the allowed string.
    // "Cancel" is enabled by "AC" through its C, and an empty allowed string enables every button.
    struct Case {
        const char* allowed;
        const char* name;
        bool enabled;
    };
    onUi([] {
        for (const Case& c : { Case { "AC", "B", false }, Case { "AC", "C", true }, Case { "AC", "Cancel", true },
                 Case { "", "B", true }, Case { "&#1040;", "&#1040;", true }, Case { "&#1040;", "&", false },
                 Case { "x&#1040;", "x", true }, Case { "&#12;", "&#13;", false },
                 // Nine digits make one reference; ten are plain characters.
                 Case { "&#000001040;", "&#1040;", true }, Case { "&#0000001040;", "&#1040;", false },
                 Case { "&#0000001040;", "&", true }, Case { "&#999999999;", "&#999999999;", true },
                 // A plain byte above 127 is signed on both sides.
                 Case { "&#196;", "\xC4", false }, Case { "\xC4", "\xC4", true } }) {
            CTestBox box(0, "", {}, c.allowed);
            // The new model belongs to the caller, so each pass deletes its own.
            UIF::CUIFDefaultPresentationModel* model = box.createButtonModel(c.name);
            EXPECT_EQ(model->isEnabled(), c.enabled) << c.allowed << " " << c.name;
            delete model;
        }
    });
    EXPECT_EQ(IUIWinMsgBox::parseCodes("&#1040;"), (std::vector<std::int64_t> { 1040 }));
    // The raw byte 0xC4 becomes 196 - 256 = -60, while the reference &#196; stays 196, so the two
    // never match.
    EXPECT_EQ(IUIWinMsgBox::parseCodes("\xC4&#196;"), (std::vector<std::int64_t> { -60, 196 }));
    EXPECT_EQ(IUIWinMsgBox::parseCodes("&#123456789;").size(), 1U) << "nine digits are one code";
    // Two lead characters, ten digits and the semicolon make 13 separate codes.
    EXPECT_EQ(IUIWinMsgBox::parseCodes("&#9876543210;").size(), 13U) << "ten digits are characters";
    // Without digits there is no reference, so the three characters stand for themselves.
    EXPECT_EQ(IUIWinMsgBox::parseCodes("&#;").size(), 3U);
}

TEST_F(UICUtilMsgBox, OnlyTheValueTypesCommitAndOnlyOnConfirmation)
{
    onUi([] {
        for (std::int32_t type = 0; type < IUIWinMsgBox::kTypeCount - 1; ++type) {
            for (std::int32_t result : { 0, 1 }) {
                // New for each run, because a commit overwrites the 5 that the next run expects.
                const PARI::CParameterPtr value
                    = parameterOf(PARI::SEW_MAX_SPEED, new PARI::CVariant(std::int32_t { 5 }));
                CTestBox box(type, "", value, "");
                // addText appends, and a box may start with its value as text; without clearing, 5
                // could become 542.
                box.getValueTextModel()->clear();
                box.getValueTextModel()->addText("42");
                box.confirm(result);
                // Types 5, 6, 13 and 15 write the text back, and only with result 0. The others
                // leave the 5 alone, yet still report their result.
                const bool commits = result == 0 && (type == 5 || type == 6 || type == 13 || type == 15);
                EXPECT_EQ(valueOf(value)->getInt(), commits ? 42 : 5) << "type " << type << " result " << result;
                EXPECT_EQ(box.getResult(), result);
            }
        }
    });
}

TEST_F(UICUtilMsgBox, TheMessageAreaShowsPagesThroughTheValueTextModel)
{
    onUi([] {
        CTestBox page(2, "htm://m30.htm", {}, "");
        // Both getters answer the same object here, so the page address is found in the value text
        // itself.
        EXPECT_EQ(page.getMessageModel(), page.getValueTextModel());
        EXPECT_EQ(std::string(page.getValueTextModel()->getText()), "htm://m30.htm");

        CTestBox plain(0, "Cant Overwrite Combination - it is read only!", {}, "");
        UIF::CUIFPresentationModel* model = plain.getMessageModel();
        // Plain text gets a model of its own, apart from the value text.
        EXPECT_NE(model, plain.getValueTextModel());
        EXPECT_EQ(std::string(model->getTextProvider()->getText()), "Cant Overwrite Combination - it is read only!");

        // The thumbnail parameter carries no value: its id is enough to make the page text
        // disappear.
        CTestBox picture(0, "htm://m2.htm", parameterOf(PARI::ZEL_THUMBNAIL, nullptr), "");
        EXPECT_EQ(picture.getMessageModel(), picture.getValueTextModel());
        EXPECT_EQ(std::string(picture.getValueTextModel()->getText()), "") << "the picture is shown, not the page";
    });
}

TEST_F(UICUtilMsgBox, TheAccessCodeBoxShowsAMaskPerCharacterAndKeepsTheTypedText)
{
    onUi([] {
        // Reads the provider, which gives what is displayed, whereas getText on the model gives
        // what was typed.
        const auto shown = [](IUIWinMsgBox& box) {
            return std::string(box.getValueTextModel()->getTextProvider()->getText());
        };
        const PARI::CParameterPtr entry = parameterOf(PARI::ZEL_FEATURE_STRING_VALUE, new PARI::CVariant(std::string()));
        // The mask takes type 6 together with the text "PIN". The two boxes at the end each change
        // one of these and show plain digits.
        CTestBox pin(6, "PIN", entry, "");
        CUIModelText* text = pin.getValueTextModel();
        for (const char* digit : { "1", "1", "1", "1", "1" })
            text->addText(digit);
        EXPECT_EQ(shown(pin), "*****");
        EXPECT_EQ(std::string(text->getText()), "11111");
        text->backSpace();
        EXPECT_EQ(shown(pin), "****");
        // Seven bytes are added but a single star appears, which brings four stars to five.
        text->addText("&#8364;");
        EXPECT_EQ(shown(pin), "*****") << "a reference is one character";
        text->clear();
        EXPECT_EQ(shown(pin), "");
        text->addText("42");
        pin.confirm(IUIWinMsgBox::kResultConfirmed);
        EXPECT_EQ(valueOf(entry)->getString(), "42") << "the typed text is confirmed";

        // Another digit pad, or another box of the text, shows what is typed.
        CTestBox number(6, "Stitch", {}, "");
        CTestBox keyboard(5, "PIN", {}, "");
        for (IUIWinMsgBox* box : { static_cast<IUIWinMsgBox*>(&number), static_cast<IUIWinMsgBox*>(&keyboard) }) {
            box->getValueTextModel()->addText("12");
            EXPECT_EQ(shown(*box), "12");
        }
    });
}

class CCountingAction : public UICI::IUIAction {
public:
    void doAction(UICI::CUIConfirmationTokenPtr) override { ++count; }
    int count = 0;
};

TEST_F(UICUtilMsgBox, TheParameterActionSendsTheEditedCopyOnlyWhenConfirmed)
{
    std::unique_ptr<PARI::test::COwner> owner;
    IUIWinMsgBox::CActionChangeParam* action = nullptr;
    // The counts are read through these plain pointers, so the action that holds the counters is
    // released only after the last check.
    auto* confirmed = new CCountingAction();
    auto* cancelled = new CCountingAction();
    onUi([&] {
        owner = std::make_unique<PARI::test::COwner>();
        owner->listenToParameter(PARI::SEW_MAX_SPEED, true);
        action = new IUIWinMsgBox::CActionChangeParam(PARI::SEW_MAX_SPEED);
        // Keeps the action alive over two separate runs on the worker; the release at the end
        // matches it.
        action->addRef();
        action->setAfterConfirmAction(confirmed);
        action->setAfterCancelAction(cancelled);
        factory->steps.push_back([](IUIWinMsgBox& box) {
            box.getValueTextModel()->clear();
            box.getValueTextModel()->addText("700");
            box.confirm(IUIWinMsgBox::kResultConfirmed);
        });
        // Returns only after the box has closed, so the shown list and the counters can be checked
        // right after onUi.
        action->doAction({});
    });
    ASSERT_EQ(factory->shown.size(), 1U);
    EXPECT_EQ(factory->shown[0].type, 5);
    EXPECT_EQ(factory->shown[0].value->getId(), PARI::SEW_MAX_SPEED) << "a new parameter without a published one";
    // The owner lists a value followed by a space, hence the blank after 700.
    EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { PARI::SEW_MAX_SPEED, "700 " } }));
    EXPECT_EQ(confirmed->count, 1);
    EXPECT_EQ(cancelled->count, 0);

    // No step is queued, so the wait function cancels the box and the cancel action runs.
    onUi([&] { action->doAction({}); });
    EXPECT_TRUE(owner->take().empty()) << "cancelled: nothing sent";
    EXPECT_EQ(cancelled->count, 1);
    onUi([&] {
        // The records hold parameters, so they are dropped on the worker too, before the owner
        // that was made there.
        factory->shown.clear();
        action->release();
        owner.reset();
    });
}

// The serial-number entry of a type 14 box.
class UICUtilSerialNumber : public UICUtilMsgBox {
protected:
    // Types the digits into the numeric box of the entry.
    void enter(IUIWinMsgBox::CSerialNumberHandler* handler, std::int32_t entry, std::string digits)
    {
        // Queued first, because the action below opens the numeric box and blocks until this step
        // confirms it.
        factory->steps.push_back([digits](IUIWinMsgBox& box) {
            box.getValueTextModel()->clear();
            // Characters go in one at a time, so the digit rules act on each one as it arrives.
            for (char d : digits)
                box.getValueTextModel()->addText(std::string(1, d).c_str());
            box.confirm(IUIWinMsgBox::kResultConfirmed);
        });
        UIF::test::CHeld<IUIWinMsgBox::CSerialNumberHandler::CActionEnterSerialNumber> action(handler, entry);
        action->doAction({});
    }
};

TEST_F(UICUtilSerialNumber, ANinthDigitIsTakenBackAndSoIsALeadingZero)
{
    onUi([] {
        const PARI::CParameterPtr serial = parameterOf(PARI::ZEL_SERIAL_NUMBER, new PARI::CVariant(std::int32_t { 1 }));
        CTestBox numeric(6, "", serial, "");
        UICUtil::CUIModelText* text = numeric.getValueTextModel();
        EXPECT_EQ(std::string(text->getText()), "1");
        // One digit is there already, so seven more reach the limit of eight and all are kept.
        text->addText("2345678");
        EXPECT_EQ(std::string(text->getText()), "12345678");
        text->addText("9");
        EXPECT_EQ(std::string(text->getText()), "12345678");
        text->clear();
        // With the text empty the zero would lead the number, so it is removed and nothing
        // remains.
        text->addText("0");
        EXPECT_EQ(std::string(text->getText()), "");
    });
}

TEST_F(UICUtilSerialNumber, EntriesAreCheckedAndTheSameNumberTwiceIsCommitted)
{
    // The error is 0 for none, 1 for a first entry that is not eight digits long and 2 for two
    // entries that differ.
    struct Case {
        const char* first;
        const char* repeated;
        bool valid;
        std::int32_t error;
    };
    std::unique_ptr<PARI::test::COwner> owner;
    onUi([&] {
        owner = std::make_unique<PARI::test::COwner>();
        owner->listenToParameter(PARI::ZEL_SERIAL_NUMBER, true);
        for (const Case& c : { Case { "1234567", "1234567", false, 1 }, Case { "12345678", "12345679", false, 2 },
                 Case { "12345678", "", false, 0 }, Case { "12345678", "12345678", true, 0 } }) {
            // This box is never shown. Only the numeric boxes opened by its entries go through the
            // factory.
            CTestBox box(14, "Enter Serial Number", {}, "");
            IUIWinMsgBox::CSerialNumberHandler* h = box.getSerialNumberHandler();
            EXPECT_FALSE(h->getSerialNumberModel(1)->isVisible());
            enter(h, 0, c.first);
            // The second entry appears once the first has its eight digits, so "1234567" leaves it
            // hidden.
            EXPECT_EQ(h->getSerialNumberModel(1)->isVisible(), std::string(c.first).size() == 8) << c.first;
            // An empty repeat means the second entry is not opened at all: OK stays disabled, but
            // no error is raised.
            if (*c.repeated != '\0')
                enter(h, 1, c.repeated);
            EXPECT_EQ(h->getOkModel()->isEnabled(), c.valid) << c.first << " " << c.repeated;
            EXPECT_EQ(h->getErrorModel()->getValue(), static_cast<float>(c.error)) << c.first << " " << c.repeated;
            EXPECT_EQ(std::string(h->getSerialNumberModel(0)->getTextProvider()->getText()), c.first);
        }
    });
    // Four pairs were entered and one report arrived, sent by the matching second entry without
    // the outer box being confirmed.
    EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { PARI::ZEL_SERIAL_NUMBER, "12345678 " } }))
        << "only the valid pair commits";
    onUi([&] { owner.reset(); });
}

TEST_F(UICUtilSerialNumber, TheStoredValueClosesTheBoxAndItsAbsenceIsErrorThree)
{
    onUi([this] {
        bool closed = false;
        // Not a value the test expects, so a step that never ran cannot pass.
        std::int32_t error = -1;
        factory->steps.push_back([&](IUIWinMsgBox& box) {
            IUIWinMsgBox::CSerialNumberHandler* h = box.getSerialNumberHandler();
            // Runs inside the outer box's wait: the numeric box nests on top, takes the step
            // queued by enter and closes before the next line.
            enter(h, 0, "12345678");
            enter(h, 1, "12345678");
            // The owner's answer without a value, then with one.
            PARI::CMsgPARParameterChanged empty(new PARI::CParameter(PARI::ZEL_SERIAL_NUMBER));
            // Passed straight to the handler in place of an owner's reply. Without a value it
            // raises error 3 and leaves the box open for another try.
            h->onMessage(empty);
            error = static_cast<std::int32_t>(h->getErrorModel()->getValue());
            EXPECT_TRUE(box.isShown());
            PARI::CMsgPARParameterChanged stored(
                new PARI::CParameter(PARI::ZEL_SERIAL_NUMBER, new PARI::CVariant(std::int32_t { 12345678 })));
            h->onMessage(stored);
            closed = !box.isShown();
            // Ends the box if the message did not, so that showMsgBox returns and the failure
            // shows in the check on closed.
            if (!closed)
                box.confirm(IUIWinMsgBox::kResultCancelled);
        });
        IUIWinMsgBox::showMsgBox(14, "Enter Serial Number", {}, nullptr, "");
        EXPECT_EQ(error, 3);
        EXPECT_TRUE(closed);
    });
}

} // namespace
