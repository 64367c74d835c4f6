#pragma once
// Events whose handlers answer back (a Cancel or Handled flag) or may throw. Handlers run
// synchronously on the raising thread, in subscription order; an exception thrown by a
// handler leaves Invoke() and reaches whoever raised the event. Plain notifications are Qt
// signals instead.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

using EventToken = quint64;

template <typename... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) { return Add(nullptr, false, std::move(handler)); }
    // The handler is dropped once its context object is destroyed.
    EventToken Subscribe(const QObject* context, Handler handler)
    {
        return Add(context, true, std::move(handler));
    }

    void Unsubscribe(EventToken token)
    {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                _entries.erase(it);
                return;
            }
        }
    }

    bool HasSubscribers() const
    {
        for (const auto& entry : _entries)
            if (entry->IsLive())
                return true;
        return false;
    }

    // Handlers added while the event runs wait for the next raise; handlers removed while it
    // runs are not called any more.
    void Invoke(Args... args) const
    {
        const auto entries = _entries;
        for (const auto& entry : entries)
            if (entry->IsLive())
                entry->handler(args...);
    }

    // Latest subscriber first, stopping as soon as `done` answers true.
    void InvokeLatestFirst(const std::function<bool()>& done, Args... args) const
    {
        const auto entries = _entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (done())
                return;
            if ((*it)->IsLive())
                (*it)->handler(args...);
        }
    }

private:
    struct Entry
    {
        EventToken token = 0;
        bool hasContext = false;
        QPointer<QObject> context;
        Handler handler;
        bool removed = false;
        bool IsLive() const { return !removed && (!hasContext || !context.isNull()); }
    };

    EventToken Add(const QObject* context, bool hasContext, Handler handler)
    {
        std::erase_if(_entries, [](const auto& entry) { return !entry->IsLive(); });
        auto entry = std::make_shared<Entry>();
        entry->token = _nextToken++;
        entry->hasContext = hasContext;
        entry->context = const_cast<QObject*>(context);
        entry->handler = std::move(handler);
        _entries.push_back(entry);
        return entry->token;
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    EventToken _nextToken = 1;
};
