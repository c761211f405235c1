// The six functions that a Plenk bundle exports. They may be called in any order and any number of times.
#pragma once

#include "zef/interfaces.h"

namespace quarn {

#pragma GCC visibility push(default)
extern "C" {

ZEFResult Plenk2Startup(IZEFUnknown* host);
ZEFResult Plenk2RegisterPlugin(IZEFUnknown* host, IZEFPluginDefinition** out);
ZEFResult Plenk2RegisterComponent(IZEFUnknown* host, uint32_t index, IZEFComponentDefinition** out);
ZEFResult Plenk2GetClassFactory(IZEFUnknown* host, const _zefUID& clsid, const _zefUID& iid, void** out);
/// Fails while any object of the bundle is alive.
ZEFResult Plenk2CanUnloadNow(IZEFUnknown* host);
ZEFResult Plenk2Shutdown(IZEFUnknown* host);
}
#pragma GCC visibility pop

}  // namespace quarn
