#pragma once

namespace UICEby {

// The embroidery sub-application as its actions see it. The hook does
// nothing unless a sub-application overrides it. UI thread.
class IUICEbyApp {
public:
    IUICEbyApp() = default;
    IUICEbyApp(const IUICEbyApp&) = delete;
    IUICEbyApp& operator=(const IUICEbyApp&) = delete;
    virtual ~IUICEbyApp() = default;

    virtual void onSelectHoopRequested() {}
};

} // namespace UICEby
