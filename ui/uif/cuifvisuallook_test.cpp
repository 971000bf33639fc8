/*
 * Checks the copying and the emptiness rule of a look with two stub providers. The reference
 * counts serve as evidence of who holds a provider, so each test takes a reference of its own and
 * lets the looks die in an inner block before it gives that reference back.
 */
#include "ui/uif/cuifvisuallook.h"

#include <gtest/gtest.h>

#include "frame/testing/cassertprobe.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/iuifbitmapprovider.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {
namespace {

    class CPicture : public IUIFBitmapProvider {
    public:
        // No picture is needed, since the look is judged by having a provider and not by what that
        // yields.
        PegBitmap* getBitmap() override { return nullptr; }
    };

    class CText : public IUIFTextProvider {
    public:
        const char* getText() override { return "t"; }
    };

    TEST(UIFVisualAspect, ACopyHasDescriptorsOfItsOwnWithTheSameProviders)
    {
        OSSWin32::CAssertProbe probe;
        auto* picture = new CPicture;
        auto* text = new CText;
        // This reference keeps the provider alive after both looks are gone, so that its count can
        // still be read.
        picture->addRef();
        text->addRef();
        {
            CUIFVisualAspect aspect;
            aspect.setState(6);
            aspect.setBorderStyle(7);
            aspect.getBorderColor().setRGB(1, 2, 3);
            aspect.getIconBitmap()->setBitmap(picture, CUIFAlignment(0, 4, 2, 5, true));
            aspect.getIconBitmap()->setDrawMode(3);
            aspect.getSecondTextDescriptor()->setText(text, CUIFAlignment(), CUIFColor(9, 9, 9, 0), nullptr);

            CUIFVisualAspect copy(aspect);
            EXPECT_EQ(copy.getState(), 6);
            EXPECT_EQ(copy.getBorderStyle(), 7);
            EXPECT_EQ(copy.getBorderColor(), aspect.getBorderColor());
            ASSERT_NE(copy.findIconBitmap(), nullptr);
            // The descriptor differs while its provider is the same one: the copy is deep by one
            // level only.
            EXPECT_NE(copy.findIconBitmap(), aspect.findIconBitmap());
            EXPECT_EQ(copy.findIconBitmap()->getProvider(), picture);
            EXPECT_EQ(copy.findIconBitmap()->getAlignment(), CUIFAlignment(0, 4, 2, 5, true));
            EXPECT_EQ(copy.findIconBitmap()->getDrawMode(), 3);
            EXPECT_EQ(copy.findBackgroundBitmap(), nullptr) << "only the parts the source has";
            EXPECT_EQ(copy.findSecondTextDescriptor()->getColor(), CUIFColor(9, 9, 9, 0));
            // Three holders: the test itself, the descriptor in the source and the one in the
            // copy.
            EXPECT_EQ(picture->getRefCount(), 3);
            EXPECT_EQ(text->getRefCount(), 3);

            CUIFVisualAspect& same = copy;
            copy = same;
            EXPECT_EQ(probe.count(), 1) << "copied onto itself";
            EXPECT_TRUE(probe.allFrom("cuifvisualaspect"));
            EXPECT_EQ(copy.findIconBitmap()->getProvider(), picture);
        }
        // Both looks have been destroyed here and must have given back one reference each: 3 - 2 =
        // 1.
        EXPECT_EQ(picture->getRefCount(), 1);
        EXPECT_EQ(text->getRefCount(), 1);
        picture->release();
        text->release();
    }

    TEST(UIFVisualAspect, EmptyUntilSomethingWouldShow)
    {
        auto* text = new CText;
        text->addRef();
        {
            CUIFVisualAspect aspect;
            EXPECT_TRUE(aspect.isEmpty());
            aspect.getBackgroundBitmap();
            aspect.getTextDescriptor()->setTextProvider(text);
            EXPECT_TRUE(aspect.isEmpty()) << "a picture without provider, a text without colour";
            // Black is a colour like others; what counts is that one has been set.
            aspect.getTextDescriptor()->getColor().setRGB(0, 0, 0);
            EXPECT_FALSE(aspect.isEmpty());
            // With the provider gone the text no longer shows, so the border colour alone has to
            // make the look count as filled.
            aspect.getTextDescriptor()->setTextProvider(nullptr);
            aspect.getBorderColor().setRGB(0, 0, 0);
            EXPECT_FALSE(aspect.isEmpty());
        }
        text->release();
    }

} // namespace
} // namespace UIF
