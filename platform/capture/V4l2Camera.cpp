/*
 * Finds a camera's V4L2 node, opens it and presents its image settings as controls that turn each
 * call into an ioctl. FindNode yields a path, Open wraps the descriptor in a shared camera, and
 * Controller passes that shared pointer to each control, so the descriptor is closed only after
 * the last control has let go. Device access goes through V4l2Io::Current(), looked up at each
 * call, so the V4l2Io that opened a descriptor has to be still in place when it is used and
 * closed.
 */
#include "platform/capture/V4l2Camera.h"

#include "platform/capture/V4l2Io.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <linux/videodev2.h>

namespace {

class V4l2Control : public MediaDeviceControl
{
public:
    // An autoId of 0 means the setting has no automatic mode; the auto calls then fail without
    // reaching the device.
    V4l2Control(std::shared_ptr<V4l2Camera> camera, quint32 id, quint32 autoId)
        : _camera(std::move(camera)), _id(id), _autoId(autoId)
    {
    }

    MediaDeviceControlCapabilities Capabilities() const override
    {
        MediaDeviceControlCapabilities capabilities;
        v4l2_queryctrl query{};
        query.id = _id;
        // A control that the driver does not know or has disabled leaves the struct at its
        // defaults, with none of the range fields filled in.
        if (V4l2Io::Current().Ioctl(_camera->Descriptor(), VIDIOC_QUERYCTRL, &query) < 0 ||
            (query.flags & V4L2_CTRL_FLAG_DISABLED))
            return capabilities;
        capabilities.Supported = true;
        capabilities.Min = query.minimum;
        capabilities.Max = query.maximum;
        capabilities.Step = query.step;
        capabilities.Default = query.default_value;
        if (_autoId) {
            v4l2_queryctrl autoQuery{};
            autoQuery.id = _autoId;
            // The automatic switch is a separate V4L2 control, so its absence does not make the
            // setting itself unsupported.
            capabilities.AutoModeSupported =
                V4l2Io::Current().Ioctl(_camera->Descriptor(), VIDIOC_QUERYCTRL, &autoQuery) >= 0 &&
                !(autoQuery.flags & V4L2_CTRL_FLAG_DISABLED);
        }
        return capabilities;
    }

    bool TrySetAuto(bool value) override
    {
        if (!_autoId)
            return false;
        return Set(_autoId, value ? 1 : 0);
    }

    bool TryGetAuto(bool& value) const override
    {
        qint32 raw = 0;
        if (!_autoId || !Get(_autoId, raw))
            return false;
        value = raw != 0;
        return true;
    }

    bool TryGetValue(double& value) const override
    {
        qint32 raw = 0;
        if (!Get(_id, raw))
            return false;
        value = raw;
        return true;
    }

    bool TrySetValue(double value) override
    {
        // std::lround has no defined result for NaN or infinity, so they are refused before the
        // conversion. Halves round away from zero: 4600.5 is sent as 4601.
        if (!std::isfinite(value))
            return false;
        return Set(_id, static_cast<qint32>(std::lround(value)));
    }

private:
    bool Get(quint32 id, qint32& value) const
    {
        v4l2_control control{};
        control.id = id;
        if (V4l2Io::Current().Ioctl(_camera->Descriptor(), VIDIOC_G_CTRL, &control) < 0)
            return false;
        value = control.value;
        return true;
    }
    bool Set(quint32 id, qint32 value)
    {
        v4l2_control control{};
        control.id = id;
        control.value = value;
        return V4l2Io::Current().Ioctl(_camera->Descriptor(), VIDIOC_S_CTRL, &control) >= 0;
    }

    // Shared ownership keeps the descriptor open for as long as this control exists. The camera
    // holds no reference back, so there is no cycle.
    std::shared_ptr<V4l2Camera> _camera;
    quint32 _id;
    quint32 _autoId;
};

} // namespace

QString V4l2Camera::FindNode(const QString& cameraId, const QString& description, int ordinal)
{
    if (cameraId.startsWith(QLatin1String("/dev/")))
        return cameraId;
    V4l2Io& io = V4l2Io::Current();
    int seen = 0;
    QString refused;
    for (const QString& node : io.Nodes()) {
        const int fd = io.Open(node.toLocal8Bit());
        // The first refusal is remembered, but the search goes on because a later node may still
        // match by name.
        if ((fd == -EACCES || fd == -EPERM) && refused.isEmpty())
            refused = node;
        if (fd < 0)
            continue;
        v4l2_capability capability{};
        const bool ok = io.Ioctl(fd, VIDIOC_QUERYCAP, &capability) >= 0;
        // Closed before the result is judged, so the early exits below cannot leak the descriptor.
        io.Close(fd);
        if (!ok)
            continue;
        // With V4L2_CAP_DEVICE_CAPS set, capabilities covers the whole device and device_caps just
        // this node. Testing the former would let a camera's metadata node pass as a capture node.
        const quint32 caps =
            (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE))
            continue;
        const QString card = QString::fromUtf8(reinterpret_cast<const char*>(capability.card),
                                               qstrnlen(reinterpret_cast<const char*>(capability.card),
                                                        sizeof(capability.card)));
        // The && counts a node only when its name matches. For ordinal 1 and two cameras of one
        // name, the first compares 0 with 1 and raises seen to 1; the second compares 1 with 1 and
        // is returned.
        if (card == description && seen++ == ordinal)
            return node;
    }
    // A node that refuses us cannot tell its name: the camera may well be that one.
    return refused;
}

std::shared_ptr<V4l2Camera> V4l2Camera::Open(const QString& path, OpenResult& result)
{
    // Set first, so that the empty path and open errors other than a refusal report NotFound
    // without further code.
    result = OpenResult::NotFound;
    if (path.isEmpty())
        return {};
    const int fd = V4l2Io::Current().Open(path.toLocal8Bit());
    if (fd == -EACCES || fd == -EPERM) {
        result = OpenResult::AccessDenied;
        return {};
    }
    if (fd < 0)
        return {};
    result = OpenResult::Opened;
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<V4l2Camera>(new V4l2Camera(fd));
}

V4l2Camera::~V4l2Camera()
{
    V4l2Io::Current().Close(_fd);
}

// self must be the shared pointer that owns this camera, since the controls use it for their
// descriptor.
std::unique_ptr<VideoDeviceController> V4l2Camera::Controller(const std::shared_ptr<V4l2Camera>& self) const
{
    return std::make_unique<VideoDeviceController>(
        std::make_unique<V4l2Control>(self, V4L2_CID_BRIGHTNESS, 0),
        std::make_unique<V4l2Control>(self, V4L2_CID_CONTRAST, 0),
        std::make_unique<V4l2Control>(self, V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE));
}
