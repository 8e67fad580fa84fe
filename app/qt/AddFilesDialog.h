#pragma once

#include <QString>

// The open-file dialog of "Add PCX File(s)": its title and the name filter of the files it offers.
inline QString addFilesDialogTitle()
{
    return QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
}

inline QString addFilesFilter()
{
    return QStringLiteral("PCX Files (*.pcx)");
}
