#pragma once

// The setup window's frames over placeholder faces: the faces the test
// names (each a colour of its own that a probe can look for) in the face
// archive, the real bitmap stream factory over it, a frame compared with
// its pinned reference.

#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/csetupwindowfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX::test {

class CSetupFramesFixture : public CSetupWindowFixture {
protected:
    // The faces of the test, written before the fixture starts.
    virtual std::vector<UICI::test::CFaceArchive::SFace> faceList() const = 0;
    // Python that writes further archives into the data folder; none.
    virtual std::string moreArchives() const { return std::string(); }

    void SetUp() override
    {
        faces = std::make_unique<UICI::test::CFaceArchive>(faceList(), moreArchives());
        CSetupWindowFixture::SetUp();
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
                window->close();
            drain();
            factory.reset();
        });
        CSetupWindowFixture::TearDown();
        faces.reset();
    }
    void start(std::int32_t subMode = 1)
    {
        onUi([=, this] {
            enter(subMode);
            ticks(2);
        });
    }
    void frame(const char* reference)
    {
        paint();
        EXPECT_TRUE(
            platform::testing::matchesReference(*screen, PegRect(0, 0, 799, 479), reference, ZEL_UIMRX_REFERENCE_DIR));
    }
    // The box of the pixels of the colour inside the area (the screen);
    // empty when none is.
    PegRect boxOf(std::uint32_t colour, PegRect area = PegRect(0, 0, 799, 479))
    {
        PegRect box(800, 480, -1, -1);
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                if (pixel(x, y) == colour) {
                    box.left = std::min<std::int16_t>(box.left, static_cast<std::int16_t>(x));
                    box.top = std::min<std::int16_t>(box.top, static_cast<std::int16_t>(y));
                    box.right = std::max<std::int16_t>(box.right, static_cast<std::int16_t>(x));
                    box.bottom = std::max<std::int16_t>(box.bottom, static_cast<std::int16_t>(y));
                }
        return box;
    }

    std::unique_ptr<UICI::test::CFaceArchive> faces;
    std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
};

} // namespace UIMRX::test
