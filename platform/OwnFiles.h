#pragma once

#include <QByteArray>
#include <QString>

// True when path names a regular file (not a link) that belongs to the current user.
bool IsOwnRegularFile(const QString &path);

// Puts block at path in one step: written to a new file beside it, then renamed over it. Whatever
// was there (read-only, someone else's, a link) is replaced, never written into or followed, and
// nobody ever sees a partial file under the real name. Throws Failure on error.
void ReplaceFileAtomically(const QByteArray &block, const QString &path);
