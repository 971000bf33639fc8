/*
 * Checks when the text provider copies its text and when it only refers to it, and that the model
 * built on it hands the text out and keeps the default flags.
 */
#include "ui/uif/cuifsimpletextprovider.h"

#include <gtest/gtest.h>

#include "ui/uif/cuifsimpletextpresentationmodel.h"

namespace UIF {
namespace {

    TEST(UIFSimpleTextProvider, CopiesOrRefersToTheText)
    {
        const char* empty = "";
        CUIFSimpleTextProvider copiedEmpty(empty, true);
        EXPECT_EQ(copiedEmpty.getText(), nullptr);
        CUIFSimpleTextProvider referenced(empty, false);
        // Compares the pointers and not the characters: without a copy, an empty text stays as it
        // is instead of becoming null.
        EXPECT_EQ(referenced.getText(), empty) << "the caller's text itself";
        CUIFSimpleTextProvider missing(nullptr, true);
        EXPECT_EQ(missing.getText(), nullptr);

        char label[] = "Stitch";
        CUIFSimpleTextProvider copied(label, true);
        // Changing the buffer afterwards shows whether the provider still looks at it.
        label[0] = 'X';
        EXPECT_STREQ(copied.getText(), "Stitch") << "a copy of its own";
        EXPECT_TRUE(copied.isOwned());

        CUIFSimpleTextPresentationModel model("Speed", true);
        ASSERT_NE(model.getTextProvider(), nullptr);
        EXPECT_STREQ(model.getTextProvider()->getText(), "Speed");
        EXPECT_TRUE(model.isEnabled());
        EXPECT_TRUE(model.isVisible());
        EXPECT_FALSE(model.isActive());
    }

} // namespace
} // namespace UIF
