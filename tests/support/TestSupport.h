#pragma once
// Helpers shared by the tests.
#include <QByteArray>
#include <QEventLoop>
#include <QRegularExpression>
#include <QString>
#include <QTimer>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace TestSupport {

// The text of a fixture under tests/fixtures.
QByteArray Fixture(const QString& relativePath);

// For QTest::failOnWarning: every warning but the audio backend's complaint that the machine
// has no sound server.
QRegularExpression AnyWarningButNoSoundServer();

namespace detail {
template <typename T>
QCoro::Task<void> Drive(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error, bool& done,
                        QEventLoop& loop)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}
inline QCoro::Task<void> DriveVoid(QCoro::Task<void> task, std::exception_ptr& error, bool& done, QEventLoop& loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}
} // namespace detail

// Runs a task to its end on a nested event loop of the test's own thread, and rethrows
// what it threw. A task still running after the limit fails the test instead of hanging it.
template <typename T>
T Run(QCoro::Task<T>&& task, int limitMs = 60000)
{
    QEventLoop loop;
    bool done = false;
    bool timedOut = false;
    std::exception_ptr error;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    limit.start(limitMs);
    if constexpr (std::is_void_v<T>) {
        detail::DriveVoid(std::move(task), error, done, loop);
        if (!done)
            loop.exec();
        if (timedOut && !done)
            throw std::runtime_error("task did not finish in time");
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        detail::Drive(std::move(task), result, error, done, loop);
        if (!done)
            loop.exec();
        if (timedOut && !done)
            throw std::runtime_error("task did not finish in time");
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace TestSupport
