#pragma once
// The device as the firmware describes it (/sys/class/dmi/id), and a stable identifier that
// does not reveal the machine: a salted hash of its machine id.
#include <QString>

class DeviceInfo
{
public:
    static constexpr const char* DMI_FOLDER = "/sys/class/dmi/id";

    explicit DeviceInfo(QString dmiFolder = QString::fromLatin1(DMI_FOLDER));

    // The user's name for the computer (the pretty host name, else the host name).
    QString FriendlyName() const;
    // Empty when the firmware does not say or the files cannot be read.
    QString SystemProductName() const;
    QString SystemManufacturer() const;

    // 32 hexadecimal digits, the same on every run on this machine; empty without a machine id.
    static QString MachineIdHash();

private:
    QString ReadDmi(const QString& name) const;
    QString _dmiFolder;
};
