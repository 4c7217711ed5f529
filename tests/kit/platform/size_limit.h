// Makes writes beyond a file size fail, as they do on a full disk, for as long as it lives.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace kep {

class SizeLimit {
public:
    /// `whenExceeded` handles the signal that a write past the limit raises; SIG_IGN makes the
    /// write fail.
    SizeLimit(rlim_t bytes, sighandler_t whenExceeded = SIG_IGN)
        : m_handler{std::signal(SIGXFSZ, whenExceeded)} {
        getrlimit(RLIMIT_FSIZE, &m_old);
        const rlimit limit{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    SizeLimit(const SizeLimit&) = delete;
    SizeLimit& operator=(const SizeLimit&) = delete;

private:
    sighandler_t m_handler;
    rlimit m_old{};
};

}  // namespace kep
