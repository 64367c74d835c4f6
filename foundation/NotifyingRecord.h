#pragma once
// The base of every record that pages display: each notifying setter raises
// PropertyChanged with the property's name, also when the value does not change, and the
// property's own NOTIFY signal for QML bindings.
//
// Notifying records are owned through std::shared_ptr (lists hold std::shared_ptr<T>;
// QML sees the raw QObject* through the list models) and never get a QObject parent.
#include <QObject>
#include <QString>
#include <memory>

namespace JsonMapper::detail {
class FreshRecord;
}

class NotifyingRecord : public QObject, public std::enable_shared_from_this<NotifyingRecord>
{
    Q_OBJECT
public:
    NotifyingRecord();
    ~NotifyingRecord() override;

    // Raises PropertyChanged with the given name; handlers run synchronously on this thread.
    void OnPropertyChanged(const QString& name);

signals:
    void PropertyChanged(const QString& name);

protected:
    // While the JSON reader fills a record it has just made, nothing can be connected to it
    // yet: the setters store without raising events that no one could receive.
    bool IsBeingRead() const { return _beingRead; }

private:
    friend class JsonMapper::detail::FreshRecord;
    bool _beingRead = false;
};
