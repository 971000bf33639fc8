// A help page as the HTML panel reads it: parsed into its element tree,
// laid out in a 400-pixel panel, resolved and hit-tested at a few points.

#include "fuzz/cfuzzenvironment.h"
#include "peg/L32Screen.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "ui/uif/cuifhtmlpanel.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    // Text is measured on the kit's screen.
    static L32Screen* screen = [] {
        auto* s = new L32Screen(PegRect(0, 0, 799, 479));
        PegThing::install(s, new PegMessageQueue(), new PegPresentationManager(PegRect(0, 0, 799, 479)));
        return s;
    }();
    (void)screen;
    // Writable and NUL-terminated right after the input, as a page is.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    std::unique_ptr<UIF::CUIFHTMLItem> root(
        UIF::CUIFHTMLPanel::parseDocument(text.data(), static_cast<std::int32_t>(size)));
    root->layout(PegPoint { 0, 0 }, 400);
    root->resolve();
    for (const PegPoint point : { PegPoint { 0, 0 }, PegPoint { 5, 5 }, PegPoint { 200, 30 }, PegPoint { 399, 299 } })
        root->hitTest(point);
    return 0;
}
