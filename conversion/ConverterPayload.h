#pragma once

#include <QByteArray>
#include <QString>

// The converter pcx2png travels inside the program as resource 101 of type "CUSTOM" and is written
// out for each conversion run into the user's private folder inside the temporary folder.
namespace ConverterPayload {

// The resource's path in the program's resources.
QString resourcePath();

// The whole of the resource as one byte block. Throws Failure when this build carries none.
QByteArray read();

// Where the converter is run from: <temporary folder>/valdremo-<uid>/pcx2png. Creates nothing.
QString installPath();

// Makes the private folder safe and puts the block at installPath() with its run bit. A regular
// file of ours already there is kept when it holds exactly these bytes; anything else is replaced
// in one step (written beside it, then renamed over it), so a half-written converter is never run.
// Returns the path. Throws Failure when the folder is unsafe or the file cannot be written.
QString install(const QByteArray &block);

// Deletes the converter file, read-only or not; never fails.
void remove(const QString &path);

} // namespace ConverterPayload
