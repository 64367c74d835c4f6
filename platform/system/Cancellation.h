#pragma once
// Cooperative cancellation: a source cancels, tokens observe. Callbacks registered on a
// token run synchronously inside Cancel() (or at once when the token is already
// cancelled). Linked sources cancel when any of their parents does.
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>

#include <QtGlobal>

namespace detail {
class CancellationState;
}

class CancellationTokenRegistration
{
public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, quint64 id);
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
    // Unregisters: a callback must not outlive what it points at.
    ~CancellationTokenRegistration();
    void Dispose();

private:
    std::weak_ptr<detail::CancellationState> _state;
    quint64 _id = 0;
};

class CancellationToken
{
public:
    // The token that never cancels.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return _state != nullptr; }
    void ThrowIfCancellationRequested() const;
    [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& other) const { return _state == other._state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

class CancellationTokenSource
{
public:
    CancellationTokenSource();
    virtual ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // Idempotent; callbacks run once, in registration order. Throws ObjectDisposedException
    // after Dispose(), like the token accessor.
    void Cancel();
    // Cancels later on the calling thread's event loop; a later call replaces the delay.
    void CancelAfter(std::chrono::milliseconds delay);
    bool IsCancellationRequested() const;
    CancellationToken Token() const;

    // Releases timers and links to parent tokens. Tokens already handed out keep working.
    void Dispose();
    bool IsDisposed() const { return _disposed; }

    static std::unique_ptr<CancellationTokenSource> CreateLinkedTokenSource(
        std::initializer_list<CancellationToken> tokens);

private:
    void ThrowIfDisposed() const;
    std::shared_ptr<detail::CancellationState> _state;
    bool _disposed = false;
};
