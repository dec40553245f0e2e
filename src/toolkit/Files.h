#pragma once
// Reading the program's own small files (options, pictures) without being
// held up by what a path may name instead: a FIFO, a device, a folder or a
// file of any size.

#include <QByteArray>
#include <QString>

namespace tk {

// The bytes of the regular file at `path` when it holds at most `maxBytes`;
// false for anything else (missing, not a regular file, larger, unreadable).
// Never waits for a writer.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes);

} // namespace tk
