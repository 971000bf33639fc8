#pragma once

#include <cstdint>

namespace UICEby {

// What the embroidery control asks of endless embroidery: the snapshot taken
// before a fill, the repeats with their markers, and the reference link point
// of a stitch-out. The embroidery sub-application's assembly derives the real
// object. UI thread.
class IUICEbyEndlessEby {
public:
    IUICEbyEndlessEby() = default;
    IUICEbyEndlessEby(const IUICEbyEndlessEby&) = delete;
    IUICEbyEndlessEby& operator=(const IUICEbyEndlessEby&) = delete;
    virtual ~IUICEbyEndlessEby() = default;

    virtual void restoreSnapshot() = 0;
    virtual void discardSnapshot() = 0;
    virtual void createRepeats() = 0;
    virtual void addMarkers() = 0;
    virtual void selectReferenceLinkPoint(std::int32_t type) = 0;
};

} // namespace UICEby
