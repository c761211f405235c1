// What the block transforms return. A call that fails has written nothing.
#pragma once

namespace quarn {

enum TransformResult : int {
    kTransformOk = 0,
    kTransformNotImplemented = 1,
    kTransformNotReady = -1,  ///< Also for settings that the class does not serve.
    kTransformNullPointer = -2,
};

}  // namespace quarn
