#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace juce
{

void CloseOnExec::setOn (int fd)
{
    if (fd < 0)
        return;

    const int flags = ::fcntl (fd, F_GETFD);
    if (flags >= 0)
        ::fcntl (fd, F_SETFD, flags | FD_CLOEXEC);
}

void CloseOnExec::setOnOpenSockets()
{
    DIR* fds = ::opendir ("/proc/self/fd");
    if (fds == nullptr)
        return;

    const int own = ::dirfd (fds);
    while (auto* entry = ::readdir (fds))
    {
        const int fd = (int) std::strtol (entry->d_name, nullptr, 10);
        struct stat st {};
        if (entry->d_name[0] != '.' && fd != own && ::fstat (fd, &st) == 0 && S_ISSOCK (st.st_mode))
            setOn (fd);
    }
    ::closedir (fds);
}

} // namespace juce
