/*
 * Checks the drop rules at the file list's edge. DropActionFor accepts only data that carries
 * local file URLs, and it turns a proposed move into a copy. DroppedPaths returns those local
 * paths in the order the source gave them.
 */
#include "filelist/DragAndDrop.h"

#include "support/FilesData.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DropActions, OnlyLocalFilesAreAcceptedAndAlwaysAsACopy)
{
    QMimeData text;
    text.setText("/tmp/a.pcx");
    QMimeData web;
    web.setUrls({QUrl("https://example.org/a.pcx")});
    QMimeData image;
    image.setImageData(QImage(4, 4, QImage::Format_RGB32));
    const auto files = filesData({"/tmp/a.pcx"});

    const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    EXPECT_EQ(DropActionFor(&text, Qt::CopyAction, all), Qt::IgnoreAction);
    EXPECT_EQ(DropActionFor(&web, Qt::CopyAction, all), Qt::IgnoreAction);
    EXPECT_EQ(DropActionFor(&image, Qt::CopyAction, all), Qt::IgnoreAction);
    EXPECT_EQ(DropActionFor(nullptr, Qt::CopyAction, all), Qt::IgnoreAction);
    // A source told "moved" might delete its originals; the files stay where they are.
    EXPECT_EQ(DropActionFor(files.get(), Qt::MoveAction, all), Qt::CopyAction);
    // A link is kept when it is both the proposed action and the only allowed one.
    EXPECT_EQ(DropActionFor(files.get(), Qt::LinkAction, Qt::LinkAction), Qt::LinkAction);
}

TEST(DropActions, PathsComeInTheSourcesOrder)
{
    const auto files = filesData({"/b/2.pcx", "/a/1.pcx", "/c/ü 3.pcx"});
    // A web URL is appended after the local ones. It is left out of the result, and the non-ASCII
    // name comes back unchanged.
    files->setUrls(files->urls() << QUrl("https://example.org/x.pcx"));
    EXPECT_EQ(DroppedPaths(files.get()), QStringList({"/b/2.pcx", "/a/1.pcx", "/c/ü 3.pcx"}));
}

} // namespace
