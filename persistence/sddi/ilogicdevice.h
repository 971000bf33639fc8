#pragma once

// What the storage-device interfaces declare for a device and its callers.
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "persistence/sddi/ilogicdevicerequest.h"
