#pragma once

// The events of the embroidery control's state chart. The classes are made
// from tools/tables/uiceby_events.tsv; this header brings in what their
// payloads are.

#include "frame/mmu/crcptr.h"
#include "frame/mmu/ctypedevent.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "ui/uici/cuiconfirmationtoken.h"

#include <cstdint>
#include <string>

namespace UICEby {

using TReaderPtr = MMU::CRcPtr<SDDI::CDeviceCatalogReader>;
using TWriterPtr = MMU::CRcPtr<SDDI::CDeviceCatalogWriter>;

} // namespace UICEby

#include "ui/uiceby/uicebyevents_gen.h"
