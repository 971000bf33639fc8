/*
 * Drives both list models through published parameters and checks their entries, values, requests
 * and notifications. Tests usually publish the list first, make the model, then publish further
 * changes. Everything that touches a model runs on the worker through onUi(), while the owner that
 * records requests is made, used as listener and destroyed on the peer. One counting listener is
 * shared by all models of a test, so take() is called to clear its count before a step is
 * measured.
 */
#include "ui/uicutil/cuimodelvectorparam.h"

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
    using UICI::test::CCountingListener;

    constexpr std::int32_t kList = 211;
    constexpr std::int32_t kSelection = 525;
    constexpr std::int32_t kRecommended = 223;
    constexpr std::int32_t kAlternatives = 224;

    PARI::CParameterPtr parameter(std::int32_t id, PARI::CVariant* value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(id), value));
    }
    PARI::CVariant* texts(const Texts& values) { return new PARI::CVariant(values); }
    PARI::CVariant* text(const char* value) { return new PARI::CVariant(std::string(value)); }

    std::string textOf(UIF::CUIFModel* model)
    {
        UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
        // Keeps a missing provider apart from a provider whose text is empty.
        if (provider == nullptr)
            return "<none>";
        return provider->getText() != nullptr ? provider->getText() : "";
    }

    class UICUtilVectorParam : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            runOn(peer, [this] {
                owner = std::make_unique<PARI::test::COwner>();
                // The owner listens to the selection parameter, the one for which the models send
                // their requests.
                owner->listenToParameter(kSelection, true);
            });
            // The models are released on the worker before the owner goes away on the peer.
            atEnd([this] {
                onUi([this] {
                    for (UIF::CUIFValueModel* model : models) {
                        // The listener is a member of the fixture, so it is taken off each model
                        // before the fixture gives up its reference.
                        model->removeListener(&listener);
                        model->release();
                    }
                    models.clear();
                });
                runOn(peer, [this] { owner.reset(); });
            });
        }
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Arguments are taken by value, so a nullptr keeps its own type and still converts to the
        // constructor's const char* parameters.
        template <class M, class... A> M* make(A... args)
        {
            M* model = nullptr;
            onUi([&] {
                model = new M(args...);
                // The fixture's own reference, released at the end of the test.
                model->addRef();
                // Added after construction, so anything the constructor announces is not counted.
                model->addListener(&listener);
            });
            models.push_back(model);
            return model;
        }
        // The entries' texts, "<none>" for an entry without text.
        Texts entries(UIF::CUIFValueModel* model)
        {
            Texts out;
            onUi([&] {
                // An empty list has maximum -1, so the loop doesn't run and the result is empty.
                for (float i = 0; i <= model->getMax(); ++i)
                    out.push_back(textOf(model->getItemModel(i)));
            });
            return out;
        }
        float valueOf(UIF::CUIFValueModel* model)
        {
            float value = 0;
            // The result is written to a local variable by reference, so this relies on runOn()
            // finishing the work before it returns.
            onUi([&] { value = model->getValue(); });
            return value;
        }

        std::unique_ptr<PARI::test::COwner> owner;
        std::vector<UIF::CUIFValueModel*> models;
        CCountingListener listener;
    };

    TEST_F(UICUtilVectorParam, ThePlainListTakesTheElementsByTheListsType)
    {
        struct Case {
            const char* name;
            PARI::CVariant* list;
            const char* filter;
            Texts entries;
        };
        // The plain list drops blank pieces, so " A, ,B " gives two entries. "AB" in the filtered
        // case shows that the filter matches whole names and not parts of them.
        const std::vector<Case> cases = {
            { "split text", text(" A, ,B "), nullptr, { "A", "B" } },
            { "no comma", text(" A "), nullptr, { "A" } },
            { "string vector", texts({ "A", "B", "AB" }), nullptr, { "A", "B", "AB" } },
            { "filtered", texts({ "A", "B", "AB" }), ",B,", { "B" } },
            { "integers ignore the filter", new PARI::CVariant(std::vector<std::int32_t> { 3, 5 }), ",B,",
                { "3", "5" } },
            { "another type", new PARI::CVariant(std::int32_t { 4 }), nullptr, {} },
            { "empty value", new PARI::CVariant(), nullptr, {} },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The list is published before the model is made, so the constructor has to pick up
            // the latest value by itself. Models of earlier cases live on until the test ends, but
            // only the newest one is checked.
            publish(parameter(kList, c.list));
            auto* model = make<CUIModelVectorParam>(kList, kSelection, nullptr, c.filter, nullptr);
            EXPECT_EQ(entries(model), c.entries);
        }
        // Nothing published at all.
        PARI::resetLatestValues();
        auto* none = make<CUIModelVectorParam>(kList, kSelection, nullptr, nullptr, nullptr);
        onUi([&] {
            EXPECT_EQ(none->getMax(), -1.0F);
            EXPECT_EQ(none->getValue(), -1.0F);
            EXPECT_EQ(none->getItemModel(0), nullptr);
        });
    }

    TEST_F(UICUtilVectorParam, TheRecommendedListKeepsBlankPiecesAndTakesNoIntegers)
    {
        publish(parameter(kList, text(" A, ,B ")));
        auto* model = make<CUIModelVectorParamRecommendedAlternative>(kList, kSelection, kRecommended, kAlternatives);
        // The blank middle piece keeps its place as an entry with empty text, for which no text
        // provider is made.
        EXPECT_EQ(entries(model), (Texts { "A", "<none>", "B" }));
        publish(parameter(kList, new PARI::CVariant(std::vector<std::int32_t> { 3, 5 })));
        // The new list replaces the old entries even though an integer vector gives this model
        // none.
        EXPECT_TRUE(entries(model).empty());
    }

    TEST_F(UICUtilVectorParam, SettingAValueAsksForTheEntryAndAlwaysTellsTheListeners)
    {
        publish(parameter(kList, texts({ "A", "B", "C" })));
        auto* model = make<CUIModelVectorParam>(kList, kSelection);
        listener.take();
        // The third value is -1.5. All three lie outside 0 to 2, so none sends a request, but each
        // one notifies, which makes three.
        for (float outside : { -1.0F, 3.0F, -0.5F - 1.0F })
            onUi([&] { model->setValue(outside); });
        EXPECT_TRUE(owner->take().empty());
        EXPECT_EQ(listener.take(), 3);
        // 1.7 lies within the range and truncates to index 1, the element "B".
        onUi([&] { model->setValue(1.7F); });
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { kSelection, "\"B\"" } }));
        EXPECT_EQ(listener.take(), 1);
        // The model keeps nothing: the owner's answer selects.
        EXPECT_EQ(valueOf(model), -1.0F);
        publish(parameter(kSelection, text("B")));
        EXPECT_EQ(valueOf(model), 1.0F);
        EXPECT_GE(listener.take(), 1);
        publish(parameter(kSelection, text("Z")));
        // "Z" is not in the list, so the old match must not linger.
        EXPECT_EQ(valueOf(model), -1.0F);
    }

    TEST_F(UICUtilVectorParam, TheRecommendedFacesFollowTheirParameters)
    {
        publish(parameter(kList, texts({ "A", "B", "C", "D" })));
        auto* model = make<CUIModelVectorParamRecommendedAlternative>(kList, kSelection, kRecommended, kAlternatives);
        // The vectors fill only from notifications.
        publish(parameter(kRecommended, text("A")));
        // A text is split at the comma and trimmed, so this marks both B and C as alternatives.
        publish(parameter(kAlternatives, text("B, C")));
        struct Case {
            const char* selection;
            std::vector<float> faces;
            bool active;
        };
        // With A selected, its mark 1 plus 3 gives 4, B and C show 2, and the unmarked D shows 0.
        // With D selected its face is 0 + 3 = 3, the only case that is active. "Z" selects no
        // entry, so the faces are the bare marks and the list is inactive.
        for (const Case& c : { Case { "A", { 4, 2, 2, 0 }, false }, Case { "B", { 1, 5, 2, 0 }, false },
                 Case { "D", { 1, 2, 2, 3 }, true }, Case { "Z", { 1, 2, 2, 0 }, false } }) {
            SCOPED_TRACE(c.selection);
            publish(parameter(kSelection, text(c.selection)));
            onUi([&] {
                std::vector<float> faces;
                for (float i = 0; i <= model->getMax(); ++i)
                    faces.push_back(static_cast<UIF::CUIFValueModel*>(model->getItemModel(i))->getValue());
                EXPECT_EQ(faces, c.faces);
                EXPECT_EQ(model->isActive(), c.active);
            });
        }
        // Neither a recommendation nor an alternative: never active.
        publish(parameter(kRecommended, new PARI::CVariant(Texts {})));
        publish(parameter(kAlternatives, new PARI::CVariant(Texts {})));
        publish(parameter(kSelection, text("D")));
        // D is selected and unmarked, face 3, yet with both mark lists empty the answer is false.
        onUi([&] { EXPECT_FALSE(model->isActive()); });
    }

    TEST_F(UICUtilVectorParam, AnEntryHandedOutOutlivesARebuild)
    {
        publish(parameter(kList, texts({ "A", "B" })));
        auto* model = make<CUIModelVectorParam>(kList, kSelection);
        UIF::CUIFPresentationModel* held = nullptr;
        onUi([&] {
            held = model->getItemModel(0);
            // This extra reference keeps the entry alive when the rebuild releases the list's own.
            held->addRef();
        });
        listener.take();
        publish(parameter(kList, texts({ "C" })));
        EXPECT_EQ(entries(model), (Texts { "C" }));
        // Rebuilding does not notify by itself; the single call comes from the end of onMessage().
        EXPECT_EQ(listener.take(), 1);
        onUi([&] {
            // The entry has its own copy of the text and owns its looks, so it still answers after
            // the list has dropped it.
            EXPECT_EQ(textOf(held), "A");
            held->release();
        });
    }

    TEST_F(UICUtilVectorParam, AnIdOfMinusOneIsAFaultOfTheMaker)
    {
        make<CUIModelVectorParam>(-1, kSelection);
        make<CUIModelVectorParamRecommendedAlternative>(kList, kSelection, -1, kAlternatives);
        // The ids of the second model's list and selection are valid, so only its own check of the
        // recommendation id reports, and each model adds one assertion.
        EXPECT_EQ(takeAssertions(), (Texts { "cuimodelvectorparam:60", "cuimodelvectorparam:61" }));
    }

    TEST_F(UICUtilVectorParam, AnEntryShowsItsPictureOrElseItsText)
    {
        UIF::test::CTestStreamFactory pictures;
        publish(parameter(212, texts({ "130", "90" })));
        auto* model = make<CUIModelVectorParam>(212, 378, "needle_type_", nullptr, nullptr);
        // Registered after the model was built: pictures are looked up when an entry is asked, not
        // when it is made. Element 90 has none yet and falls back to its text.
        pictures.images["needle_type_130"] = { "png", {} };
        onUi([&] {
            UIF::CUIFPresentationModel* found = model->getItemModel(0);
            auto* picture = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(found->getBitmapProvider());
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->getName(), "needle_type_130");
            EXPECT_TRUE(picture->appliesTransparentColor());
            std::uint8_t red = 0, green = 0, blue = 0;
            picture->getTransparentColor().getRGB(red, green, blue);
            // Each channel is at most 255, so this sum is reached only when all three are 255,
            // which is white.
            EXPECT_EQ(red + green + blue, 3 * 255);
            EXPECT_EQ(textOf(found), "<none>");
            // The help prefix falls back to the image prefix.
            EXPECT_STREQ(found->getHelpId(), "needle_type_130");

            UIF::CUIFPresentationModel* missing = model->getItemModel(1);
            EXPECT_EQ(missing->getBitmapProvider(), nullptr);
            EXPECT_EQ(textOf(missing), "90");
        });
        // A picture that turns up later is found on the next call.
        pictures.images["needle_type_90"] = { "png", {} };
        onUi([&] {
            EXPECT_NE(model->getItemModel(1)->getBitmapProvider(), nullptr);
            // The text made for this entry earlier must give way now that its picture exists.
            EXPECT_EQ(textOf(model->getItemModel(1)), "<none>");
        });
    }

} // namespace
} // namespace UICUtil
