#include "ui/uicutil/cuifthumbnailbitmapprovider.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frame/bti/cbytearray.h"
#include "parameters/pari/cvariant.h"
#include "peg/PegBitmap.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/testing/cuifkitfixture.h"

namespace UIF {
namespace {

    class UIFThumbnailBitmapProvider : public test::CUIFKitFixture {
    protected:
        // A parameter whose default is the byte array.
        static PARI::CParameterPtr holding(const test::Bytes& bytes)
        {
            auto* array = new BTI::CByteArray(static_cast<std::uint32_t>(bytes.size()));
            std::memcpy(array->getData(), bytes.data(), bytes.size());
            return PARI::CParameterPtr(
                new PARI::CParameter(static_cast<PARI::PARAM_ID>(100), new PARI::CVariant(array)));
        }
        void release(CUIFThumbnailBitmapProvider* provider)
        {
            provider->addRef();
            provider->release();
        }
        test::CTestStreamFactory factory;
    };

    TEST_F(UIFThumbnailBitmapProvider, OneProviderPerNameFromTheParametersBytes)
    {
        CUIFThumbnailBitmapProvider* first
            = CUIFThumbnailBitmapProvider::getThumbnailProvider("thumb_a", holding(test::pngBuffer(12, 9, 0x112233u)));
        EXPECT_EQ(CUIFThumbnailBitmapProvider::getThumbnailProvider("thumb_a", PARI::CParameterPtr()), first);
        PegBitmap* bitmap = first->getBitmap();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, 12);
        EXPECT_EQ(bitmap->height, 9);
        release(first);
    }

    TEST_F(UIFThumbnailBitmapProvider, WithoutDecodableBytesThePlaceholderShows)
    {
        const PARI::CParameterPtr cases[] = {
            PARI::CParameterPtr(),
            PARI::CParameterPtr(
                new PARI::CParameter(static_cast<PARI::PARAM_ID>(100), new PARI::CVariant(std::int32_t { 3 }))),
            holding(test::Bytes { 'p', 'n', 'g', 1, 2, 3, 4, 5 }),
        };
        int n = 0;
        for (const PARI::CParameterPtr& parameter : cases) {
            SCOPED_TRACE(n);
            const std::string name = "thumb_" + std::to_string(n++);
            CUIFThumbnailBitmapProvider* provider
                = CUIFThumbnailBitmapProvider::getThumbnailProvider(name.c_str(), parameter);
            PegBitmap* bitmap = provider->getBitmap();
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->width, 8) << "the factory's 8 x 8 placeholder";
            EXPECT_EQ(bitmap->height, 8);
            release(provider);
        }
    }

} // namespace
} // namespace UIF
