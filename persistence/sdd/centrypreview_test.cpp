/*
 * Checks the preview loader on real files in a temporary data folder, read through the Win32-style
 * file access factory. Tests write small files beside an imagined entry, load its preview into the
 * fixture's property set and compare the stored bytes. The set lasts for a whole test, so a test
 * that loads several entries must empty it in between.
 */
#include "persistence/sdd/centrypreview.h"

#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/testing/Isolation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace SDD {
namespace {

    class CEntryPreviewTest : public ::testing::Test {
    protected:
        // The byte array of the property, empty when there is none.
        std::string bytesOf(PARI::PARAM_ID id)
        {
            PARI::CParameter* member = properties.find(id);
            const PARI::CVariant* value = member != nullptr ? member->getValue(PARI::LAYER_TEMP, true) : nullptr;
            if (value == nullptr || !value->isByteArray())
                return {};
            const BTI::CByteArray& bytes = value->getByteArray();
            return std::string(reinterpret_cast<const char*>(bytes.getData()), bytes.getLength());
        }

        // Declared before files, which is constructed from its path.
        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        PARI::CRwParamSet properties;
    };

    TEST_F(CEntryPreviewTest, TheFirstImageInOrderAndTheColourFileAreTaken)
    {
        data.folder().write("Designs/D.exp", "stitches");
        data.folder().write("Designs/D.png", "\x89PNG image");
        // The explicit length of 11 keeps the zero byte and all that follows it; without it the
        // string would end after "BM". The zero also shows that the image is handled as bytes and
        // not as text.
        data.folder().write("Designs/D.bmp", std::string("BM\0\x01 bitmap", 11));
        data.folder().write("Designs/D.inf", "colours");
        loadEntryPreview("D.exp", "Designs", &properties, &files);

        const std::string preview = bytesOf(PARI::ZEL_THUMBNAIL);
        ASSERT_EQ(preview.substr(0, 3), "bmp");
        {
            // The inner block closes the stream, so the file is complete on disk before cmp reads
            // it.
            std::ofstream out(data / "preview.bin", std::ios::binary);
            out << preview.substr(3);
        }
        const std::string compare
            = "cmp -s '" + (data / "preview.bin").string() + "' '" + (data / "Designs" / "D.bmp").string() + "'";
        // cmp -s prints nothing and exits with 0 only when both files are identical.
        EXPECT_EQ(std::system(compare.c_str()), 0) << "the BMP file's bytes follow the letters";
        EXPECT_EQ(bytesOf(PARI::EBY_DESIGN_COLOR_INFORMATION), "colours");

        // Properties already there are kept.
        data.folder().write("Designs/D.gif", "GIF89a");
        // With the BMP gone, a new search would find the PNG, so letters that still read "bmp"
        // prove that the first preview was kept.
        std::remove((data / "Designs" / "D.bmp").c_str());
        loadEntryPreview("D.exp", "Designs", &properties, &files);
        EXPECT_EQ(bytesOf(PARI::ZEL_THUMBNAIL).substr(0, 3), "bmp");
    }

    TEST_F(CEntryPreviewTest, TheTypeDecidesWhatIsLookedFor)
    {
        struct CCase {
            const char* entry;
            bool preview, colours;
        };
        data.folder().write("P.png", "png");
        data.folder().write("P.inf", "inf");
        data.folder().write("PAT.png", "png");
        data.folder().write("PAT.inf", "inf");
        for (const CCase& c : {
                 // P.png and P.inf exist for all the P entries, so the differences come from the
                 // type alone. "P.EXP" shows that the type's letter case is ignored.
                 CCase { "P.usd", true, false },
                 CCase { "P.EXP", true, true },
                 CCase { "P.dst", false, false },
                 CCase { "PAT", true, false }, // four characters or fewer: no type
                 CCase { "Q.exp", false, false },
             }) {
            SCOPED_TRACE(c.entry);
            // Without this the properties of the previous case would still be found, and the
            // loader would skip its search.
            properties.removeAll();
            loadEntryPreview(c.entry, "", &properties, &files);
            EXPECT_EQ(properties.contains(PARI::ZEL_THUMBNAIL), c.preview);
            EXPECT_EQ(properties.contains(PARI::EBY_DESIGN_COLOR_INFORMATION), c.colours);
        }
        // A null set or null factory makes the loader return at once; the test only has to get
        // past both calls.
        loadEntryPreview("P.exp", "", nullptr, &files);
        loadEntryPreview("P.exp", "", &properties, nullptr);
    }

    TEST_F(CEntryPreviewTest, AWholeFileIsReadBehindItsSpareBytesOrNotAtAll)
    {
        data.folder().write("a.bin", "abc");
        data.folder().write("empty.bin", "");
        std::optional<BTI::CByteArray> bytes = readWholeFile("a.bin", files, 2);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->getData()) + 2, bytes->getLength() - 2), "abc");
        EXPECT_EQ(bytes->getLength(), 5u);
        // An empty file gives no array at all, not one that holds just the two spare bytes.
        EXPECT_FALSE(readWholeFile("empty.bin", files, 2));
        EXPECT_FALSE(readWholeFile("missing.bin", files, 0));
        EXPECT_FALSE(readWholeFile("..\\..\\etc\\passwd", files, 0)) << "outside the data folder";
    }

} // namespace
} // namespace SDD
