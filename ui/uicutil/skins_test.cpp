/*
 * Tests the models that offer skins and textures and show the background picture. One number, the
 * GUI style, ties them together: skin times 100 plus texture, so 307 is skin 3 with texture 7.
 * SetUp writes small archives into a temporary folder, which the models read. Choosing an item
 * sends a request for a new style to the owner on the peer. The request alone changes nothing
 * here, so a test calls style() to publish the value that the models then follow.
 */
#include "ui/uicutil/cuibackgroundimagepresentationmodel.h"
#include "ui/uicutil/cuimodeltextures.h"
#include "ui/uicutil/cuimodelthemes.h"
#include "ui/uicutil/cuitexturepresentationmodel.h"
#include "ui/uicutil/cuithemepresentationmodel.h"

#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "platform/testing/Isolation.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using Numbers = std::vector<std::int32_t>;
    using Seen = std::vector<PARI::test::CSeen>;
    using UICI::test::pictureMember;

    // Holds the archive folder, the file access and the zip handler that the models depend on, and
    // releases the models made through make() before those go.
    class UICUtilSkins : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            // The file factory is registered before the zip handler is made, and TearDown undoes
            // the two in reverse order.
            FSAI::IAbstractFactory::registerInstance(&files);
            zip = std::make_unique<PLA::CZIPFileHandler>();
            // The entries cover the cases of the texture list: 03 stands before 01 to test the
            // sorting, 01 is in lower case to test that case is ignored, and the name ending in .p
            // is too short to hold a number. The full-size wallpaper exists for texture 7 alone.
            UICI::test::writeArchive(data.path(), "ui_skin_3.zip",
                { pictureMember("WallpaperTextureSmall03.png", 0x00FF00u),
                    pictureMember("wallpapertexturesmall01.png", 0x00FF00u),
                    pictureMember("WallpaperTextureSmall.p", 0x00FF00u),
                    pictureMember("wallpapertexture07.png", 0xFF0000u), pictureMember("skin_preview.png", 0x0000FFu) });
            // Has no small texture picture, so its preview can come from skin_preview.png alone.
            UICI::test::writeArchive(data.path(), "ui_skin_10.zip", { pictureMember("skin_preview.png", 0x0000FFu) });
            UICI::test::writeArchive(
                data.path(), "ui_skin_2.zip", { pictureMember("WallpaperTextureSmall01.png", 0x00FF00u) });
            // Names too short for the number, and no archive at all.
            std::ofstream(data / "ui_skin_.z") << "not an archive";
            runOn(peer, [this] {
                owner = std::make_unique<PARI::test::COwner>();
                owner->listenToParameter(PARI::ZEL_GUI_STYLE, true);
            });
            // The models are released on the worker, the thread that made them.
            atEnd([this] {
                onUi([this] {
                    for (UIF::CUIFModel* model : held)
                        model->release();
                });
                runOn(peer, [this] { owner.reset(); });
            });
        }
        // The base goes down first, while the archive handler and the file factory still exist.
        void TearDown() override
        {
            CParameterMessagesTest::TearDown();
            zip.reset();
            FSAI::IAbstractFactory::unregisterInstance(&files);
        }
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Returns a model with one reference that belongs to the fixture. Tests must not release
        // it, as held does so at the end.
        template <class M> M* make()
        {
            M* model = nullptr;
            onUi([&] {
                model = new M();
                model->addRef();
            });
            held.push_back(model);
            return model;
        }
        void style(std::int32_t value) { publish(intParameter(PARI::ZEL_GUI_STYLE, value)); }
        // Positions run from 0 up to and including getMax(), so an empty list has to report a
        // maximum below 0. The numbers come back in list order, which lets the tests check the
        // sorting too.
        Numbers numbers(CUIModelSkinChoices* model)
        {
            Numbers out;
            onUi([&] {
                for (float i = 0; i <= model->getMax(); ++i)
                    out.push_back(dynamic_cast<CUISkinItemModel*>(model->getItemModel(i))->getNumber());
            });
            return out;
        }
        float valueOf(CUIModelSkinChoices* model)
        {
            float value = 0;
            onUi([&] { value = model->getValue(); });
            return value;
        }

        // Declared before files, whose constructor takes this folder's path; members are built in
        // the order of declaration and destroyed in reverse.
        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        std::unique_ptr<PLA::CZIPFileHandler> zip;
        std::unique_ptr<PARI::test::COwner> owner;
        std::vector<UIF::CUIFModel*> held;
    };

    // Checks the arithmetic between style, skin and texture. A part that is zero or negative reads
    // as 1, so style 0 is skin 1 with texture 1.
    TEST_F(UICUtilSkins, TheStyleHoldsSkinAndTexture)
    {
        EXPECT_EQ(GuiStyle::skinOf(0), 1);
        EXPECT_EQ(GuiStyle::textureOf(0), 1);
        EXPECT_EQ(GuiStyle::skinOf(-250), 1);
        EXPECT_EQ(GuiStyle::textureOf(307), 7);
        // With no published style there is nothing to combine, and the result is 1 whatever skin
        // or texture is asked for.
        EXPECT_EQ(GuiStyle::withTexture(7), 1) << "no style published";
        EXPECT_EQ(GuiStyle::withSkin(2), 1);
        style(305);
        // The part that is not chosen stays: from 305, texture 7 gives 307 and skin 2 gives 205.
        EXPECT_EQ(GuiStyle::withTexture(7), 307);
        EXPECT_EQ(GuiStyle::withSkin(2), 205);
        // The skin part of 7 is 0 and reads as 1. Choosing texture 3 therefore gives 103 and not
        // 3, while choosing skin 2 keeps the 7 and gives 207.
        style(7);
        EXPECT_EQ(GuiStyle::withTexture(3), 103);
        EXPECT_EQ(GuiStyle::withSkin(2), 207);
        // Names of any length: too short for the rule, or without digits.
        for (const char* name : { "", "ui_skin_", "ui_skin_.z", "ui_skin_x.zip", "ui" })
            EXPECT_EQ(GuiStyle::numberIn(name, 8, 4, "%li"), -1) << name;
        // The 8 skips the characters of "ui_skin_" and the 4 those of ".zip", which leaves "10" to
        // be read as the number.
        EXPECT_EQ(GuiStyle::numberIn("ui_skin_10.zip", 8, 4, "%li"), 10);
    }

    TEST_F(UICUtilSkins, TexturesComeFromTheCurrentSkinsPreviewsInNumberOrder)
    {
        CUIModelTextures* textures = make<CUIModelTextures>();
        EXPECT_EQ(numbers(textures), Numbers {}) << "no style: no textures";
        EXPECT_EQ(valueOf(textures), -1.0F);

        UICI::test::CCountingListener listener;
        // The listener is a local object and the model outlives it, so it must be removed before
        // the test returns.
        onUi([&] { textures->addListener(&listener); });
        style(303);
        EXPECT_EQ(listener.take(), 1);
        EXPECT_EQ(numbers(textures), (Numbers { -1, 1, 3 })) << "a name too short has no number";
        // The value is a position, not a texture number: texture 3 stands at position 2 of -1, 1,
        // 3.
        EXPECT_EQ(valueOf(textures), 2.0F);
        onUi([&] {
            auto* first = dynamic_cast<CUITexturePresentationModel*>(textures->getItemModel(1.0F));
            EXPECT_STREQ(first->getTextProvider()->getText(), "1");
            EXPECT_EQ(first->previewPath(), "ui_skin_3.zip|WallpaperTextureSmall01.png");
            EXPECT_NE(first->getBitmapProvider(), nullptr);
            // Position 0 is the entry without a number, and it has no picture.
            EXPECT_EQ(textures->getItemModel(0.0F)->getBitmapProvider(), nullptr);
            EXPECT_EQ(textures->getItemModel(3.0F), nullptr);
            // Position 1 is texture 1, which gives 301 with the current skin 3. The next two calls
            // lie just past the end and before the start of the list and must send nothing.
            textures->setValue(1.0F);
            textures->setValue(3.0F);
            textures->setValue(-1.0F);
        });
        EXPECT_EQ(owner->take(), (Seen { { 335, "301 " } })) << "only choices inside the list";
        style(305);
        // Skin 3 has no small picture for texture 5. The value is then 5 itself, beyond the
        // maximum of 2, so no entry of the list is taken for the current one.
        EXPECT_EQ(valueOf(textures), 5.0F) << "a texture the skin lacks: its number";
        style(205);
        EXPECT_EQ(numbers(textures), (Numbers { 1 })) << "another skin: read anew";
        onUi([&] { textures->removeListener(&listener); });
    }

    TEST_F(UICUtilSkins, SkinsAreTheSkinArchivesInNumberOrder)
    {
        CUIModelThemes* themes = make<CUIModelThemes>();
        // The order follows the numbers, with 10 after 3; sorting by file name would put it first.
        // The file that is no archive still gets an entry, as -1.
        EXPECT_EQ(numbers(themes), (Numbers { -1, 2, 3, 10 }));
        EXPECT_EQ(valueOf(themes), -1.0F);
        style(305);
        // Style 305 means skin 3, which stands at position 2.
        EXPECT_EQ(valueOf(themes), 2.0F);
        onUi([&] {
            auto* ten = dynamic_cast<CUIThemePresentationModel*>(themes->getItemModel(3.0F));
            EXPECT_EQ(ten->getSkinFile(), "ui_skin_10.zip");
            // Skin 10 lacks this entry, yet the next check expects a picture, so the model has to
            // fall back on the skin's general preview.
            EXPECT_EQ(ten->getPreviewEntry(), "WallpaperTextureSmall01.png");
            EXPECT_NE(ten->getBitmapProvider(), nullptr) << "the skin's own preview";
            EXPECT_NE(themes->getItemModel(2.0F)->getBitmapProvider(), nullptr);
            EXPECT_EQ(themes->getItemModel(0.0F)->getBitmapProvider(), nullptr) << "not an archive";
            // Position 1 is skin 2. The texture part of the current style stays, so 305 leads to
            // 205 here and 307 to 207 below.
            themes->setValue(1.0F);
        });
        style(307);
        onUi([&] { themes->setValue(1.0F); });
        EXPECT_EQ(owner->take(), (Seen { { 335, "205 " }, { 335, "207 " } }));
        // Adds an archive after the list was read. Unlike the textures, the skins are not read
        // again on a change of style, so skin 4 stays out.
        UICI::test::writeArchive(data.path(), "ui_skin_4.zip", { pictureMember("skin_preview.png", 0x0000FFu) });
        style(405);
        EXPECT_EQ(numbers(themes), (Numbers { -1, 2, 3, 10 })) << "the skins, once read, stay";
    }

    TEST_F(UICUtilSkins, TheBackgroundIsTheWallpaperOfTheStyle)
    {
        EXPECT_FALSE(CUIBackgroundImagePresentationModel::exists());
        // The path is worked out from the number alone, before a model exists or a style is
        // published.
        EXPECT_EQ(CUIBackgroundImagePresentationModel::wallpaperPath(307), "ui_skin_3.zip|wallpapertexture07.png");
        auto* background = make<CUIBackgroundImagePresentationModel>();
        UICI::test::CCountingListener listener;
        auto* icon = new UIF::CUIFStreamedBitmapProvider("");
        // Two panels use this provider without owning it for the test, so a reference is held
        // until both are gone.
        icon->addRef();
        onUi([&] {
            EXPECT_TRUE(CUIBackgroundImagePresentationModel::exists());
            EXPECT_EQ(background->getBitmapProvider(), nullptr) << "no style yet";
            background->addListener(&listener);
        });
        style(307);
        EXPECT_EQ(listener.take(), 1);
        onUi([&] {
            UIF::IUIFBitmapProvider* wallpaper = background->getBitmapProvider();
            ASSERT_NE(wallpaper, nullptr);
            // Asking again under the same style must give the same provider, not a second one for
            // the same picture.
            EXPECT_EQ(background->getBitmapProvider(), wallpaper);

            // A panel with an icon gets the wallpaper as its background when it is about to be
            // drawn.
            UIF::CUIFPanel withIcon(0, 0, 800, 480);
            withIcon.getVisualAspect(0)->getIconBitmap()->setProvider(icon);
            background->beforeDraw(&withIcon);
            EXPECT_EQ(withIcon.getVisualAspect(0)->findBackgroundBitmap()->getProvider(), wallpaper);

            UIF::CUIFPanel plain(0, 0, 800, 480);
            // Gives the panel without an icon a background first, so the null below shows that
            // beforeDraw cleared it and not that it was empty all along.
            plain.getVisualAspect(0)->getBackgroundBitmap()->setProvider(icon);
            background->beforeDraw(&plain);
            EXPECT_EQ(plain.getVisualAspect(0)->findBackgroundBitmap()->getProvider(), nullptr);
        });
        // Skin 3 has wallpaper 7 but no 5, so the provider of the previous style must not be
        // handed out any longer.
        style(305);
        onUi([&] {
            EXPECT_EQ(background->getBitmapProvider(), nullptr) << "the skin has no texture 5";
            background->removeListener(&listener);
            // The fixture still holds the first background model, so this one breaks the rule of a
            // single instance.
            delete new CUIBackgroundImagePresentationModel();
        });
        EXPECT_EQ(takeAssertions().size(), 1U) << "a second instance is fatal";
        icon->release();
    }

    TEST_F(UICUtilSkins, TheBitmapStreamFactoryHandsOutTheModels)
    {
        onUi([&] {
            CUIBitmapStreamFactory factory;
            UIF::CUIFPresentationModel* background = factory.getBackgroundImageModel();
            // Asking twice gives the same model, as a second instance would raise an assertion.
            EXPECT_EQ(factory.getBackgroundImageModel(), background);
            EXPECT_TRUE(CUIBackgroundImagePresentationModel::exists());
            for (UIF::CUIFValueModel* model : { factory.createThemesModel(), factory.createTexturesModel() }) {
                ASSERT_NE(dynamic_cast<CUIModelSkinChoices*>(model), nullptr);
                // The test keeps neither list model; taking and dropping one reference lets go of
                // it again.
                model->addRef();
                model->release();
            }
        });
        // The test never releases the background model, so it has to go together with the factory
        // at the end of the step above.
        EXPECT_FALSE(CUIBackgroundImagePresentationModel::exists());
    }

} // namespace
} // namespace UICUtil
