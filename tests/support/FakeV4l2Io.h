/*
 * Plays capture devices from nodes kept in memory. A test adds nodes and controls first; Open then
 * gives a number that maps to a node's path, and Ioctl finds the node again through it and answers
 * from its controls. Failures come back as negative errno values, not through errno. The public
 * counters and Written let a test check afterwards which calls were made.
 */
#pragma once
// Answers the V4L2 calls of the capture layer: nodes with a card name, controls with their
// ranges and values, and nodes that refuse to open. Keeps every control written.
//
//     FakeV4l2Io io;
//     io.AddNode("/dev/video0", "Front");
//     io.AddControl("/dev/video0", V4L2_CID_BRIGHTNESS, -64, 64, 1, 0);
//     V4l2Io::SetCurrent(&io);
#include "platform/capture/V4l2Io.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <cerrno>
#include <cstring>
#include <linux/videodev2.h>

class FakeV4l2Io : public V4l2Io
{
public:
    struct Control
    {
        qint32 Min = 0;
        qint32 Max = 0;
        qint32 Step = 1;
        qint32 Value = 0;
        bool Disabled = false;
    };
    struct Node
    {
        QString Path;
        QByteArray Card;
        // False makes the node report metadata capture instead of video capture.
        bool Capture = true;
        // A positive errno value such as EACCES, which Open returns negated; 0 lets the node open.
        int OpenError = 0;
        QMap<quint32, Control> Controls;
    };

    // Use the reference at once, for example to set Capture or OpenError: a further AddNode can
    // move the list's elements and leave it dangling.
    Node& AddNode(const QString& path, const QByteArray& card)
    {
        _nodes.append({path, card, true, 0, {}});
        return _nodes.last();
    }
    // The node must have been added already. An id given twice keeps the later entry.
    void AddControl(const QString& path, quint32 id, qint32 min, qint32 max, qint32 step, qint32 value)
    {
        NodeAt(path)->Controls.insert(id, {min, max, step, value, false});
    }
    Node* NodeAt(const QString& path)
    {
        for (Node& node : _nodes)
            if (node.Path == path)
                return &node;
        return nullptr;
    }
    // (control id, value) of every VIDIOC_S_CTRL, in order.
    QList<QPair<quint32, qint32>> Written;
    int OpenCount = 0;
    int CloseCount = 0;

    int Open(const QByteArray& path) override
    {
        Node* node = NodeAt(QString::fromLocal8Bit(path));
        if (!node)
            return -ENOENT;
        if (node->OpenError)
            return -node->OpenError;
        ++OpenCount;
        // Only successful opens count, so the first gives 101 and the next 102. A number is not
        // used again after Close.
        _open.insert(100 + OpenCount, node->Path);
        return 100 + OpenCount;
    }
    int Ioctl(int fd, unsigned long request, void* argument) override
    {
        Node* node = _open.contains(fd) ? NodeAt(_open.value(fd)) : nullptr;
        if (!node)
            return -EBADF;
        if (request == VIDIOC_QUERYCAP) {
            auto* capability = static_cast<v4l2_capability*>(argument);
            std::memset(capability, 0, sizeof(*capability));
            // The card field has 32 bytes; at most 31 are copied, and the zeroing above leaves the
            // terminator.
            std::memcpy(capability->card, node->Card.constData(), qMin<qsizetype>(node->Card.size(), 31));
            // These flags speak for the whole device and are the same for each node; what this
            // node can do is told by device_caps.
            capability->capabilities = V4L2_CAP_DEVICE_CAPS | V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE;
            capability->device_caps = node->Capture ? V4L2_CAP_VIDEO_CAPTURE : V4L2_CAP_META_CAPTURE;
            return 0;
        }
        if (request == VIDIOC_QUERYCTRL) {
            auto* query = static_cast<v4l2_queryctrl*>(argument);
            if (!node->Controls.contains(query->id))
                return -EINVAL;
            const Control& control = node->Controls[query->id];
            query->minimum = control.Min;
            query->maximum = control.Max;
            query->step = control.Step;
            query->default_value = control.Value;
            query->flags = control.Disabled ? V4L2_CTRL_FLAG_DISABLED : 0;
            return 0;
        }
        if (request == VIDIOC_G_CTRL || request == VIDIOC_S_CTRL) {
            auto* control = static_cast<v4l2_control*>(argument);
            if (!node->Controls.contains(control->id))
                return -EINVAL;
            Control& stored = node->Controls[control->id];
            if (request == VIDIOC_G_CTRL) {
                control->value = stored.Value;
                return 0;
            }
            // With a range of -64 to 64, a write of 65 is refused, and neither the stored value
            // nor Written changes. The step plays no part here.
            if (control->value < stored.Min || control->value > stored.Max)
                return -ERANGE;
            stored.Value = control->value;
            Written.append({control->id, control->value});
            return 0;
        }
        return -ENOTTY;
    }
    void Close(int fd) override
    {
        // Counts each call, even one for a number that is not open.
        ++CloseCount;
        _open.remove(fd);
    }
    QStringList Nodes() const override
    {
        QStringList paths;
        for (const Node& node : _nodes)
            paths.append(node.Path);
        return paths;
    }

private:
    QList<Node> _nodes;
    QMap<int, QString> _open;
};
