// The dialog "Add PCX File(s)" opens, with the window's own filter, must also offer the upper-case
// names that DOS-era files carry. Checked on the dialog the program builds, never executed here.
#include "app/qt/AddFilesDialog.h"
#include "helpers/QtDialogs.h"
#include "support/TempTree.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include <gtest/gtest.h>

namespace {

TEST(AddFilesFilter, TheDialogOffersPcxNamesInAnyLetterCase)
{
    TempTree tree;
    tree.file("lower.pcx");
    tree.file("UPPER.PCX");
    tree.file("Mixed.Pcx");
    tree.file("other.txt");

    const auto dialog = makeOpenFilesDialog(nullptr, addFilesDialogTitle(), addFilesFilter());
    dialog->setDirectory(tree.root());
    auto *model = dialog->findChild<QFileSystemModel *>();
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
