#pragma once
// Raises an integer busy counter of a page by one for the life of the scope: the counter
// goes up before the first awaited call and comes down in a final step whether or not the
// operation failed. The counter is written through its property setter, so it notifies.
#include <QByteArray>
#include <QObject>
#include <QPointer>

class BusyScope
{
public:
    BusyScope(QObject* owner, const char* counterProperty);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // Lowers the counter now instead of at the end of the scope.
    void Release();

private:
    static void Adjust(QObject* owner, const QByteArray& property, int delta);

    QPointer<QObject> _owner;
    QByteArray _property;
    bool _released = false;
};
