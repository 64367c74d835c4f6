#pragma once
// Plays an animated GIF given by address: a local file, a packaged file ("qrc:" or
// "ms-appx:///") or an http(s) address. The image is loaded anew at every change of
// UriSource; a newer address wins over a slower older load, and a failed load shows nothing.
// The animation runs while the control is in a window (AutoPlay) and the window is visible.
#include "components/controls/GifPresenter.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class WindowHost;

class GifViewControl : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int stretch READ Stretch WRITE SetStretch NOTIFY stretchChanged)
    Q_PROPERTY(QUrl uriSource READ UriSource WRITE SetUriSource NOTIFY uriSourceChanged)
    Q_PROPERTY(bool autoPlay READ AutoPlay WRITE SetAutoPlay NOTIFY autoPlayChanged)
    Q_PROPERTY(bool hasImage READ HasImage NOTIFY gifImageLoaded)

public:
    explicit GifViewControl(QQuickItem* parent = nullptr);
    ~GifViewControl() override;

    int Stretch() const { return _stretch; }
    void SetStretch(int stretch);
    QUrl UriSource() const { return _uriSource; }
    void SetUriSource(const QUrl& source);
    bool AutoPlay() const { return _autoPlay; }
    void SetAutoPlay(bool autoPlay);
    bool HasImage() const { return _gifPresenter != nullptr; }

    // From the first frame; nothing before an image has loaded.
    Q_INVOKABLE void StartAnimation();
    Q_INVOKABLE void StopAnimation();

    GifPresenter* Presenter() const { return _gifPresenter.get(); }
    void paint(QPainter* painter) override;

signals:
    void stretchChanged();
    void uriSourceChanged();
    void autoPlayChanged();
    void gifImageLoaded(GifViewControl* sender);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void OnSourcePropertyChanged();
    void UpdateSource(quint64 load);
    void OnReplyFinished(quint64 load, QNetworkReply* reply);
    void ShowLoaded(quint64 load, const QByteArray& data);
    void ShowDecoded(std::shared_ptr<const GifPresenter::Decoded> decoded);
    void ReportLoadFailure(const QString& reason) const;
    void CancelLoad();
    void GifImage_Loaded();
    void GifImage_Unloaded();
    void Window_VisibilityChanged(bool visible);
    void CompositionTarget_SurfaceContentsLost();
    void OnImageUpdated(const QRect& rect);
    QRectF TargetRect() const;

    int _stretch = 2;
    QUrl _uriSource;
    bool _autoPlay = true;
    std::unique_ptr<GifPresenter> _gifPresenter;
    bool _isLoaded = false;
    quint64 _load = 0; // counts loads; a result of an older one is dropped
    QPointer<QNetworkReply> _reply;
    QNetworkAccessManager* _network = nullptr;
    QMetaObject::Connection _sceneGraphConnection;
};
