#pragma once
// A fixed authentication key that the service's operator issues: a process-wide setting of
// a client class, read and changed from any thread. Its value is, in this order, the one
// set at run time (until the next deployment is applied), the deployment's (Config's
// "Keys" entry of that name), and the placeholder default. Nothing here prints it; keep it
// out of log lines and messages.
#include "core/Config.h"

#include <QString>
#include <mutex>
#include <optional>

class RestKeySetting
{
public:
    RestKeySetting(QString defaultValue, const char* deploymentName)
        : _default(std::move(defaultValue)), _deploymentName(QLatin1String(deploymentName))
    {
    }

    QString Value() const
    {
        const quint64 generation = Config::DeploymentGeneration();
        {
            std::scoped_lock lock(_mutex);
            if (_value && _generation == generation)
                return *_value;
        }
        const QString deployed = Config::ClientKey(_deploymentName);
        return deployed.isNull() ? _default : deployed;
    }
    void Set(QString value)
    {
        const quint64 generation = Config::DeploymentGeneration();
        std::scoped_lock lock(_mutex);
        _value = std::move(value);
        _generation = generation;
    }
    // Back to the deployment's key, or the default.
    void Reset()
    {
        std::scoped_lock lock(_mutex);
        _value.reset();
    }
    const QString& DefaultValue() const { return _default; }

private:
    const QString _default;
    const QString _deploymentName;
    mutable std::mutex _mutex;
    std::optional<QString> _value;
    quint64 _generation = 0;
};
