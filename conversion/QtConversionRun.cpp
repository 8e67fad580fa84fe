#include "conversion/QtConversionRun.h"

#include "conversion/ConverterPayload.h"

#include <QCoreApplication>

QtConversionRun::QtConversionRun(std::unique_ptr<ConversionWindow> window, FailureReporter reportFailure,
                                 std::unique_ptr<TickSource> ticks, QObject *parent)
    : QObject(parent), window_(std::move(window)), loop_(std::move(ticks)),
      run_(*window_, std::move(reportFailure), loop_, process_, {&ConverterPayload::readBytes, &InstallConverter})
{
    run_.onFinished([this] { emit finished(); });
    // Closing the window ends the program at once; a converter then running must not outlive it.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &QtConversionRun::abort);
}

QtConversionRun::~QtConversionRun() = default;
