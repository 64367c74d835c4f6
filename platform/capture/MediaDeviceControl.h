#pragma once
// One image setting of a camera (brightness, contrast, white balance): what it supports and
// its value. Every call answers false or an unsupported capability instead of failing.

struct MediaDeviceControlCapabilities
{
    bool Supported = false;
    double Min = 0;
    double Max = 0;
    double Step = 0;
    double Default = 0;
    bool AutoModeSupported = false;
};

class MediaDeviceControl
{
public:
    virtual ~MediaDeviceControl() = default;

    virtual MediaDeviceControlCapabilities Capabilities() const = 0;
    virtual bool TrySetAuto(bool value) = 0;
    virtual bool TryGetAuto(bool& value) const = 0;
    virtual bool TryGetValue(double& value) const = 0;
    virtual bool TrySetValue(double value) = 0;
};

// The control of a setting the camera does not have.
class AbsentMediaDeviceControl : public MediaDeviceControl
{
public:
    MediaDeviceControlCapabilities Capabilities() const override { return {}; }
    bool TrySetAuto(bool) override { return false; }
    bool TryGetAuto(bool&) const override { return false; }
    bool TryGetValue(double&) const override { return false; }
    bool TrySetValue(double) override { return false; }
};
