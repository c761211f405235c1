// The codec manager's mutex functions. Each takes a pthread_mutex_t and returns 1 on success, 0 on failure.
#pragma once

#include <pthread.h>

namespace quarn {

inline int CMInitializeMutex(void* mutex) { return !pthread_mutex_init(static_cast<pthread_mutex_t*>(mutex), nullptr); }
inline int CMDeleteMutex(void* mutex) { return !pthread_mutex_destroy(static_cast<pthread_mutex_t*>(mutex)); }
inline int CMMutexLock(void* mutex) { return !pthread_mutex_lock(static_cast<pthread_mutex_t*>(mutex)); }
inline int CMMutexUnlock(void* mutex) { return !pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex)); }
inline int CMIsValidMutex(void* /*mutex*/) { return 1; }

}  // namespace quarn
