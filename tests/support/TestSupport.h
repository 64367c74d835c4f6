#pragma once
// Helpers shared by the tests.
#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

namespace TestSupport {

// The text of a fixture under tests/fixtures.
QByteArray Fixture(const QString& relativePath);

// Runs a task to its end on a nested event loop (the test's own thread).
template <typename T>
T Run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace TestSupport
