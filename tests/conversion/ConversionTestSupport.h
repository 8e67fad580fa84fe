#pragma once

#include "conversion/TickSource.h"
#include "core/ConversionWindow.h"
#include "core/Failure.h"
#include "support/TempEnvironment.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>

// Ticks only when the test says so.
class ManualTicks final : public TickSource
{
public:
    bool running = false;
    void start() override { running = true; }
    void stop() override { running = false; }
    void fire(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            emit tick();
    }
};

// A progress bar that remembers every value and text it was given, clamped like the real one.
class RecordingBar final : public ProgressDisplay
{
public:
    int value() const override { return value_; }
    void setValue(int value) override
    {
        value_ = std::clamp(value, 0, 100);
        values.append(value_);
    }
    std::string text() const override { return text_.toStdString(); }
    void setText(const std::string &utf8) override
    {
        text_ = QString::fromStdString(utf8);
        texts.append(text_);
        if (onText)
            onText(text_);
    }
    QList<int> values;
    QStringList texts;
    std::function<void(const QString &)> onText; // runs as each text is set

private:
    int value_ = 0;
    QString text_ = QStringLiteral("Progress Bar");
};

using OutputPlace = ConversionWindow::OutputPlace;

// The window as the run sees it, with state the test sets and records it reads.
class FakeConversionWindow final : public ConversionWindow
{
public:
    struct State {
        bool converting = false;
        QStringList rows;
        OutputPlace place = OutputPlace::BesideInput;
        QString folder;
        QList<bool> busy; // every setBusy, in order
        QStringList messages;
        QStringList details;  // the whole list behind each closing message
        QList<bool> underWay; // every setRunUnderWay, in order
        RecordingBar bar;
        std::function<void(const QString &)> onMessage;
    };

    explicit FakeConversionWindow(State &state) : s_(state) {}

    bool isConverting() const override { return s_.converting; }
    void setConverting(bool converting) override { s_.converting = converting; }
    int rowCount() const override { return int(s_.rows.size()); }
    std::string rowText(int row) const override
    {
        if (row < 1 || row > s_.rows.size())
            throw Failure("Invalid row");
        return s_.rows[row - 1].toStdString();
    }
    OutputPlace outputPlace() const override { return s_.place; }
    std::string outputFolder() const override { return s_.folder.toStdString(); }
    void setBusy(bool busy) override { s_.busy.append(busy); }
    ProgressDisplay &progressBar() override { return s_.bar; }
    void setRunUnderWay(bool underWay) override { s_.underWay.append(underWay); }
    void showMessage(const std::string &utf8) override
    {
        const QString text = QString::fromStdString(utf8);
        s_.messages.append(text);
        if (s_.onMessage)
            s_.onMessage(text);
    }
    void showClosingMessage(const std::string &text, const std::string &details) override
    {
        s_.details.append(QString::fromStdString(details));
        showMessage(text);
    }

private:
    State &s_;
};
