#pragma once

#include <QCursor>
#include <QString>

// Loads a Windows cursor (.cur) or icon (.ico) file as a pointer. The picture comes through Qt's
// ICO image reader; a .cur file's hot spot is taken from its directory entry (an .ico file's hot
// spot is its top-left corner). Throws Failure when the file is not a picture.
QCursor LoadCursorFile(const QString &path);
