#pragma once

#include "platform/PrivateInstall.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

// The converter pcx2png travels inside the program as resource 101 of type "CUSTOM" and is written
// out for each conversion run into the user's private folder inside the temporary folder.
namespace ConverterPayload {

// The resource's path in the program's resources.
QString resourcePath();

// The whole of the resource as one byte block. Throws Failure when this build carries none.
QByteArray read();
// The same as the core's run takes it.
std::string readBytes();

// The folder the converter is written into: <temporary folder>/valdremo-<uid>. Creates nothing.
QString folderPath();

// Makes the private folder safe and writes the block into a new file of this run's own there,
// owner-only with its run bit, checked byte for byte and held open: the returned file is what a
// launch runs, and dropping it removes the file. Throws Failure when the folder is unsafe (a link,
// not a folder, another user's) or the file cannot be written; nothing is then left to run, and
// nothing inside a refused folder is touched. Files that killed runs left in the folder go first.
std::unique_ptr<PrivateExecutable> install(const QByteArray &block);

} // namespace ConverterPayload
