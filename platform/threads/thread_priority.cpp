/*
 * Sets the nice level by Linux thread id; Normal leaves the level as it is.
 */
#include "platform/threads/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace kep {

void SetThreadPriority(ThreadPriority priority) {
    if (priority != ThreadPriority::Normal)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), static_cast<int>(priority));
}

}  // namespace kep
