/*
 * Sources, tokens and registrations all work on one shared CancellationState, whose flag goes from
 * false to true and is not reset. A source sets it directly, by timer or through a linked parent
 * token, and the thread that sets it runs the callbacks. Tokens read the flag or add callbacks,
 * and a registration takes its callback out again when disposed or destroyed.
 */
#include "platform/system/Cancellation.h"

#include "platform/system/Errors.h"

#include <QTimer>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace detail {

class CancellationState
{
public:
    std::atomic_bool cancelled{false};
    std::mutex mutex;
    std::map<quint64, std::function<void()>> callbacks; // ordered by registration
    // Ids start at 1 because 0 marks a registration that holds nothing.
    quint64 nextId = 1;
    std::unique_ptr<QTimer> timer;
    std::vector<CancellationTokenRegistration> parentLinks;

    void Cancel()
    {
        // The exchange lets only the first caller through, so the callbacks are not run twice.
        if (cancelled.exchange(true))
            return;
        std::map<quint64, std::function<void()>> toRun;
        {
            std::lock_guard lock(mutex);
            toRun.swap(callbacks);
        }
        // Runs with the lock released: a callback may register or dispose on this same state,
        // which would deadlock if the mutex were still held.
        for (auto& [id, callback] : toRun)
            callback();
    }
};

} // namespace detail

using detail::CancellationState;

CancellationTokenRegistration::CancellationTokenRegistration(std::weak_ptr<CancellationState> state, quint64 id)
    : _state(std::move(state)), _id(id)
{
}

// Leaves the other with id 0, so its destructor does not remove the callback that now belongs
// here.
CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0))
{
}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept
{
    if (this != &other) {
        Dispose();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

CancellationTokenRegistration::~CancellationTokenRegistration()
{
    Dispose();
}

void CancellationTokenRegistration::Dispose()
{
    if (_id == 0)
        return;
    if (auto state = _state.lock()) {
        std::lock_guard lock(state->mutex);
        state->callbacks.erase(_id);
    }
    _id = 0;
    _state.reset();
}

bool CancellationToken::IsCancellationRequested() const
{
    return _state && _state->cancelled.load();
}

void CancellationToken::ThrowIfCancellationRequested() const
{
    if (IsCancellationRequested())
        throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const
{
    if (!_state || !callback)
        return {};
    {
        std::lock_guard lock(_state->mutex);
        // Checked under the lock. Cancel sets the flag before it locks to take the callbacks, so
        // one added here while the flag is false is still picked up; when it is true, the callback
        // runs at once below.
        if (!_state->cancelled.load()) {
            const quint64 id = _state->nextId++;
            _state->callbacks.emplace(id, std::move(callback));
            return CancellationTokenRegistration(_state, id);
        }
    }
    callback();
    return {};
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource()
{
    Dispose();
}

void CancellationTokenSource::ThrowIfDisposed() const
{
    if (_disposed)
        throw ObjectDisposedException(QStringLiteral("CancellationTokenSource"));
}

void CancellationTokenSource::Cancel()
{
    ThrowIfDisposed();
    _state->Cancel();
}

void CancellationTokenSource::CancelAfter(std::chrono::milliseconds delay)
{
    ThrowIfDisposed();
    if (_state->cancelled)
        return;
    if (!_state->timer) {
        _state->timer = std::make_unique<QTimer>();
        _state->timer->setSingleShot(true);
        // The state owns the timer, so a strong pointer in its handler would form a cycle and keep
        // both alive.
        std::weak_ptr<CancellationState> weak = _state;
        QObject::connect(_state->timer.get(), &QTimer::timeout, [weak] {
            if (auto state = weak.lock())
                state->Cancel();
        });
    }
    // Starting again restarts the wait: 1000 ms asked for a second time after 400 ms fires at 1400
    // ms.
    _state->timer->start(delay);
}

bool CancellationTokenSource::IsCancellationRequested() const
{
    return _state->cancelled.load();
}

CancellationToken CancellationTokenSource::Token() const
{
    ThrowIfDisposed();
    return CancellationToken(_state);
}

// Does not cancel: it drops a pending time-out and the links to parents, while tokens already
// handed out keep reading the flag.
void CancellationTokenSource::Dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    _state->timer.reset();
    _state->parentLinks.clear();
}

std::unique_ptr<CancellationTokenSource> CancellationTokenSource::CreateLinkedTokenSource(
    std::initializer_list<CancellationToken> tokens)
{
    auto source = std::make_unique<CancellationTokenSource>();
    std::weak_ptr<CancellationState> weak = source->_state;
    for (const auto& token : tokens) {
        auto registration = token.Register([weak] {
            if (auto state = weak.lock())
                state->Cancel();
        });
        // Registering on a cancelled token has already run the callback, so the remaining tokens
        // cannot change anything.
        if (source->_state->cancelled)
            break;
        source->_state->parentLinks.push_back(std::move(registration));
    }
    return source;
}
