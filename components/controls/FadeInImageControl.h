#pragma once
// An image that shows a placeholder picture until its bitmap has opened, then fades the bitmap
// in and drops the placeholder. Its look (FadeInImageControlTemplate.qml) holds the images
// "placeHolderImage" and "image" and the animation "imageFadeInStoryboard". Source is a
// bitmap when it is an address (QUrl); any other value shows only the placeholder.
#include "components/controls/TemplatedControl.h"

#include <QVariant>

class FadeInImageControl : public TemplatedControl
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant source READ Source WRITE SetSource NOTIFY sourceChanged)
    Q_PROPERTY(QVariant placeHolder READ PlaceHolder WRITE SetPlaceHolder NOTIFY placeHolderChanged)
    Q_PROPERTY(int stretch READ Stretch WRITE SetStretch NOTIFY stretchChanged)

public:
    explicit FadeInImageControl(QQuickItem* parent = nullptr);

    QVariant Source() const { return _source; }
    void SetSource(const QVariant& source);
    QVariant PlaceHolder() const { return _placeHolder; }
    void SetPlaceHolder(const QVariant& placeHolder);
    int Stretch() const { return _stretch; }
    void SetStretch(int stretch);

signals:
    void sourceChanged();
    void placeHolderChanged();
    void stretchChanged();

protected:
    void OnApplyTemplate() override;

private slots:
    void Image_StatusChanged();
    void ImageFadeInStoryboard_Completed();

private:
    void OnSourceChanged();

    QVariant _source;
    QVariant _placeHolder;
    int _stretch = 0;
    bool areAnimationsEnabled = true;
    QMetaObject::Connection _imageOpened;
    QMetaObject::Connection _fadeCompleted;
};
