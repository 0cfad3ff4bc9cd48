/*
 * Defines rename() and fsync() in the program itself so they are found before the C library's;
 * each asks fails() whether the live State names this call and path, and on a match sets errno and
 * returns -1, else forwards to the next definition found through dlsym(RTLD_NEXT).
 */
#include "FileSystemFaults.h"
#include <QFile>
#include <QFileInfo>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

struct State
{
    TFileSystemFaults::Call call;
    QByteArray path; // absolute, links resolved
    int error;
    int failed = 0;
};
State *g_state = nullptr;

QByteArray resolved(const QString &path)
{
    // canonicalFilePath() is empty for a path that does not exist, so the absolute path stands in
    // and a file still to be created can be named.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
}

bool fails(TFileSystemFaults::Call call, const QByteArray &path)
{
    if (!g_state || g_state->call != call || path != g_state->path)
        return false;
    ++g_state->failed;
    errno = g_state->error;
    return true;
}

template<typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

TFileSystemFaults::TFileSystemFaults(Call call, const QString &path, int error)
{
    assert(!g_state);
    g_state = new State{call, resolved(path), error};
}

TFileSystemFaults::~TFileSystemFaults()
{
    delete g_state;
    g_state = nullptr;
}

int TFileSystemFaults::Failed() const
{
    return g_state->failed;
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    if (g_state && fails(TFileSystemFaults::Call::Rename, resolved(QFile::decodeName(from))))
        return -1;
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    return real(from, to);
}

extern "C" int fsync(int fd)
{
    if (g_state) {
        char link[4096];
        // The descriptor's path comes from its /proc link; readlink ends it with no nul, so
        // exactly n bytes are taken.
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
        if (n > 0 && fails(TFileSystemFaults::Call::Sync, QByteArray(link, int(n))))
            return -1;
    }
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}
