#pragma once

#include "conversion/ConversionWindow.h"
#include "conversion/ProgressDisplay.h"
#include "conversion/TickSource.h"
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
    QString text() const override { return text_; }
    void setText(const QString &text) override
    {
        text_ = text;
        texts.append(text);
        if (onText)
            onText(text);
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
        RecordingBar bar;
        std::function<void(const QString &)> onMessage;
    };

    explicit FakeConversionWindow(State &state) : s_(state) {}

    bool isConverting() const override { return s_.converting; }
    void setConverting(bool converting) override { s_.converting = converting; }
    int rowCount() const override { return int(s_.rows.size()); }
    QString rowText(int row) const override
    {
        if (row < 1 || row > s_.rows.size())
            throw Failure("Invalid row");
        return s_.rows[row - 1];
    }
    OutputPlace outputPlace() const override { return s_.place; }
    QString outputFolder() const override { return s_.folder; }
    void setBusy(bool busy) override { s_.busy.append(busy); }
    ProgressDisplay &progressBar() override { return s_.bar; }
    void showMessage(const QString &text) override
    {
        s_.messages.append(text);
        if (s_.onMessage)
            s_.onMessage(text);
    }

private:
    State &s_;
};
