/*
 * Reads and writes small files through POSIX calls, so that what a path names is checked on the
 * opened descriptor or with lstat before it is used. readRegularFile opens without blocking,
 * checks type and size on the descriptor, and reads into a buffer sized once. writeRegularFile
 * resolves the real target and writes a 0600 temporary file beside it. It syncs that file to disk
 * and renames it over the target. restrictToOwner narrows permissions without following links.
 */
#include "toolkit/Files.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {

bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    // Cleared first, so every false return leaves the output empty.
    bytes->clear();
    if (path.isEmpty())
        return false;
    // Non-blocking: opening a FIFO for reading returns at once instead of
    // waiting for a writer; it is then refused as no regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    // Type and size come from the descriptor already opened, so they describe the file that is
    // actually read. The size is checked before the buffer is allocated.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes;
    QByteArray data;
    if (ok) {
        data.resize(qsizetype(info.st_size));
        qint64 done = 0;
        // A file that grows meanwhile is read only as far as it was.
        while (ok && done < info.st_size) {
            const ssize_t n = ::read(fd, data.data() + done, size_t(info.st_size - done));
            if (n < 0 && errno == EINTR)
                continue;
            // A read of 0 means the file shrank below its measured size, which fails the whole
            // read instead of returning a short buffer.
            ok = n > 0;
            done += n > 0 ? n : 0;
        }
    }
    ::close(fd);
    if (!ok)
        return false;
    *bytes = data;
    return true;
}

namespace {

void fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Loops because write may accept fewer bytes than asked. EINTR retries, and a zero or negative
// return gives false.
bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool writeRegularFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty()) {
        fail(error, QStringLiteral("no file name"));
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    QByteArray target = name;
    struct stat info {};
    // lstat inspects the path itself without following a link. A missing path (ENOENT) keeps the
    // path as given for the target.
    if (::lstat(name.constData(), &info) == 0) {
        // stat follows a link: a dangling one fails here.
        if (S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0) {
            fail(error, QStringLiteral("a link to nothing: ") + path);
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            fail(error, QStringLiteral("not a regular file: ") + path);
            return false;
        }
        // The new file goes beside the file the link names, so that the
        // rename replaces that file and leaves the link as it is.
        char *resolved = ::realpath(name.constData(), nullptr);
        if (!resolved) {
            fail(error, QStringLiteral("cannot resolve ") + path);
            return false;
        }
        // realpath returns the canonical path even for a plain file, so the temporary always sits
        // in the target's real folder, where the rename stays within one file system.
        target = resolved;
        ::free(resolved);
    } else if (errno != ENOENT) {
        fail(error, QStringLiteral("cannot read ") + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }

    // mkstemp replaces the six X's with a unique suffix and creates the file exclusively.
    QByteArray scratch = target + ".XXXXXX";
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0) {
        fail(error, QStringLiteral("cannot write beside ") + QFile::decodeName(target) + QStringLiteral(": ")
                        + QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Permissions are set before any byte is written, and fsync runs before the rename so that the
    // contents are on disk when the file appears under its name.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is captured straight after the write chain, because close may overwrite it. It is
    // reported when that chain failed; otherwise the rename's errno is reported.
    const int written = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(scratch.constData(), target.constData()) == 0)
        return true;
    // On any failure the temporary is removed and the target is left untouched.
    fail(error, QStringLiteral("cannot write ") + QFile::decodeName(target) + QStringLiteral(": ")
                    + QString::fromLocal8Bit(std::strerror(ok ? errno : written)));
    ::unlink(scratch.constData());
    return false;
}

bool restrictToOwner(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // A failed lstat counts as success only when nothing is at the path.
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT;
    // A link is neither followed nor changed, and counts as success.
    if (S_ISLNK(info.st_mode))
        return true;
    const mode_t wanted = S_ISDIR(info.st_mode) ? S_IRWXU : (S_IRUSR | S_IWUSR);
    // The 07777 mask keeps the setuid, setgid and sticky bits, so a file at 04600 is not yet
    // wanted and is set to 0600. A folder at 0755 becomes 0700.
    if ((info.st_mode & 07777) == wanted)
        return true;
    return ::chmod(name.constData(), wanted) == 0;
}

} // namespace tk
