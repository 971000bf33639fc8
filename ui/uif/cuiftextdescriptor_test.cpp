#include "ui/uif/cuiftextdescriptor.h"

#include <gtest/gtest.h>

#include "frame/osswin32/cassertprobe.h"
#include "peg/PegFont.h"
#include "ui/uif/iuiffontprovider.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {
namespace {

class CFonts : public IUIFFontProvider {
public:
    const PegFont* getFont(std::int32_t index) override
    {
        asked.push_back(index);
        return &font;
    }
    PegFont font;
    std::vector<std::int32_t> asked;
};

class CText : public IUIFTextProvider {
public:
    const char* getText() override { return "x"; }
};

TEST(UIFTextDescriptor, FontsFromTheProviderElseBuiltIn)
{
    OSSWin32::CAssertProbe probe;
    for (std::int32_t index : {0, 1, 2})
        EXPECT_EQ(CUIFTextDescriptor::getFont(index), peg::builtinFont13()) << index;
    for (std::int32_t index : {3, 4, 5, 8, -1})
        EXPECT_EQ(CUIFTextDescriptor::getFont(index), peg::builtinFont16()) << index;
    EXPECT_EQ(CUIFTextDescriptor().getFontRecord(), peg::builtinFont16());
    {
        CFonts fonts;
        EXPECT_EQ(IUIFFontProvider::getInstalled(), &fonts);
        EXPECT_EQ(CUIFTextDescriptor().getFontRecord(), &fonts.font);
        EXPECT_EQ(fonts.asked, std::vector<std::int32_t>{5}) << "the default text font";
        {
            CFonts second;
            EXPECT_EQ(probe.count(), 1) << "one provider at a time";
            EXPECT_EQ(IUIFFontProvider::getInstalled(), &second);
        }
        EXPECT_EQ(IUIFFontProvider::getInstalled(), nullptr);
    }
    EXPECT_EQ(CUIFTextDescriptor::getFont(0), peg::builtinFont13());
}

TEST(UIFTextDescriptor, HoldsItsProviderWithOneReference)
{
    OSSWin32::CAssertProbe probe;
    auto* text = new CText;
    text->addRef();
    {
        CUIFTextDescriptor descriptor;
        descriptor.setText(text, CUIFAlignment(0, 2, 2, 3, false), CUIFColor(1, 2, 3, 0), peg::builtinFont13());
        descriptor.setTextProvider(text);
        EXPECT_EQ(text->getRefCount(), 2);
        CUIFTextDescriptor copy(descriptor);
        EXPECT_EQ(text->getRefCount(), 3);
        EXPECT_EQ(copy.getAlignment(), CUIFAlignment(0, 2, 2, 3, false));
        EXPECT_EQ(copy.getColor(), CUIFColor(1, 2, 3, 0));
        EXPECT_EQ(copy.getFontRecord(), peg::builtinFont13());
        copy.setTextProvider(nullptr);
        EXPECT_EQ(text->getRefCount(), 2);
    }
    EXPECT_EQ(text->getRefCount(), 1);
    text->release();
    EXPECT_EQ(probe.count(), 0);
}

} // namespace
} // namespace UIF
