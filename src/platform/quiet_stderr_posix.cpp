/*
 * Points the standard error descriptor at /dev/null for the object's lifetime, then puts the saved
 * one back.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/quiet_stderr.h"

namespace velior {

QuietStderr::QuietStderr() : saved(-1)
{
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
        close(saved);
        saved = -1;
    }
    close(nowhere);
}

QuietStderr::~QuietStderr()
{
    if (saved < 0) return;
    // Text still buffered must go to /dev/null before the real descriptor returns.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

}  // namespace velior
