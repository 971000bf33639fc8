#pragma once

namespace UEPI {
class IDesign;
}
namespace UIF {
class CUIFWidget;
}

namespace UICEby {

class CDesignViewMapping;

// What the document asks of its drawing: the stop layers of a design drawn
// into a widget through a mapping (the thumbnails). The embroidery drawing
// derives the real one; until it is installed the document draws nothing.
// UI thread, or the thread that holds the document's lock.
class IUICEbyDocumentDrawing {
public:
    IUICEbyDocumentDrawing() = default;
    IUICEbyDocumentDrawing(const IUICEbyDocumentDrawing&) = delete;
    IUICEbyDocumentDrawing& operator=(const IUICEbyDocumentDrawing&) = delete;
    virtual ~IUICEbyDocumentDrawing() = default;

    // Every stop layer of the design, of every design for the combined one.
    virtual void drawStopLayers(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, UEPI::IDesign* design)
        = 0;
};

} // namespace UICEby
