// Preloaded into a program under test: fsync first sends the process the
// signal numbered in ZAF_FSYNC_SIGNAL, so that the program is ended while the
// file it writes is still its temporary one, at the same place every run.
#include <dlfcn.h>

#include <csignal>
#include <cstdlib>

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (const char* sig = std::getenv("ZAF_FSYNC_SIGNAL")) std::raise(std::atoi(sig));
    return real(fd);
}
