#pragma once

namespace UICEby {

class CUICEbyCombinedDesign;

// The embroidery sub-application as its actions see it. The hook does
// nothing unless a sub-application overrides it. UI thread.
class IUICEbyApp {
public:
    IUICEbyApp() = default;
    IUICEbyApp(const IUICEbyApp&) = delete;
    IUICEbyApp& operator=(const IUICEbyApp&) = delete;
    virtual ~IUICEbyApp() = default;

    virtual void onSelectHoopRequested() {}
    // The design document it owns.
    virtual CUICEbyCombinedDesign* getDocument() const = 0;
};

} // namespace UICEby
