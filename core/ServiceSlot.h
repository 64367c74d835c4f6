#pragma once
// One lazily made service instance. The first Get builds it; later calls return it whatever
// they pass, until Release. A maker that throws leaves the slot empty, and an instance is
// stored only once it is whole. Meant for the UI thread: no lock.
#include <memory>
#include <utility>

enum class ServiceLifetime
{
    Released, // emptied by ReleaseServiceInstances (sign-out, region change)
    Process   // kept for the whole process
};

template <typename T> class ServiceSlot
{
public:
    explicit ServiceSlot(ServiceLifetime lifetime) : _lifetime(lifetime) {}

    template <typename Maker> std::shared_ptr<T> Get(Maker&& make)
    {
        if (!_instance) {
            std::shared_ptr<T> made = std::forward<Maker>(make)();
            _instance = std::move(made);
        }
        return _instance;
    }

    // Empties the slot unless it lives for the whole process.
    void Release()
    {
        if (_lifetime == ServiceLifetime::Released)
            _instance.reset();
    }

    ServiceLifetime Lifetime() const { return _lifetime; }

private:
    ServiceLifetime _lifetime;
    std::shared_ptr<T> _instance;
};
