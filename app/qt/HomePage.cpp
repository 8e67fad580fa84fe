/*
 * Opens the home page externally only when an injected draw from 1 to 100 equals seven.
 */
#include "app/qt/HomePage.h"

#include "app/qt/MakerContact.h"
#include "helpers/Dialogs.h"

#include <QRandomGenerator>
#include <QUrl>

int DrawFromSystemRandom()
{
    // The upper bound is exclusive, so draws run from 1 to 100.
    return QRandomGenerator::global()->bounded(1, 101);
}

void OpenHomePageAtRandom(const DrawOneToHundred &draw)
{
    constexpr int luckyNumber = 7;
    if (draw() == luckyNumber)
        dialogs().openExternally(QUrl(QString::fromLatin1(MakerContact::HomePage)));
}
