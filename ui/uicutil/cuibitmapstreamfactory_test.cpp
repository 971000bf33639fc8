/*
 * Checks how images, help pages, linked scripts and languages are found, against real ZIP archives
 * and loose files written to a temporary data folder. The fixture creates and drives the factory
 * on one worker thread, and small helpers hide that hop by returning a page, an image or a flag as
 * a plain value to compare. What a name resolves to depends on the archives present, the current
 * language and the GUI style published so far, so a test changes these step by step and asks
 * again; the order of its lines matters. The later tests cover the two models nested in the
 * factory class, which are driven by parameter texts sent from a second thread.
 */
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/uicutiltrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "messaging/cmdi/cmdiregistration.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "peg/PegBitmap.h"
#include "platform/testing/Isolation.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uicutil/cmodellanguages.h"
#include "ui/uicutil/cmodelparamtobitmap.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/iuiftextprovider.h"

namespace UICUtil {
namespace {

    class UICUtilBitmapStreamFactory : public PARI::test::CParameterMessagesTest {
    protected:
        // File access and the ZIP handler are in place before the factory is constructed, since it
        // finds its archives through them. Factory and parameter owner are both made on the
        // worker, because the factory belongs to a single thread.
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            FSAI::IAbstractFactory::registerInstance(&files);
            zip = std::make_unique<PLA::CZIPFileHandler>();
            runOn(worker, [this] {
                factory = std::make_unique<CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
                requests = std::make_unique<PARI::test::COwner>();
                // Listening to the language parameter lets a test collect the change requests that
                // setLanguage sends and count them.
                requests->listenToParameter(PARI::ZEL_CURRENT_LANGUAGE, true);
            });
            // The factory must also be destroyed on the worker. Left to the fixture's destructor,
            // it would go on the test's own thread.
            atEnd([this] {
                runOn(worker, [this] {
                    factory.reset();
                    requests.reset();
                });
            });
        }
        void TearDown() override
        {
            // The ZIP handler goes before the file access is unregistered, the reverse of the
            // order in SetUp.
            CParameterMessagesTest::TearDown();
            zip.reset();
            FSAI::IAbstractFactory::unregisterInstance(&files);
        }

        // A ZIP archive in the data folder holding the members (name, text).
        void archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& members)
        {
            // The names and texts go into raw Python literals, so backslashes arrive unchanged. A
            // text must not contain three single quotes or end in one, as that would close the
            // literal early.
            std::string code = "import zipfile\nz = zipfile.ZipFile(r'''" + (data / name).string() + "''', 'w')\n";
            for (const auto& [member, text] : members)
                code += "z.writestr(r'''" + member + "''', r'''" + text + "''')\n";
            code += "z.close()\n";
            const auto script = data / "fixture.py";
            // The temporary stream is closed at the end of this statement, so the script is
            // complete on disk before Python starts.
            std::ofstream(script) << code;
            // A failed assertion returns from this helper only. The calling test is marked as
            // failed but runs on.
            ASSERT_EQ(std::system(("python3 '" + script.string() + "'").c_str()), 0);
            std::filesystem::remove(script);
        }
        void loose(const std::string& path, const std::string& text)
        {
            std::filesystem::create_directories((data / path).parent_path());
            // Binary mode writes the text byte for byte, which the tests at the exact page size
            // limit depend on.
            std::ofstream(data / path, std::ios::binary) << text;
        }
        std::string page(const char* name)
        {
            // This mark tells a null provider apart from a page whose text is empty.
            std::string text = "<none>";
            runOn(worker, [&] {
                if (UIF::IUIFTextProvider* provider = factory->openPage(name)) {
                    // The text belongs to the provider, so a reference is held until the text has
                    // been copied out.
                    provider->addRef();
                    text = provider->getText() != nullptr ? provider->getText() : "";
                    provider->release();
                }
            });
            return text;
        }
        // The bytes of the image reader, or "<none>".
        std::string image(const char* name)
        {
            std::string bytes = "<none>";
            runOn(worker, [&] {
                // The caller owns the returned reader, and the pointer deletes it on the worker
                // when the lambda ends.
                std::unique_ptr<UIF::IUIFStreamReader> reader(factory->openBitmap(name));
                if (!reader)
                    return;
                bytes = std::string(reader->getType()) + ":";
                std::string body(reader->getSize(), '\0');
                // The string is cut to the count really read, so a short read shows up as a
                // mismatch. A member ICON_X.png holding "graphics" comes back as "png:graphics".
                body.resize(reader->read(body.data(), static_cast<std::uint32_t>(body.size())));
                bytes += body;
            });
            return bytes;
        }
        bool has(const char* name)
        {
            bool found = false;
            runOn(worker, [&] { found = factory->hasBitmap(name); });
            return found;
        }
        void language(const char* name)
        {
            runOn(worker, [&] { factory->setLanguage(name); });
        }

