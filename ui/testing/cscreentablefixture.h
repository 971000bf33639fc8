#pragma once

// For tests: a window's generated tree built over a recording binder on the
// UI worker, its images from a face archive of test colours read through
// the bitmap stream factory. The tree is freed while the kit still exists.

#include "ui/testing/cfacearchive.h"
#include "ui/testing/crecordingscreenbinder.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifwidget.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace UIMRX::test {

class CScreenTableFixture : public UICI::test::CUIKitWorkerFixture {
protected:
    using SFace = UICI::test::CFaceArchive::SFace;
    // From a test's SetUp: the archive of faces, then the tree the builder
    // makes, after prepare has set the binder's models up.
    void setUpTree(std::initializer_list<SFace> archive, std::function<UIF::CUIFWidget*(IScreenBinder&)> build,
        const std::function<void()>& prepare = {})
    {
        faces = std::make_unique<UICI::test::CFaceArchive>(archive);
        CUIKitWorkerFixture::SetUp();
        onUi([&] {
            factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
            factory->initialize(UICI::CUIConfirmationTokenPtr());
            if (prepare)
                prepare();
            tree = build(binder);
        });
        atKitEnd([this] {
            onUi([this] {
                // A press a test left goes with its button.
                UIF::CUIFClickable::resetPressedFeedback();
                if (tree->parent() != nullptr)
                    tree->parent()->removeChild(tree, false);
                delete tree;
                drain();
                factory.reset();
            });
        });
    }
    void TearDown() override
    {
        CUIKitWorkerFixture::TearDown();
        faces.reset();
    }
    // Shows the tree on the screen; on the UI thread.
    void show()
    {
        root->addChild(tree, false);
        drain();
    }

    std::unique_ptr<UICI::test::CFaceArchive> faces;
    std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    CRecordingScreenBinder binder;
    UIF::CUIFWidget* tree = nullptr;
};

} // namespace UIMRX::test
