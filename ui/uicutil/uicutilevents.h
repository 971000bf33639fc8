#pragma once

// The events of the shared UI models' state charts. The classes are made
// from tools/tables/uicutil_events.tsv; this header brings in what their
// payloads are.

#include "frame/mmu/crcptr.h"
#include "frame/mmu/ctypedevent.h"
#include "parameters/pari/cparameter.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cpropertyset.h"
#include "ui/uici/cmsguicmessageboxshow.h"
#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uicutil/cnodepresentationmodel.h"

#include <cstdint>
#include <string>

namespace SDDI {
class ILogicDevice;
}

namespace UICUtil {

using TPropertySetPtr = MMU::CRcPtr<SDDI::CPropertySet>;
using TReaderPtr = MMU::CRcPtr<SDDI::CDeviceCatalogReader>;
using TWriterPtr = MMU::CRcPtr<SDDI::CDeviceCatalogWriter>;
using TMessageBoxShowPtr = MMU::CRcPtr<const UICI::CMsgUICMessageBoxShow>;
using TNodeModelPtr = MMU::CRcPtr<CNodePresentationModel>;

} // namespace UICUtil

#include "ui/uicutil/uicutilevents_gen.h"
