/*
 * Runs the text model on the UI thread and compares its text, and the exact order of its notices,
 * with expected lists. withModel() makes a fresh model and registers one recorder both as text
 * callback and as listener, so a single list shows how the two kinds interleave; take() empties
 * that list, so an expectation covers what came since the last one. The page tests also put a
 * panel under the fixture's root and paint it, then feed encoder messages straight to the model.
 */
#include "ui/uicutil/cuimodeltext.h"

#include "frame/testing/cassertprobe.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "peg/PegBitmap.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifvisuallook.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    // Every callback as a line: "text <value>", "float <x>", "cleared",
    // "finished <value>", "finished float <x>".
    class CRecordingCB : public CUIModelText::ITextCB, public UIF::CUIFModelCB {
    public:
        void onTextChanged(const PARI::CParameterPtr& parameter) override { seen.push_back("text " + text(parameter)); }
        void onTextCleared() override { seen.push_back("cleared"); }
        void onTextFinished(const PARI::CParameterPtr& parameter) override
        {
            seen.push_back("finished " + text(parameter));
        }
        void onTextChanged(float value) override { seen.push_back("float " + std::to_string(value)); }
        void onTextFinished(float value) override { seen.push_back("finished float " + std::to_string(value)); }
        // Written to the same list as the callbacks, so a listener told before the text callbacks
        // would show as a wrong order.
        void modelChanged() override { seen.push_back("listeners"); }

        std::vector<std::string> take() { return std::exchange(seen, {}); }
        std::vector<std::string> seen;

    private:
        // A parameter reads as its id, an equals sign and its value. valueText ends a number with
        // a space, hence expectations such as 12 followed by a space.
        static std::string text(const PARI::CParameterPtr& parameter)
        {
            if (!parameter)
                return "none";
            return std::to_string(parameter->getId()) + "=" + PARI::test::valueText(parameter.get());
        }
    };

    // Packs the channels for comparison with a literal: red 0x10, green 0x20 and blue 0x30 give
    // 0x102030.
    std::uint32_t rgbOf(const UIF::CUIFColor& colour)
    {
        std::uint8_t r = 0, g = 0, b = 0;
        colour.getRGB(r, g, b);
        return (std::uint32_t { r } << 16) | (std::uint32_t { g } << 8) | b;
    }

    // Without a value the parameter still has its id, from which the declared type follows, so
    // conversion can be tested on an empty binding.
    PARI::CParameterPtr bound(std::int32_t id, PARI::CVariant* value = nullptr)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
    }

    class UICUtilModelText : public UICI::test::CUIKitWorkerFixture {
    protected:
        // A fresh model with the recorder as callback and listener, on the
        // UI thread.
        void withModel(std::int32_t mode, const std::function<void(CUIModelText&, CRecordingCB&)>& work)
        {
            onUi([&] {
                CRecordingCB cb;
                auto* model = new CUIModelText(mode);
                // create() takes the model's own reference and terminate() drops it, which frees
                // the model without a delete. Anything in work that takes another reference has to
                // drop it first, or the model outlives cb on this stack.
                model->create();
                model->addTextCB(&cb);
                model->addListener(&cb);
                work(*model, cb);
                model->removeListener(&cb);
                model->terminate();
            });
        }
    };

    TEST_F(UICUtilModelText, NumericEntryReplacesItsZeroAndOtherModesStartEmpty)
    {
        withModel(CUIModelText::kModeNumeric, [](CUIModelText& model, CRecordingCB& cb) {
            EXPECT_STREQ(model.getText(), "0");
            model.addText("5");
            EXPECT_STREQ(model.getText(), "5");
            // Replacing the 0 is told as an emptying, the first three entries, and then as the
            // input, the last three. The empty text reads as no number, so only the second half
            // has a float.
            EXPECT_EQ(cb.take(),
                (std::vector<std::string> {
                    "text none", "listeners", "cleared", "text none", "float 5.000000", "listeners" }));
            model.addText("5");
            EXPECT_STREQ(model.getText(), "55") << "only the first input replaces";
        });
        withModel(0, [](CUIModelText& model, CRecordingCB&) {
            EXPECT_STREQ(model.getText(), "");
            model.addText("5");
            EXPECT_STREQ(model.getText(), "5");
        });
    }

    TEST_F(UICUtilModelText, TheTextKeepsAtMost350CharactersAndSetTextCopies349)
    {
        withModel(0, [](CUIModelText& model, CRecordingCB&) {
            model.addText(std::string(349, 'a').c_str());
            model.addText("bcd");
            // With 349 characters in place one is left of the 350, so b fits and c and d are
            // dropped; the e after it finds no room.
            EXPECT_EQ(std::string(model.getText()), std::string(349, 'a') + "b");
            model.addText("e");
            EXPECT_EQ(std::strlen(model.getText()), 350U);
            // setText stops one character earlier than typing does, so 400 characters leave 349.
            model.setText(std::string(400, 'x').c_str());
            EXPECT_EQ(std::string(model.getText()), std::string(349, 'x'));
            model.setText(nullptr);
            EXPECT_STREQ(model.getText(), "");
        });
    }

    TEST_F(UICUtilModelText, BackSpaceTakesAReferenceAsOneCharacter)
    {
        struct Case {
            const char* text;
            const char* left;
        };
        // The text ab&228; lacks the # and ab#12; lacks the &, so only their semicolon goes. The
        // text &#; goes whole because backSpace() asks for no digit. With two references in a row
        // the scan stops at the nearer #, so just the last one goes.
        for (const Case& c : { Case { "ab&#228;", "ab" }, Case { "ab&228;", "ab&228" }, Case { "ab#12;", "ab#12" },
                 Case { "&#;", "" }, Case { "a&#1040;&#1041;", "a&#1040;" }, Case { "ab", "a" } }) {
            withModel(0, [&](CUIModelText& model, CRecordingCB&) {
                model.setText(c.text);
                model.backSpace();
                EXPECT_STREQ(model.getText(), c.left) << c.text;
            });
        }
        withModel(CUIModelText::kModeNumeric, [](CUIModelText& model, CRecordingCB& cb) {
            cb.take();
            // Taking the 0 away also ends the pending replacement, so the 7 added later brings no
            // extra clear before it.
            model.backSpace();
            EXPECT_FALSE(model.isReplaceOnNextInput());
            EXPECT_EQ(cb.take(), (std::vector<std::string> { "text none", "listeners", "cleared" }))
                << "emptied: the change first, then cleared";
            model.backSpace();
            EXPECT_TRUE(cb.take().empty()) << "nothing to take from an empty text";
            model.addText("7");
            model.clear();
            EXPECT_EQ(cb.take(),
                (std::vector<std::string> {
                    "text none", "float 7.000000", "listeners", "text none", "listeners", "cleared" }));
        });
    }

    TEST_F(UICUtilModelText, TheTextIsConvertedToTheBoundParametersType)
    {
        struct Case {
            std::int32_t id;
            std::string text;
            const char* converted; // none: no parameter
            std::string asFloat; // empty when the text reads as no number
        };
        // Past every limit: the nearest one, read without overflow.
        const std::string digits(350, '9');
        // The float callback reads the text itself, whatever the bound type: the same digits give
        // 2147483647 for an integer parameter and FLT_MAX here.
        const std::string most = "float " + std::to_string(FLT_MAX);
        // The ids cover the declared types bool, integer, float, string and integer vector, and
        // the thumbnail, whose type has no conversion. A bool is true above 0, so 7 gives 1; 12abc
        // keeps its leading 12; abc gives 0.
        const Case cases[] = {
            { PARI::SEW_SEGMENT_CHANGE, "0", "0 ", "float 0.000000" },
            { PARI::SEW_SEGMENT_CHANGE, "7", "1 ", "float 7.000000" },
            { PARI::SEW_SEGMENT_CHANGE, "x", "0 ", "" },
            { PARI::SEW_MAX_SPEED, "12abc", "12 ", "float 12.000000" },
            { PARI::SEW_MAX_SPEED, "abc", "0 ", "" },
            { PARI::SEW_MAX_SPEED, digits, "2147483647 ", most },
            { PARI::SEW_MAX_SPEED, "-" + digits, "-2147483648 ", "float -" + std::to_string(FLT_MAX) },
            { PARI::SEW_COMBINATION_SCALE_X, "1.25", "1.250000e+00 ", "float 1.250000" },
            { PARI::SEW_COMBINATION_SCALE_X, digits, "3.402823e+38 ", most },
            { PARI::SEW_PATTERN_ID, "ab c", "\"ab c\"", "" },
            { PARI::ZEL_NEEDLE_TYPE_SIZES, "3", "3 ", "float 3.000000" },
            { PARI::ZEL_THUMBNAIL, "3", nullptr, "float 3.000000" },
        };
        for (const Case& c : cases) {
            withModel(0, [&](CUIModelText& model, CRecordingCB& cb) {
                model.setParameter(bound(c.id));
                // Binding already tells the callbacks, and those entries would otherwise come
                // before the ones for addText.
                cb.take();
                model.addText(c.text.c_str());
                std::vector<std::string> expected {
                    c.converted ? "text " + std::to_string(c.id) + "=" + c.converted : "text none",
                };
                if (!c.asFloat.empty())
                    expected.push_back(c.asFloat);
                expected.push_back("listeners");
                EXPECT_EQ(cb.take(), expected) << c.id << " " << c.text.substr(0, 12);
            });
        }
        withModel(0, [](CUIModelText& model, CRecordingCB& cb) {
            model.addText("7");
            EXPECT_EQ(cb.take()[0], "text none") << "no bound parameter: no converted value";
        });
        withModel(0, [](CUIModelText& model, CRecordingCB& cb) {
            model.addText("12abc");
            model.finish();
            EXPECT_STREQ(model.getText(), "12abc") << "finishing changes nothing";
            // finish() reaches the text callbacks alone: no listeners entry follows the last two.
            EXPECT_EQ(cb.take(),
                (std::vector<std::string> {
                    "text none", "float 12.000000", "listeners", "finished none", "finished float 12.000000" }));
        });
    }

    TEST_F(UICUtilModelText, ABoundValueFillsTheTextAndAThumbnailGivesAPicture)
    {
        struct Case {
            std::int32_t id;
            PARI::CVariant* value;
            const char* text;
        };
        // A null text stands for 349 times p, what is left of 400. The vector and the missing
        // value leave the text empty, as does the thumbnail, whose string names a picture instead.
        // Each value is created for one case and handed to that case's parameter.
        const Case cases[] = {
            { PARI::SEW_COMBINATION_SCALE_X, new PARI::CVariant(1.5F), "1.50000" },
            { PARI::SEW_SEGMENT_CHANGE, new PARI::CVariant(true), "true" },
            { PARI::SEW_SEGMENT_CHANGE, new PARI::CVariant(false), "false" },
            { PARI::SEW_MAX_SPEED, new PARI::CVariant(std::int32_t { -42 }), "-42" },
            { PARI::SEW_PATTERN_ID, new PARI::CVariant(std::string(400, 'p')), nullptr },
            { PARI::ZEL_NEEDLE_TYPE_SIZES, new PARI::CVariant(std::vector<std::int32_t> { 1, 2 }), "" },
            { PARI::SEW_MAX_SPEED, nullptr, "" },
            { PARI::ZEL_THUMBNAIL, new PARI::CVariant(std::string("THUMB")), "" },
        };
        for (const Case& c : cases) {
            withModel(0, [&](CUIModelText& model, CRecordingCB& cb) {
                // Some text is needed here so that the cases expecting an empty one prove that
                // binding replaced it.
                model.addText("old");
                cb.take();
                model.setParameter(bound(c.id, c.value));
                EXPECT_EQ(std::string(model.getText()), c.text ? c.text : std::string(349, 'p')) << c.id;
                EXPECT_FALSE(cb.take().empty()) << "the filled text is told";
                EXPECT_EQ(model.getBitmapProvider() != nullptr, c.id == PARI::ZEL_THUMBNAIL) << c.id;
            });
        }
        withModel(0, [](CUIModelText& model, CRecordingCB&) {
            const UIF::test::Bytes png = UIF::test::pngBuffer(4, 3, 0x102030);
            // A thumbnail can also carry the encoded image itself; the 4 by 3 PNG is copied into
            // the byte array, and the bitmap width of 4 below shows that it was decoded.
            auto* bytes = new BTI::CByteArray(static_cast<std::uint32_t>(png.size()));
            std::memcpy(bytes->getData(), png.data(), png.size());
            model.setParameter(bound(PARI::ZEL_THUMBNAIL, new PARI::CVariant(bytes)));
            EXPECT_STREQ(model.getText(), "");
            auto* picture = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(model.getBitmapProvider());
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(model.getBitmapProvider(), picture) << "made once";
            EXPECT_TRUE(picture->appliesTransparentColor());
            EXPECT_EQ(rgbOf(picture->getTransparentColor()), 0xFFFFFFu);
            ASSERT_NE(picture->getBitmap(), nullptr);
            EXPECT_EQ(picture->getBitmap()->width, 4);
            model.setText("plain");
            EXPECT_EQ(model.getBitmapProvider(), nullptr) << "no bound thumbnail, no picture";
        });
        withModel(0, [](CUIModelText& model, CRecordingCB& cb) {
            // withModel() has already added cb, so both further additions of it are ignored and
            // other makes the count 2.
            model.addTextCB(&cb);
            CRecordingCB other;
            model.addTextCB(&other);
            model.addTextCB(&cb);
            EXPECT_EQ(model.getTextCBCount(), 2U) << "each callback once";
            model.removeTextCB(&cb);
            cb.take();
            model.clear();
            EXPECT_EQ(cb.take(), (std::vector<std::string> { "listeners" })) << "removed: only the listener is told";
            EXPECT_EQ(other.take().size(), 2U);
            // other is a local and the model keeps a bare pointer to it, so it is taken out before
            // it goes out of scope.
            model.removeTextCB(&other);
        });
    }

    TEST_F(UICUtilModelText, TheKeyActionsEditTheirModel)
    {
        static const char kKey[] = "&#1046;";
        withModel(0, [](CUIModelText& model, CRecordingCB&) {
            // Adding the reference, adding b and taking one character back leaves the reference,
            // so the three actions have to run in this order.
            std::vector<UICI::IUIAction*> actions = { new CUIModelText::CActionAddText(&model, kKey),
                new CUIModelText::CActionAddText(&model, "b"), new CUIModelText::CActionBackSpace(&model) };
            for (UICI::IUIAction* action : actions) {
                action->addRef();
                action->execute(nullptr);
            }
            EXPECT_STREQ(model.getText(), kKey);
            auto* clear = new CUIModelText::CActionClear(&model);
            clear->addRef();
            clear->execute(nullptr);
            EXPECT_STREQ(model.getText(), "");
            // One reference comes from create(), three from the actions in the list and one from
            // clear.
            EXPECT_EQ(model.getRefCount(), 5) << "each action holds the model";
            for (UICI::IUIAction* action : actions)
                action->release();
            clear->release();
            // The probe has to exist before the action, since the constructor is what reports the
            // null model. Running the action adds no second report.
            OSSWin32::CAssertProbe probe;
            auto* orphan = new CUIModelText::CActionFinished(nullptr);
            orphan->addRef();
            orphan->execute(nullptr);
            orphan->release();
            EXPECT_EQ(probe.files(), (std::vector<std::string> { "cuimodeltext" }));
        });
    }

    // A page text on a panel: the panel shows the page and the knobs scroll it.
    class UICUtilModelTextPage : public UICUtilModelText {
    protected:
        void SetUp() override
        {
            UICUtilModelText::SetUp();
            // Clears a message kept from earlier turns, so that the test starts without one.
            MIEI::CMsgMIEEncoderValueChanged::channel().clearKeptMessage();
        }
        // Calls the receiver directly, so the channel plays no part; onMessage() reads the delta
        // and the ticks but not the encoder code.
        static void turn(CUIModelText& model, std::int32_t delta, std::int32_t ticks)
        {
            MIEI::CMsgMIEEncoderValueChanged message;
            message.mEncoderCode = 1;
            message.mDelta = delta;
            message.mTicksPerRotation = ticks;
            model.onMessage(message);
        }
        void paint()
        {
            // Marking the root's whole clip rectangle dirty makes the flush draw the panel, which
            // brings about the model's beforeDraw().
            UIF::CUIFWidget::addDirtyRect(root->clipRect());
            UIF::CUIFWidget::flushDirtyRect();
        }
    };

    TEST_F(UICUtilModelTextPage, APageTextBecomesTheWidgetsPageScrolledByTheKnobs)
    {
        for (std::int32_t border : { 1, 2 }) {
            withModel(0, [&](CUIModelText& model, CRecordingCB& cb) {
                model.setText("htm://m23.htm");
                auto* panel = new UIF::CUIFPanel(10, 10, 300, 200, &model);
                panel->getVisualAspect(0)->setBorderStyle(border);
                root->addChild(panel, false);
                cb.take();
                paint();
                EXPECT_EQ(panel->getTag(), 1.0F);
                auto* page = dynamic_cast<UIF::CUIFHTMLPanel*>(panel->first());
                ASSERT_NE(page, nullptr);
                // A border style of 2 insets the page by 3 on each side, so a width of 300 becomes
                // 294; style 1 leaves the full width.
                const std::int16_t inset = border >= 2 ? 3 : 0;
                EXPECT_EQ(page->getPosition().x, inset) << border;
                EXPECT_EQ(page->getWidth(), 300 - 2 * inset);
                EXPECT_STREQ(model.getText(), "");
                EXPECT_TRUE(cb.take().empty()) << "emptied without a notice";
                EXPECT_EQ(MIEI::CMsgMIEEncoderValueChanged::getSubscriberCount(1), 1U);
                EXPECT_EQ(MIEI::CMsgMIEEncoderValueChanged::getSubscriberCount(2), 1U);
                const UIF::CUIFColor& fill = panel->getVisualAspect(0)->getFillColor();
                EXPECT_EQ(rgbOf(fill), 0xFFFFFFu);
                EXPECT_EQ(fill.getAlpha(), 0);

                UIF::CUIFDefaultValueModel* scroll = model.getScrollModel();
                ASSERT_EQ(scroll, panel->getContentScrollModel());
                scroll->setMin(0.0F);
                scroll->setMax(120.0F);
                scroll->setValue(10.5F);
                struct Step {
                    std::int32_t delta;
                    std::int32_t ticks;
                    float position;
                };
                // The first turn drops the half and adds 24 * 200 / 96 = 50, from 10 to 60. Zero
                // ticks change nothing, a delta of 48 adds 100 and stops at the maximum of 120,
                // and negative ticks go back 50 to 70. The rest overshoot a bound, with the int32
                // extremes exercising the 64-bit product.
                for (const Step& s : { Step { 24, 96, 60.0F }, Step { 24, 0, 60.0F }, Step { 48, 96, 120.0F },
                         Step { 24, -96, 70.0F }, Step { -1000, 1, 0.0F }, Step { 2147483647, 1, 120.0F },
                         Step { -2147483647 - 1, 1, 0.0F }, Step { 5, -1, 0.0F } }) {
                    turn(model, s.delta, s.ticks);
                    EXPECT_EQ(scroll->getValue(), s.position) << s.delta << "/" << s.ticks;
                }

                // Once only: the tag says the page is shown.
                model.setText("htm://m24.htm");
                paint();
                EXPECT_STREQ(model.getText(), "htm://m24.htm");
                // The panel was built on the model, so it is taken off the root and deleted before
                // withModel() lets the model go.
                root->removeChild(panel, false);
                delete panel;
            });
        }
        EXPECT_EQ(MIEI::CMsgMIEEncoderValueChanged::getSubscriberCount(1), 0U) << "the receiver went with the model";
    }

    TEST_F(UICUtilModelTextPage, AWidgetWithAValueModelOrATagKeepsThePageText)
    {
        withModel(0, [&](CUIModelText& model, CRecordingCB&) {
            model.setText("htm://m23.htm");
            auto* tagged = new UIF::CUIFPanel(10, 10, 300, 200, &model);
            tagged->setTagFromInt(4);
            // Called directly, so no painting is needed; the tag of 4 stops it before the text is
            // touched.
            model.beforeDraw(tagged);
            EXPECT_STREQ(model.getText(), "htm://m23.htm");
            EXPECT_EQ(tagged->first(), nullptr);
            delete tagged;
            turn(model, 24, 96); // no page, no scroll model: nothing to move
            EXPECT_EQ(model.getScrollModel(), nullptr);
        });
    }

} // namespace
} // namespace UICUtil
