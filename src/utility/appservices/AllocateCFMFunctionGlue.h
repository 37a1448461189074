#pragma once

// The glue an extension library calls a callback through. This platform has one calling
// convention, so the glue is the function itself: an entry of the callback table is non-null
// exactly when its function exists.
template <class F> F* AllocateCFMFunctionGlue(F* function) {
    return function;
}
