#pragma once

#include <cstdint>

namespace UICEby {

// What the embroidery control asks of the shaper, which exists once per
// process or not at all. The embroidery sub-application's assembly derives
// the real shaper and installs it. UI thread.
class IUICEbyShaper {
public:
    IUICEbyShaper() = default;
    IUICEbyShaper(const IUICEbyShaper&) = delete;
    IUICEbyShaper& operator=(const IUICEbyShaper&) = delete;
    virtual ~IUICEbyShaper() = default;

    virtual void startShaping() = 0;
    // Kind 3 drops the preview design and the shaper's designs.
    virtual void endShaping(std::int32_t kind) = 0;

    // The process's shaper, or none; not owned.
    static IUICEbyShaper* getInstance() { return slot(); }
    static void setInstance(IUICEbyShaper* shaper) { slot() = shaper; }

private:
    static IUICEbyShaper*& slot()
    {
        static IUICEbyShaper* instance = nullptr;
        return instance;
    }
};

} // namespace UICEby
