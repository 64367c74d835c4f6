// The image settings on a camera's V4L2 node, through the seam a test answers: finding the
// node, reading the ranges, switching automatic white balance off, writing the values, and
// a node that refuses us.
#include "platform/capture/V4l2Camera.h"
#include "tests/support/FakeV4l2Io.h"

#include <QTest>

class TestV4l2Controls : public QObject
{
    Q_OBJECT

    FakeV4l2Io _io;

private slots:
    void init()
    {
        // A new fake for each test starts without nodes and with empty counters and write log,
        // which the exact comparisons below rely on.
        _io = FakeV4l2Io();
        V4l2Io::SetCurrent(&_io);
    }
    void cleanup() { V4l2Io::SetCurrent(nullptr); }

    void findsTheNode_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QString>("node");
        // An id that is already a node's path is returned as it stands; no such node is added to
        // the fake.
        QTest::newRow("a node's path") << "/dev/video9" << "Anything" << 0 << "/dev/video9";
        QTest::newRow("by card") << "0" << "Front" << 0 << "/dev/video0";
        // The ordinal counts nodes sharing a description, from 0: /dev/video2 is Twin 0 and
        // /dev/video4 is Twin 1.
        QTest::newRow("the second of a name") << "2" << "Twin" << 1 << "/dev/video4";
        // The node called Meta does not capture, so it is passed over despite its name and the
        // look-up falls back to the node that refused to open.
        QTest::newRow("metadata nodes are not cameras") << "1" << "Meta" << 0 << "/dev/video3";
        // A node that will not open cannot tell its name, so it is the best remaining guess when
        // nothing else matches. Opening it later can then report the refusal.
        QTest::newRow("unknown: the node that refused") << "3" << "Nobody" << 0 << "/dev/video3";
    }
    void findsTheNode()
    {
        QFETCH(QString, id);
        QFETCH(QString, description);
        QFETCH(int, ordinal);
        QFETCH(QString, node);
        _io.AddNode("/dev/video0", "Front");
        _io.AddNode("/dev/video1", "Meta").Capture = false;
        _io.AddNode("/dev/video2", "Twin");
        _io.AddNode("/dev/video3", "Locked").OpenError = EACCES;
        _io.AddNode("/dev/video4", "Twin");
        QCOMPARE(V4l2Camera::FindNode(id, description, ordinal), node);
        // Once it opens, /dev/video3 gives its name as Locked, which matches neither description,
        // so the fallback disappears and the result is empty.
        _io.NodeAt("/dev/video3")->OpenError = 0;
        if (node == QLatin1String("/dev/video3"))
            QCOMPARE(V4l2Camera::FindNode(id, description, ordinal), QString());
        // Every node opened for the look-up is closed again.
        QCOMPARE(_io.CloseCount, _io.OpenCount);
    }

    void opening_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("result");
        QTest::newRow("opened") << 0 << int(V4l2Camera::OpenResult::Opened);
        QTest::newRow("refused") << EACCES << int(V4l2Camera::OpenResult::AccessDenied);
        QTest::newRow("not permitted") << EPERM << int(V4l2Camera::OpenResult::AccessDenied);
        // A busy node is not a matter of permission; EACCES and EPERM alone among these rows map
        // to AccessDenied.
        QTest::newRow("busy") << EBUSY << int(V4l2Camera::OpenResult::NotFound);
    }
    void opening()
    {
        QFETCH(int, error);
        QFETCH(int, result);
        _io.AddNode("/dev/video0", "Front").OpenError = error;
        V4l2Camera::OpenResult opened;
        const auto camera = V4l2Camera::Open("/dev/video0", opened);
        QCOMPARE(int(opened), result);
        QCOMPARE(bool(camera), result == int(V4l2Camera::OpenResult::Opened));
        // An empty path is reported through the same out parameter, overwriting the result of the
        // previous call.
        V4l2Camera::Open(QString(), opened);
        QCOMPARE(opened, V4l2Camera::OpenResult::NotFound);
    }

    void rangesReadAndValuesWritten()
    {
        _io.AddNode("/dev/video0", "Front");
        _io.AddControl("/dev/video0", V4L2_CID_BRIGHTNESS, -64, 64, 1, 0);
        _io.AddControl("/dev/video0", V4L2_CID_WHITE_BALANCE_TEMPERATURE, 2800, 6500, 10, 4600);
        _io.AddControl("/dev/video0", V4L2_CID_AUTO_WHITE_BALANCE, 0, 1, 1, 1);
        V4l2Camera::OpenResult opened;
        std::shared_ptr<V4l2Camera> camera = V4l2Camera::Open("/dev/video0", opened);
        QVERIFY(camera);
        // The controller is handed the shared pointer and holds on to the camera, so the controls
        // stay usable after the caller drops its own reference.
        std::unique_ptr<VideoDeviceController> controller = camera->Controller(camera);

        const MediaDeviceControlCapabilities brightness = controller->Brightness().Capabilities();
        QVERIFY(brightness.Supported);
        QCOMPARE(brightness.Min, -64.0);
        QCOMPARE(brightness.Max, 64.0);
        QCOMPARE(brightness.Step, 1.0);
        // Automatic mode depends on a separate V4L2 switch, which exists here for white balance
        // alone. Without one, TrySetAuto fails even when asked for false.
        QVERIFY(!brightness.AutoModeSupported);
        QVERIFY(!controller->Brightness().TrySetAuto(false));
        // V4L2 control values are integers, so 12.4 is written and read back as 12.
        QVERIFY(controller->Brightness().TrySetValue(12.4));
        double value = 0;
        QVERIFY(controller->Brightness().TryGetValue(value));
        QCOMPARE(value, 12.0);
        // Outside the range the node refuses, and the value stays.
        QVERIFY(!controller->Brightness().TrySetValue(100));
        QVERIFY(controller->Brightness().TryGetValue(value));
        QCOMPARE(value, 12.0);

        QVERIFY(!controller->Contrast().Capabilities().Supported);
        QVERIFY(!controller->Contrast().TryGetValue(value));

        const MediaDeviceControlCapabilities whiteBalance = controller->WhiteBalance().Capabilities();
        QVERIFY(whiteBalance.Supported);
        QVERIFY(whiteBalance.AutoModeSupported);
        QCOMPARE(whiteBalance.Max, 6500.0);
        QVERIFY(controller->WhiteBalance().TrySetAuto(false));
        // 4650 lies on the control's grid, 185 steps of 10 above 2800, so it reaches the node
        // unchanged.
        QVERIFY(controller->WhiteBalance().TrySetValue(4650));
        // The log holds accepted writes in call order. The refused 100 and the failed TrySetAuto
        // on brightness left no entry, and switching automatic mode off is one write of 0 to its
        // own control.
        const QList<QPair<quint32, qint32>> written = {{V4L2_CID_BRIGHTNESS, 12},
                                                      {V4L2_CID_AUTO_WHITE_BALANCE, 0},
                                                      {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 4650}};
        QCOMPARE(_io.Written, written);

        // The same controller sees the change at once, so capabilities are asked of the node on
        // each call and not remembered from opening.
        _io.NodeAt("/dev/video0")->Controls[V4L2_CID_BRIGHTNESS].Disabled = true;
        QVERIFY(!controller->Brightness().Capabilities().Supported);

        // The node closes with the last of its controls.
        camera.reset();
        QCOMPARE(_io.CloseCount, 0);
        controller.reset();
        QCOMPARE(_io.CloseCount, 1);
    }
};

QTEST_GUILESS_MAIN(TestV4l2Controls)
#include "tst_V4l2Controls.moc"
