#pragma once

#include <cstdint>

namespace UICEby {

// The process-wide switches of the embroidery screens that the document and
// its drawings read; the embroidery sub-application writes them from its
// configuration. UI thread.
struct CUICEbySettings {
    // Stop layers are listed one by one: a single design can be deleted.
    bool detailedStopLayerDisplay = false;
    // Designs are drawn in their artistic form (off while the user edits).
    bool artisticView = true;
    // Size of the catalogue thumbnails in pixels.
    std::int32_t thumbnailWidth = 110;
    std::int32_t thumbnailHeight = 110;

    static CUICEbySettings& get();
    // Back to the values above (tests and a new sub-application).
    static void reset();
};

} // namespace UICEby
