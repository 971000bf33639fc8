#pragma once

namespace UIF {
class CUIFWidget;
}

namespace UICEby {

class CDesignViewMapping;
class CUICEbyModelHoop;

// What the positioning overlay asks of the design view drawer that paints
// it: the mapping of the widget, the drawer's hoop model and a redraw. The
// embroidery drawing derives the real drawer. UI thread.
class IUICEbyDrawer {
public:
    IUICEbyDrawer() = default;
    IUICEbyDrawer(const IUICEbyDrawer&) = delete;
    IUICEbyDrawer& operator=(const IUICEbyDrawer&) = delete;
    virtual ~IUICEbyDrawer() = default;

    // False when the widget cannot show the designs.
    virtual bool setupMapping(UIF::CUIFWidget* widget, CDesignViewMapping& mapping) = 0;
    virtual CUICEbyModelHoop* getHoopModel() = 0;
    virtual void redraw() = 0;
};

} // namespace UICEby
