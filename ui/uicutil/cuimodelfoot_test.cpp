/*
 * Drives the foot model with published parameters and run mode messages, then checks its list,
 * suitability, pictures and change requests. The model lives on the UI worker, while an owner on
 * the peer receives the requests. Tests therefore publish outside onUi, read the model inside it
 * and ask the owner what arrived. The listener counts notifications, so it is emptied with take()
 * before a step whose count matters. Cleanup is registered during setup and takes the model down
 * before the owner.
 */
#include "ui/uicutil/cuimodelfoot.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using Texts = std::vector<std::string>;
    using PARI::test::CSeen;
    using UICI::test::CCountingListener;

    std::string textOf(UIF::CUIFModel* model)
    {
        UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
        return provider != nullptr && provider->getText() != nullptr ? provider->getText() : "<none>";
    }
    std::string pictureOf(UIF::CUIFModel* model)
    {
        // The cast yields null both for no provider and for a provider of another kind. The model
        // itself must not be null here, unlike in textOf.
        auto* picture = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(model->getBitmapProvider());
        return picture != nullptr ? picture->getName() : "<none>";
    }

    class UICUtilFoot : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            // Both modes are static and outlive a test. Without the reset, an embroidery mode left
            // by one test would list foot 93 in the next.
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            CUIModelFoot::resetLastRunMode();
            runOn(peer, [this] {
                // The owner is made on the peer and destroyed there too. It listens to the two
                // parameters the model asks to change, so its record shows which request was sent.
                owner = std::make_unique<PARI::test::COwner>();
                owner->listenToParameter(PARI::ZEL_PRESSER_FOOT_NAME, true);
                owner->listenToParameter(PARI::ZEL_PRESSER_FOOT_RECOGNIZED, true);
            });
            onUi([this] {
                model = CUIModelFoot::getInstance();
                model->addListener(&listener);
            });
            // The listener comes off while the model still exists, because releasing the instance
            // may destroy it. The null check then shows that no leftover reference keeps the model
            // alive into the next test.
            atEnd([this] {
                onUi([this] {
                    model->removeListener(&listener);
                    CUIModelFoot::releaseInstance();
                    EXPECT_EQ(CUIModelFoot::findInstance(), nullptr);
                });
                runOn(peer, [this] { owner.reset(); });
            });
        }
        void TearDown() override
        {
            CParameterMessagesTest::TearDown();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        }
        // Callers capture locals by reference and read them right afterwards, as listed() does
        // with its result, so the work has to be finished when this returns.
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        void text(std::int32_t id, const char* value)
        {
            publish(
                PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(id), new PARI::CVariant(std::string(value)))));
        }
        // Publishes the list as a vector of names; text() can publish the same parameter as one
        // comma-separated string, and the model accepts both.
        void names(const Texts& feet)
        {
            publish(PARI::CParameterPtr(
                new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_POSSIBLE_NAMES, new PARI::CVariant(feet))));
        }
        void runMode(std::int32_t mode)
        {
            runOn(peer, [mode] {
                MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
                sender.send(mode, std::int32_t { 1 });
            });
        }
        Texts listed()
        {
            Texts out;
            onUi([&] { out = model->getNames(); });
            return out;
        }
        // Builds a foot parameter without publishing it, so a name can be judged while the
        // attached foot stays as it was.
        bool suitable(const char* name)
        {
            return CUIModelFoot::isSuitable(PARI::CParameterPtr(
                new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_NAME, new PARI::CVariant(std::string(name)))));
        }

        CUIModelFoot* model = nullptr;
        CCountingListener listener;
        std::unique_ptr<PARI::test::COwner> owner;
    };

    TEST_F(UICUtilFoot, TheListIsSortedByFootNumberAndFilteredByTheTypedNumber)
    {
        // The order is numeric, then by letter: 10 comes after 2, although plain text order would
        // put it before. The repeated 2 is listed once.
        text(PARI::ZEL_PRESSER_FOOT_POSSIBLE_NAMES, "10, 1C, 2, 1A, 2");
        EXPECT_EQ(listed(), (Texts { "1A", "1C", "2", "10" }));

        names({ "1C", "10", "21" });
        listener.take();
        // The typed number must match from the start of the name: "1" keeps 1C and 10 but drops
        // 21, which only ends in 1.
        onUi([&] { model->getTextModel()->addText("1"); });
        EXPECT_EQ(listed(), (Texts { "1C", "10" }));
        onUi([&] { model->getTextModel()->clear(); });
        EXPECT_EQ(listed(), (Texts { "1C", "10", "21" }));
        listener.take();
        onUi([&] {
            model->getTextModel()->addText("2");
            EXPECT_EQ(model->getNames(), (Texts { "21" }));
            model->getTextModel()->backSpace();
        });
        // addText and backSpace account for one notification each.
        EXPECT_EQ(listener.take(), 2) << "one rebuild per change of the filter";
        EXPECT_EQ(listed(), (Texts { "1C", "10", "21" }));
    }

    TEST_F(UICUtilFoot, TheEmbroideryFootIsListedOnlyInEmbroidery)
    {
        names({ "1C", "93" });
        // Before any run mode message foot 93 is hidden, just as in mode 0; only mode 1 brings it
        // in.
        EXPECT_EQ(listed(), (Texts { "1C" }));
        runMode(1);
        EXPECT_EQ(listed(), (Texts { "1C", "93" }));
        runMode(0);
        EXPECT_EQ(listed(), (Texts { "1C" }));
    }

    TEST_F(UICUtilFoot, SuitabilityFollowsTheRecommendationAndItsAlternatives)
    {
        EXPECT_TRUE(suitable("3")) << "no recommendation";
        text(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "5");
        text(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, "4D, 9");
        // 5N passes because its trailing "N" is dropped before the comparison with the
        // recommendation 5.
        for (const char* foot : { "5", "5N", "4D", "9" })
            EXPECT_TRUE(suitable(foot)) << foot;
        EXPECT_FALSE(suitable("3"));
        EXPECT_TRUE(CUIModelFoot::isSuitable(PARI::CParameterPtr()));

        names({ "3", "4D", "5N" });
        text(PARI::ZEL_PRESSER_FOOT_NAME, "3");
        onUi([&] {
            EXPECT_TRUE(model->isActive());
            std::vector<float> faces;
            // getMax is the last index, here 2 for three feet. For an empty list it is -1, and the
            // loop would not run.
            for (float i = 0; i <= model->getMax(); ++i)
                faces.push_back(static_cast<UIF::CUIFValueModel*>(model->getItemModel(i))->getValue());
            // Foot 3 is attached but unsuitable, and unsuitable wins: its value is 0, not 2.
            EXPECT_EQ(faces, (std::vector<float> { 0, 1, 1 }));
            // Only the feet that suit.
            model->getSmileyFilter()->setValue(1.0F);
            EXPECT_EQ(model->getNames(), (Texts { "4D", "5N" }));
        });
        text(PARI::ZEL_PRESSER_FOOT_NAME, "4D");
        onUi([&] {
            EXPECT_FALSE(model->isActive());
            // The smiley filter is still on, so index 0 is now 4D rather than 3. It is suitable
            // and attached, which gives 2.
            EXPECT_EQ(static_cast<UIF::CUIFValueModel*>(model->getItemModel(0))->getValue(), 2.0F);
            EXPECT_EQ(model->getValue(), 0.0F);
        });
    }

    TEST_F(UICUtilFoot, TheRealFootStandsInForAFamilyOrAMissingFoot)
    {
        CUIModelFoot::CModelRealFoot* real = nullptr;
        CUIModelFoot::CModelRecommendedFoot* recommended = nullptr;
        onUi([&] {
            real = model->getRealFootModel();
            recommended = model->getRecommendedFootModel();
            EXPECT_EQ(textOf(real), "1C");
            EXPECT_EQ(std::string(recommended->getHelpId()), "presser_foot_") << "no recommendation, no name";
        });
        text(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "4D");
        onUi([&] { EXPECT_EQ(std::string(recommended->getHelpId()), "presser_foot_4D"); });
        // A family name is no real foot: the picture model shows the recommendation 4D instead,
        // while the list finds no attached item and answers -1.
        text(PARI::ZEL_PRESSER_FOOT_NAME, "FAMILY_X");
        onUi([&] {
            EXPECT_EQ(textOf(real), "4D");
            EXPECT_FALSE(model->isSelected());
            EXPECT_FALSE(real->isSelected());
            EXPECT_EQ(model->getValue(), -1.0F);
        });
        // The list's spelling, shown without the variant's "N".
        names({ "5N" });
        // The machine says 5 but the list only has 5N, so getName gives 5N and the text drops the
        // "N" again.
        text(PARI::ZEL_PRESSER_FOOT_NAME, "5");
        onUi([&] {
            EXPECT_EQ(real->getName(), "5N");
            EXPECT_EQ(textOf(real), "5");
            EXPECT_TRUE(model->isSelected());
        });
    }

    TEST_F(UICUtilFoot, ChoosingAFootAsksForItAndTheAttachedOneAsksForARecognition)
    {
        names({ "1C", "2" });
        text(PARI::ZEL_PRESSER_FOOT_NAME, "1C");
        listener.take();
        // This only sends a request. The published foot remains 1C, which is why choosing index 0
        // next counts as choosing the attached foot again.
        onUi([&] { model->setValue(1.0F); });
        EXPECT_EQ(owner->take(), (std::vector<CSeen> { { PARI::ZEL_PRESSER_FOOT_NAME, "\"2\"" } }));
        onUi([&] { model->setValue(0.0F); });
        EXPECT_EQ(owner->take(), (std::vector<CSeen> { { PARI::ZEL_PRESSER_FOOT_RECOGNIZED, "0 " } }));
        // Index 2 lies past the last item, 1, so nothing is requested. The three calls together
        // make two notifications.
        onUi([&] { model->setValue(2.0F); });
        EXPECT_TRUE(owner->take().empty());
        EXPECT_EQ(listener.take(), 2);

        auto* select = new CUIModelFoot::CActionSelectRecommendedFoot();
        onUi([&] {
            // This reference keeps the action alive across the separate onUi steps until the
            // release in the last one.
            select->addRef();
            select->execute(nullptr);
        });
        EXPECT_TRUE(owner->take().empty()) << "no recommendation";
        text(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "1C");
        onUi([&] { select->execute(nullptr); });
        EXPECT_EQ(owner->take(), (std::vector<CSeen> { { PARI::ZEL_PRESSER_FOOT_RECOGNIZED, "0 " } }));
        text(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "2");
        onUi([&] {
            select->execute(nullptr);
            select->release();
        });
        EXPECT_EQ(owner->take(), (std::vector<CSeen> { { PARI::ZEL_PRESSER_FOOT_NAME, "\"2\"" } }));
    }

    TEST_F(UICUtilFoot, PicturesTryTheOtherSpellingAndTheBigPictureFallsBack)
    {
        UIF::test::CTestStreamFactory pictures;
        // Each picture is stored under the opposite spelling of the listed foot: 5 has to find 5N,
        // and 7N has to find 7. Foot 8 has none and falls back to its text.
        pictures.images["presser_foot_5N"] = { "png", {} };
        pictures.images["presser_foot_7"] = { "png", {} };
        pictures.images["presser_foot_big_1C"] = { "png", {} };
        names({ "5", "7N", "8" });
        onUi([&] {
            EXPECT_EQ(pictureOf(model->getItemModel(0)), "presser_foot_5N");
            EXPECT_EQ(pictureOf(model->getItemModel(1)), "presser_foot_7");
            EXPECT_EQ(textOf(model->getItemModel(1)), "<none>");
            EXPECT_EQ(pictureOf(model->getItemModel(2)), "<none>");
            EXPECT_EQ(textOf(model->getItemModel(2)), "8");
            EXPECT_STREQ(model->getItemModel(2)->getHelpId(), "presser_foot_8");
        });
        // X has no big picture, so the default foot's is shown and the failed name is logged.
        text(PARI::ZEL_PRESSER_FOOT_NAME, "X");
        onUi([&] { EXPECT_EQ(pictureOf(model->getRealFootModel()), "presser_foot_big_1C"); });
        EXPECT_NE(recordWith("Foot 'presser_foot_big_X' not found!"), "");

        text(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "7");
        onUi([&] {
            CUIModelFoot::CModelRecommendedFoot* recommended = model->getRecommendedFootModel();
            // The name and help id take the list's spelling 7N, the text drops the "N", and the
            // picture is found under 7.
            EXPECT_EQ(recommended->getName(), "7N");
            EXPECT_EQ(textOf(recommended), "7");
            EXPECT_EQ(pictureOf(recommended), "presser_foot_7");
            EXPECT_STREQ(recommended->getHelpId(), "presser_foot_7N");
            EXPECT_FALSE(recommended->isSelected());
        });
        // The model is released while the test's picture factory still exists. A new instance
        // follows because the fixture's cleanup needs a valid model to take the listener from.
        onUi([] { CUIModelFoot::releaseInstance(); });
        onUi([this] {
            model = CUIModelFoot::getInstance();
            model->addListener(&listener);
        });
    }

} // namespace
} // namespace UICUtil
