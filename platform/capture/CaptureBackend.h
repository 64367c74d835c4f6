#pragma once
// Where cameras come from: the system's (Qt Multimedia), or a test's fake.
#include "platform/capture/CaptureTypes.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class MediaCapture;

class CaptureBackend
{
public:
    virtual ~CaptureBackend() = default;

    // The devices of the class; none when the list cannot be read.
    virtual QCoro::Task<std::optional<QList<DeviceInformation>>> FindAllAsync(DeviceClass deviceClass) = 0;
    virtual std::unique_ptr<MediaCapture> CreateMediaCapture() = 0;

    // The system's, unless a test installed another.
    static CaptureBackend& Current();
    // Null restores the system's.
    static void SetCurrent(CaptureBackend* backend);
};

