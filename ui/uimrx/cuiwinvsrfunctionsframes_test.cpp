// Headless frames of the main screen with the function-button card in the
// settings side deck, for a pattern and for a combination: the live buttons
// wear a face of their own colour, the placeholders and the buttons without
// a value the disabled one; the centre panel beside it.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cvsrwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace UIMRX {
namespace {

    class UIMRXVsrFunctionFrames : public test::CVSRWindowFixture {
    protected:
        static constexpr std::uint32_t kDialog = 0x0000C8;
        static constexpr std::uint32_t kRegularButton = 0xC87800;
        void SetUp() override
        {
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "PANELIDIALOGNORMAL", 300, 480, 0, 0, 0xC8 },
                    { "BUTTONIDIALOGREGULARNORMAL", 70, 70, 0xC8, 0x78, 0 } });
            CVSRWindowFixture::SetUp();
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            onUi([this] {
                if (window != nullptr && window->getRoot() != nullptr)
                    vsr->deinit();
                drain();
                factory.reset();
            });
            CVSRWindowFixture::TearDown();
            faces.reset();
        }
        static PARI::CParameterPtr plain(
            std::int32_t id, PARI::CVariant* value, PARI::CVariant* min = nullptr, PARI::CVariant* max = nullptr)
        {
            return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value, min, max));
        }
        // The whole screen: the centre panel and the card.
        void frame(const char* reference)
        {
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), reference, ZEL_UIMRX_REFERENCE_DIR));
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXVsrFunctionFrames, TheCardDrawsItsGridForAPatternAndACombination)
    {
        publish(plain(81, new PARI::CVariant(false)));
        for (std::int32_t id : { 22, 23, 213, 562 })
            publish(plain(id, new PARI::CVariant(1), new PARI::CVariant(0), new PARI::CVariant(9)));
        for (std::int32_t id : { 33, 34, 37, 319, 560 })
            publish(plain(id, new PARI::CVariant(false)));
        onUi([this] {
            initOnScreen();
            vsr->onStartRunMode(6, 5);
            drain();
            window->getSewControl()->getSelectionTypeModel()->setValue(1);
            UIF::CUIFValueModel* side = deck("sideDeck")->getValueModel();
            side->setValue(side->getMin() + 3);
            ticks(30);
            ASSERT_EQ(deck("sideDeck")->getCurrentCard()->getWidget(), built("functionCard"));
            paint();
            // The dialog's face at the deck's right edge; the live buttons'
            // within the grid's place, none left of the side deck.
            EXPECT_EQ(pixel(795, 470), kDialog);
            EXPECT_TRUE(anyIn(555, 80, 210, 300, kRegularButton));
            EXPECT_FALSE(anyIn(0, 0, 450, 480, kRegularButton));
            frame("vsr_function_card_single");
        });
        publish(plain(81, new PARI::CVariant(true)));
        onUi([this] { frame("vsr_function_card_combination"); });
    }

} // namespace
} // namespace UIMRX
