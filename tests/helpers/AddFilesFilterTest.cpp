// The open-file dialog's filter "PCX Files (*.pcx)" must also show the upper-case names that
// DOS-era files carry. Checked on Qt's own dialog widget, which is never executed here.
#include "support/TempTree.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include <gtest/gtest.h>

namespace {

TEST(AddFilesFilter, QtDialogShowsPcxNamesInAnyLetterCase)
{
    TempTree tree;
    tree.file("lower.pcx");
    tree.file("UPPER.PCX");
    tree.file("Mixed.Pcx");
    tree.file("other.txt");

    QFileDialog dialog(nullptr, QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"), tree.root(),
                       QStringLiteral("PCX Files (*.pcx)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);

    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded,
                     [&](const QString &path) { loaded = loaded || path == tree.root(); });
    const QModelIndex folder = model->index(tree.root());
    QElapsedTimer clock;
    clock.start();
    while (!loaded && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(loaded);

    QStringList shown;
    for (int row = 0; row < model->rowCount(folder); ++row) {
        const QModelIndex index = model->index(row, 0, folder);
        // Names the filter rejects stay in the model but are disabled (or hidden, when
        // nameFilterDisables is off); what the user can pick is what is enabled.
        if (model->flags(index).testFlag(Qt::ItemIsEnabled))
            shown.append(model->fileName(index));
    }
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Mixed.Pcx", "UPPER.PCX", "lower.pcx"}));
}

} // namespace
