#include "app/qt/Skin.h"

#include "core/Failure.h"
#include "core/ProgramFolder.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>

namespace {
// Frames are group boxes and plain QFrames; list and text views derive from QFrame too but are
// no frames in this sense.
bool takesButtonFaceColour(const QWidget *widget)
{
    return qobject_cast<const QRadioButton *>(widget) || qobject_cast<const QCheckBox *>(widget)
        || qobject_cast<const QGroupBox *>(widget) || qobject_cast<const QLabel *>(widget)
        || widget->metaObject() == &QFrame::staticMetaObject;
}

// Only the window and group boxes fill their own background; the others are drawn over their
// container, which already shows the colour.
void paintBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    if (widget->isWindow() || qobject_cast<QGroupBox *>(widget))
        widget->setAutoFillBackground(true);
}
} // namespace

QString SkinFilePath()
{
    return BesideProgram(QString::fromUtf8(Folders::SkinFile));
}

void ApplySkin(QWidget *window)
{
    const QString path = SkinFilePath();
    if (!QFileInfo(path).isFile())
        return;

    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    paintBackground(window, buttonFace);
    for (QWidget *child : window->findChildren<QWidget *>())
        if (takesButtonFaceColour(child))
            paintBackground(child, buttonFace);

    QFile skin(path);
    if (!skin.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Could not read the skin %1: %2").arg(path, skin.errorString()).toStdString());
    window->setStyleSheet(QString::fromUtf8(skin.readAll()));
}
