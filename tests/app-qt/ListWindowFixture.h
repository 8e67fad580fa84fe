#pragma once

#include "AppFixture.h"
#include "filelist/FileListModel.h"

#include <memory>

// The real window, shown at a fixed size so that its list has room for the rows the tests act on.
class ListWindowFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        window = std::make_unique<Form1>();
        window->resize(600, 500);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        AppFixture::TearDown();
    }

    // The texts of the list's rows, from the first.
    QStringList rows() const
    {
        QStringList result;
        for (int row = 1; row <= window->FileList->count(); ++row)
            result.append(window->FileList->text(row));
        return result;
    }

    std::unique_ptr<Form1> window;
};
