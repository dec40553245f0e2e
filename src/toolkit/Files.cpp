#include "toolkit/Files.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {

bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    if (path.isEmpty())
        return false;
    // Non-blocking: opening a FIFO for reading returns at once instead of
    // waiting for a writer; it is then refused as no regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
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

} // namespace tk