        // The file access factory takes its path from the data folder, so the folder has to be
        // declared first. Members are destroyed in reverse order, which keeps the folder until the
        // end.
        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        std::unique_ptr<PLA::CZIPFileHandler> zip;
        std::unique_ptr<CUIBitmapStreamFactory> factory;
        std::unique_ptr<PARI::test::COwner> requests;
    };

    // Each step adds a source that ranks above those before it, and the expected text changes with
    // it: loose file, scripts archive, English archive, then the archive of the current language.
    TEST_F(UICUtilBitmapStreamFactory, PagesAreSearchedInTheirOrder)
    {
        language("Deutsch");
        EXPECT_EQ(page("t167.htm"), "<body><font color=red>Page t167.htm not found!</font></body>");
        loose("PC_CARD/AppData/t167.htm", "loose");
        EXPECT_EQ(page("t167.htm"), "loose");
        // No language switch is needed here: the scripts archive is found although the same page
        // was asked for before it existed.
        archive("servicescriptsstandard.zip", { { "t167.htm", "scripts" } });
        EXPECT_EQ(page("t167.htm"), "scripts");
        archive("ui_language_english.zip", { { "t167.htm", "english" } });
        // The earlier lookups have marked the language archives as missing. Switching away and
        // back resets that mark, without which the new archive would go unnoticed.
        language("English");
        language("Deutsch"); // the archives open afresh
        EXPECT_EQ(page("t167.htm"), "english");
        archive("ui_language_deutsch.zip", { { "t167.htm", "deutsch" }, { "t170.png", "picture" } });
        language("English");
        language("Deutsch");
        EXPECT_EQ(page("t167.htm"), "deutsch");
        // The archive has no t170.htm but does have t170.png, so a page is built around the
        // picture.
        EXPECT_EQ(page("t170.htm"), "<body><img src=\"t170.png\"/></body>") << "the page's image in the language";
        // An image name becomes a page around that image without a search: no source in this test
        // holds arrow.png.
        EXPECT_EQ(page("arrow.png"), "<body><img src=\"arrow.png\"/></body>");
        // An empty name gets no provider at all, not the page that reports a missing name.
        EXPECT_EQ(page(""), "<none>");
    }

    TEST_F(UICUtilBitmapStreamFactory, PageNamesCannotLeaveTheLooseFolderNorBecomeMarkup)
    {
        // Both files really exist where a climbing name would land: from PC_CARD\AppData one step
        // up reaches PC_CARD/x.htm and two steps reach x.htm. A name that got through would
        // therefore return "outside".
        loose("x.htm", "outside");
        loose("PC_CARD/x.htm", "outside");
        for (const char* name : { "..\\..\\x.htm", "../x.htm", "V:\\x.htm", "a|x.htm", "..\\x.htm" }) {
            SCOPED_TRACE(name);
            EXPECT_NE(page(name), "outside");
        }
        // The name is quoted inside the page that reports it missing, so its angle brackets have
        // to be escaped or they would act as a link.
        EXPECT_EQ(page("<a href=t2>x</a>"),
            "<body><font color=red>Page &lt;a href=t2&gt;x&lt;/a&gt; not found!</font></body>");
        EXPECT_EQ(page("<b>.png"), "<body><img src=\"&lt;b&gt;.png\"/></body>");

        // No help page comes near a mebibyte: a larger stream is not read.
        loose("PC_CARD/AppData/big.htm", std::string(CUIBitmapStreamFactory::kMaxPageBytes + 1, 'x'));
        EXPECT_EQ(page("big.htm"), "<body><font color=red>Page big.htm not found!</font></body>");
        // The limit itself is still allowed: 1 << 20 is 1048576 bytes, which is read, while the
        // 1048577 bytes above were refused.
        loose("PC_CARD/AppData/fits.htm", std::string(CUIBitmapStreamFactory::kMaxPageBytes, 'x'));
        EXPECT_EQ(page("fits.htm").size(), static_cast<std::size_t>(CUIBitmapStreamFactory::kMaxPageBytes));
    }

    TEST_F(UICUtilBitmapStreamFactory, ImagesComeFromTheSkinFirstAndTheLanguageOnRequest)
    {
        archive("ui_graphics.zip", { { "ICON_X.png", "graphics" }, { "ICON_Y.gif", "gif" } });
        archive("ui_skin_2.zip", { { "ICON_X.png", "skin" } });
        archive("ui_language_english.zip", { { "ICON_X.bmp", "english" } });
        // The skin archive already exists, but no GUI style has been published, so the graphics
        // archive answers.
        EXPECT_EQ(image("ICON_X"), "png:graphics");
        publish(intParameter(PARI::ZEL_GUI_STYLE, 200));
        EXPECT_EQ(factory->getSkinName(), "ui_skin_2.zip");
        EXPECT_EQ(image("ICON_X"), "png:skin");
        // The prefix sends the search to the language archive even though the skin has an image of
        // the same name. The type in front comes from the member's extension, here bmp.
        EXPECT_EQ(image("language::ICON_X"), "bmp:english");
        // Skin 2 has no ICON_Y, so the search goes on to the graphics archive.
        EXPECT_EQ(image("ICON_Y"), "gif:gif");
        EXPECT_EQ(image("ICON_Z"), "<none>");
        EXPECT_FALSE(has("ICON_Z")) << "no loose folder";
        loose("PC_CARD/AppData/ICON_Z.gif", "loose");
        EXPECT_EQ(image("ICON_Z"), "gif:loose");
        loose("ICON_W.png", "outside");
        EXPECT_EQ(image("..\\..\\ICON_W"), "<none>");
        // hasBitmap asks the same places in the same order, without opening
        // what it finds.
        for (const char* name : { "ICON_X", "language::ICON_X", "ICON_Y", "ICON_Z", "ICON_V", "..\\..\\ICON_W", "" })
            EXPECT_EQ(has(name), image(name) != "<none>") << name;
    }

    TEST_F(UICUtilBitmapStreamFactory, GuiStylesChooseTheSkinAndTheSecondFlushes)
    {
        // Hundreds pick the skin, as 300 gives skin 3 and 150 gives skin 1. A bare 2 is taken as
        // skin 2, while zero and negative values fall back to skin 1.
        const std::pair<std::int32_t, const char*> styles[] = { { 300, "ui_skin_3.zip" }, { 2, "ui_skin_2.zip" },
            { 0, "ui_skin_1.zip" }, { -5, "ui_skin_1.zip" }, { 150, "ui_skin_1.zip" } };
        for (const auto& [style, name] : styles)
            EXPECT_EQ(CUIBitmapStreamFactory::skinArchiveOf(style), name) << style;

        std::unique_ptr<UIF::CUIFStreamedBitmapProvider> provider;
        runOn(worker, [&] {
            provider = std::make_unique<UIF::CUIFStreamedBitmapProvider>("cached", true);
            std::uint32_t length = 0;
            const std::uint8_t* bytes = factory->getPlaceholderBitmap("cached", length);
            // The assertion leaves only the lambda. The placeholder serves here as any decodable
            // stream, to get a provider into the loaded state.
            ASSERT_TRUE(provider->initFromStream(bytes, length));
        });
        publish(intParameter(PARI::ZEL_GUI_STYLE, 300));
        EXPECT_TRUE(provider->isLoaded()) << "the first style since the start does not flush";
        // From the second style on, loaded images are dropped, because they may have come from the
        // previous skin.
        publish(intParameter(PARI::ZEL_GUI_STYLE, 200));
        EXPECT_FALSE(provider->isLoaded());
        // The provider was made on the worker and is released there too, not at the end of the
        // test body.
        runOn(worker, [&] { provider.reset(); });
    }

    TEST_F(UICUtilBitmapStreamFactory, TheLanguageIsAskedForOnceAndNeverNamesAPath)
    {
        // The factory starts out in English, so this call changes nothing.
        language("English");
        EXPECT_TRUE(requests->take().empty()) << "the current language sends nothing";
        language("Deutsch");
        const auto seen = requests->take();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].id, PARI::ZEL_CURRENT_LANGUAGE);
        EXPECT_EQ(factory->getLanguage(), "Deutsch");
        // Refusals are traced as errors, so the level is set to let errors through for this part
        // and put back afterwards.
        getTraceArea().setLevel(TCSI::eTraceError);
        // The name becomes part of an archive's file name, so separators, a drive colon, a bar and
        // a line break are refused. The language in use then stays as it was, and no change
        // request is sent.
        for (const char* bad : { "x\\..\\..\\PC_CARD\\y", "a/b", "C:x", "a|b", "a\nb" }) {
            language(bad);
            EXPECT_EQ(factory->getLanguage(), "Deutsch") << bad;
        }
        getTraceArea().resetLevel();
        EXPECT_TRUE(requests->take().empty());
        EXPECT_TRUE(traced("language refused")) << "an error";
        // The literal is split because a hex escape takes in every hex digit that follows: written
        // in one piece, the "a" of "ais" would become part of \xE7. Bytes above 127 and spaces are
        // accepted in a name.
        for (const char* good : { "Undefined",
                 "Fran\xE7"
                 "ais",
                 "Old Norse" }) {
            language(good);
            EXPECT_EQ(factory->getLanguage(), good);
        }
    }

    TEST_F(UICUtilBitmapStreamFactory, AMissingImageIsTracedAndGetsThePlaceholder)
    {
        std::uint32_t length = 0;
        const std::uint8_t* bytes = nullptr;
        // The bytes are used after this call has returned and are not freed by the test, so they
        // have to outlive the call.
        runOn(worker, [&] { bytes = factory->getPlaceholderBitmap("nothing_here", length); });
        ASSERT_NE(bytes, nullptr);
        // The stream opens with its type in plain letters. A bare PNG file would start with the
        // byte 0x89 instead.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 3), "png");
        EXPECT_TRUE(traced("CUIBitmapStreamFactory bitmap not found: nothing_here"));
        runOn(worker, [&] {
            UIF::CUIFStreamedBitmapProvider provider;
            ASSERT_TRUE(provider.initFromStream(bytes, length));
            const PegBitmap* bitmap = provider.getBitmap();
            EXPECT_EQ(bitmap->width, 40);
            EXPECT_EQ(bitmap->height, 30);
            // A calm grey face, not a red cross: every colour it shows is a grey.
            ASSERT_TRUE(bitmap->bitsPerPixel == 32 || bitmap->palette != nullptr);
            int coloured = 0;
            for (int y = 0; y < bitmap->height; ++y) {
                for (int x = 0; x < bitmap->width; ++x) {
                    std::uint32_t c = 0;
                    if (bitmap->bitsPerPixel == 32)
                        std::memcpy(&c, bitmap->row(y) + 4 * x, 4);
                    else if (bitmap->bitsPerPixel == 8)
                        c = bitmap->palette[bitmap->row(y)[x]];
                    else
                        c = bitmap->palette[(bitmap->row(y)[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F];
                    // A pixel is grey when its three colour bytes are equal; the top byte is
                    // ignored. In the four-bit case above, the left pixel is the high half of a
                    // byte: 0x3A gives index 3 for an even x and 10 for an odd one.
                    const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                    coloured += r != g || g != b ? 1 : 0;
                }
            }
            EXPECT_EQ(coloured, 0);
        });
    }

    TEST_F(UICUtilBitmapStreamFactory, LinkedScriptsLoadOnlyFromInsideTheDataFolder)
    {
        // The script below names a composite command, which has to be registered before it can be
        // created from its text. Its command list is empty, so running it has no effect.
        CMDI::registerCommands();
        const std::string script = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"0\"></Commands>"
                                   "</CCmdComposite></OBJECT>";
        archive("servicescriptsstandard.zip", { { "t.xml", script } });
        // The same script beside the data folder, loose and in an archive.
        const std::string stem = data.path().filename().string();
        // The outside files carry the temporary folder's own name, which keeps them apart from
        // files of other runs in the same parent folder.
        const std::filesystem::path looseOutside = data.path().parent_path() / (stem + "_x.xml");
        const std::filesystem::path zipOutside = data.path().parent_path() / (stem + "_x.zip");
        std::ofstream(looseOutside) << script;
        // The helper writes only into the data folder, so the archive is made there and then moved
        // out beside it.
        archive("outside.zip", { { "t.xml", script } });
        std::filesystem::rename(data / "outside.zip", zipOutside);
        const std::pair<std::string, bool> cases[] = {
            { "servicescriptsstandard.zip|t.xml", true },
            { "..\\" + stem + "_x.xml", false },
            { "..\\..\\..\\x.xml", false },
            { "..\\" + stem + "_x.zip|t.xml", false },
            { "../" + stem + "_x.xml", false },
        };
        // Loading is judged by the trace alone, so the records are cleared for each link;
        // otherwise the first failure would count for all later ones.
        for (const auto& [link, loads] : cases) {
            SCOPED_TRACE(link);
            traces->records.clear();
            runOn(worker, [&] { factory->runScript(link.c_str()); });
            EXPECT_EQ(traced("Failed to load"), !loads);
        }
        // These two lie outside the temporary folder and have to be removed by hand.
        std::filesystem::remove(looseOutside);
        std::filesystem::remove(zipOutside);
    }

    // ---- the models beside the factory

    using UICI::test::CCountingListener;

    void publishText(std::int32_t id, const char* text)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(id), new PARI::CVariant(std::string(text)))));
    }

    TEST_F(UICUtilBitmapStreamFactory, TheParameterPictureIsChosenByTheParameterText)
    {
        // The file name is the model's image prefix followed by the parameter text "80 H". The
        // help id is built the same way from the second prefix, giving "needle_80 H".
        loose("PC_CARD/AppData/IconStatusBarIconsNeedleSmallAlternate_80 H.png", "png bytes");
        std::unique_ptr<CUIBitmapStreamFactory::CModelParamToBitmap> model;
        CCountingListener listener;
        runOn(worker, [&] {
            model = std::make_unique<CUIBitmapStreamFactory::CModelParamToBitmap>(
                PARI::ZEL_NEEDLE_NAME, "IconStatusBarIconsNeedleSmallAlternate_", "needle_", true);
            model->addListener(&listener);
            // Until a first value has been published, the model is hidden and has neither picture
            // nor help id.
            EXPECT_FALSE(model->isVisible());
            EXPECT_EQ(model->getBitmapProvider(), nullptr);
            EXPECT_EQ(model->getHelpId(), nullptr);
        });
        // The value is sent from another thread than the model's, and the listener must have been
        // told once by the time it is asked.
        runOn(peer, [] { publishText(PARI::ZEL_NEEDLE_NAME, "80 H"); });
        EXPECT_EQ(listener.take(), 1);
        runOn(worker, [&] {
            auto* picture = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(model->getBitmapProvider());
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->getName(), "IconStatusBarIconsNeedleSmallAlternate_80 H");
            EXPECT_EQ(model->getBitmapProvider(), picture) << "kept until the parameter changes";
            EXPECT_STREQ(model->getHelpId(), "needle_80 H");
            EXPECT_FALSE(model->isActive());
            EXPECT_TRUE(model->isVisible());
        });
        // No picture of that name: the widget shows its active look.
        runOn(peer, [] { publishText(PARI::ZEL_NEEDLE_NAME, "90"); });
        EXPECT_EQ(listener.take(), 1);
        runOn(worker, [&] {
            EXPECT_EQ(model->getBitmapProvider(), nullptr);
            EXPECT_TRUE(model->isActive());
            EXPECT_STREQ(model->getHelpId(), "needle_90");
            EXPECT_STREQ(model->getTextProvider()->getText(), "90");
            // The model is destroyed on the worker, after the listener on the test's stack has
            // been taken off.
            model->removeListener(&listener);
            model.reset();
        });
    }

    TEST_F(UICUtilBitmapStreamFactory, TheLanguagesAreTheLanguageArchivesOfTheDataFolder)
    {
        // The image bytes are not a valid picture. The test asks only whether a provider exists,
        // so nothing tries to decode them.
        archive("ui_language_english.zip", { { "languagenormal.png", "not decoded here" } });
        archive("ui_language_deutsch.zip", { { "t1.htm", "seite" } });
        // An archive without the language prefix must not be listed: two entries give a maximum of
        // 1, not 2.
        archive("ui_graphics.zip", { { "x.png", "x" } });
        // The lower-case text differs from the display name "English", which is why the value
        // further down is -1.
        runOn(peer, [] { publishText(PARI::ZEL_CURRENT_LANGUAGE, "english"); });
        runOn(worker, [this] {
            UIF::CUIFValueModel* languages = factory->createLanguagesModel();
            ASSERT_NE(languages, nullptr);
            languages->addRef();
            CCountingListener listener;
            languages->addListener(&listener);
            EXPECT_EQ(languages->getMin(), 0.0F);
            EXPECT_EQ(languages->getMax(), 1.0F);
            std::vector<std::string> names;
            // The order of the archives is not assumed: the index of Deutsch is noted while
            // walking the list, and the names are sorted before they are compared.
            std::int32_t deutsch = -1;
            for (float v = 0.0F; v <= 1.0F; v += 1.0F) {
                auto* item = dynamic_cast<CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel*>(
                    languages->getItemModel(v));
                ASSERT_NE(item, nullptr);
                names.push_back(item->getTextProvider()->getText());
                if (names.back() == "Deutsch") {
                    deutsch = static_cast<std::int32_t>(v);
                    EXPECT_EQ(item->getBitmapProvider(), nullptr) << "its archive has no button images";
                } else {
                    EXPECT_NE(item->getBitmapProvider(), nullptr);
                    // A selected entry asks for the pressed image, which this archive lacks, so
                    // its provider becomes null.
                    item->setSelected(true);
                    EXPECT_EQ(item->getBitmapProvider(), nullptr) << "no pressed image";
                }
            }
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string> { "Deutsch", "English" }));
            EXPECT_EQ(languages->getItemModel(2.0F), nullptr);
            // The text must match a name exactly.
            EXPECT_EQ(languages->getValue(), -1.0F);

            languages->setValue(static_cast<float>(deutsch));
            EXPECT_EQ(factory->getLanguage(), "Deutsch");
            EXPECT_EQ(languages->getValue(), static_cast<float>(deutsch));
            EXPECT_EQ(listener.take(), 1);
            // A value beyond the list is kept and reported to the listener, but leaves the
            // language alone.
            languages->setValue(5.0F);
            EXPECT_EQ(languages->getValue(), 5.0F);
            EXPECT_EQ(listener.take(), 1);
            EXPECT_EQ(factory->getLanguage(), "Deutsch");
            // The listener lives on this lambda's stack, so it is taken off before it goes out of
            // scope.
            languages->removeListener(&listener);
            languages->release();
        });
    }

    TEST(UICUtilLanguageNames, TheDisplayNameIsTheArchiveNameBetweenItsMarkAndExtension)
    {
        using CModel = CUIBitmapStreamFactory::CModelLanguages;
        // The prefix and the extension are removed and the first letter alone is raised, so "old
        // norse" becomes "Old norse". Without an extension nothing is cut from the end, and an
        // empty rest stays empty.
        EXPECT_EQ(CModel::displayNameOf("ui_language_english.zip"), "English");
        EXPECT_EQ(CModel::displayNameOf("ui_language_old norse.zip"), "Old norse");
        EXPECT_EQ(CModel::displayNameOf("ui_language_ab"), "Ab");
        EXPECT_EQ(CModel::displayNameOf("ui_language_"), "");
    }

} // namespace
} // namespace UICUtil
