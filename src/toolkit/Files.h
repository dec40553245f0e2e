#pragma once
// Reading and writing the program's own small files (options, pictures)
// without being held up or misled by what a path may name instead: a FIFO,
// a device, a folder or a file of any size.

#include <QByteArray>
#include <QString>

namespace tk {

// The bytes of the regular file at `path` when it holds at most `maxBytes`;
// false for anything else (missing, not a regular file, larger, unreadable).
// Never waits for a writer.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes);

// Puts `bytes` in the regular file at `path`, readable and writable by its
// owner only: a new file is written beside it and renamed into place, so a
// reader sees the old contents or the new, never half. A missing file is
// made; a link to a regular file is followed (the file it names is
// replaced, the link stays). Anything else (a device, a FIFO, a folder, a
// dangling link) is left untouched and refused. `error`, when given, says
// why it failed.
bool writeRegularFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Makes the file or folder at `path` its owner's only (0600, a folder 0700);
// a link is not followed. True when it is so afterwards, or when nothing is
// there.
bool restrictToOwner(const QString &path);

} // namespace tk
