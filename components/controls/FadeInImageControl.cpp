/*
 * Swaps a placeholder for the real picture once that picture reports that it is ready.
 * OnSourceChanged shows the placeholder, hides the image and starts the load; Image_StatusChanged
 * starts the fade, and ImageFadeInStoryboard_Completed removes the placeholder. The two stored
 * connections each serve one step and are dropped when it is done. A source set before the
 * template exists is picked up by OnApplyTemplate.
 */
#include "components/controls/FadeInImageControl.h"

#include "components/controls/Stretch.h"

#include <QMetaMethod>

namespace {

// Connects an object's property change to a slot of the receiver.
QMetaObject::Connection ConnectNotify(QObject* sender, const char* property, QObject* receiver, const char* slot)
{
    const QMetaObject* meta = sender->metaObject();
    const int index = meta->indexOfProperty(property);
    // Without such a property an empty connection comes back, which can still be passed to
    // disconnect.
    if (index < 0)
        return {};
    const QMetaMethod notify = meta->property(index).notifySignal();
    // The slot is looked up by its signature text, parentheses included, so it must stay declared
    // as a slot.
    const QMetaMethod target = receiver->metaObject()->method(receiver->metaObject()->indexOfSlot(slot));
    return QObject::connect(sender, notify, receiver, target);
}

constexpr int IMAGE_READY = 1; // Image.Ready

} // namespace

FadeInImageControl::FadeInImageControl(QQuickItem* parent)
    : TemplatedControl(QStringLiteral("FadeInImageControlTemplate.qml"), parent)
{
    setFlag(ItemHasContents, false);
}

void FadeInImageControl::SetSource(const QVariant& source)
{
    _source = source;
    emit sourceChanged();
    OnSourceChanged();
}

void FadeInImageControl::SetPlaceHolder(const QVariant& placeHolder)
{
    _placeHolder = placeHolder;
    emit placeHolderChanged();
}

void FadeInImageControl::SetStretch(int stretch)
{
    if (_stretch == stretch)
        return;
    _stretch = stretch;
    emit stretchChanged();
    OnSourceChanged();
}

void FadeInImageControl::OnApplyTemplate()
{
    OnSourceChanged();
}

void FadeInImageControl::OnSourceChanged()
{
    QObject* placeHolderImage = GetTemplateChild(QStringLiteral("placeHolderImage"));
    QObject* image = GetTemplateChild(QStringLiteral("image"));
    // Also reached before the template is applied; the source is already stored by then, and
    // OnApplyTemplate runs this again.
    if (!_source.isValid() || _source.isNull() || !placeHolderImage || !image)
        return;
    const int fillMode = Stretch::ToFillMode(_stretch);
    placeHolderImage->setProperty("fillMode", fillMode);
    placeHolderImage->setProperty("source", _placeHolder.toUrl());
    placeHolderImage->setProperty("visible", true);
    if (_source.metaType() != QMetaType::fromType<QUrl>())
        return;
    image->setProperty("fillMode", fillMode);
    // Set before the source, so a picture that is ready at once is not seen at full strength ahead
    // of its fade.
    image->setProperty("opacity", areAnimationsEnabled ? 0.0 : 1.0);
    // Replaces any connection left from a load that had not finished; two would handle each status
    // change twice.
    disconnect(_imageOpened);
    _imageOpened = ConnectNotify(image, "status", this, "Image_StatusChanged()");
    image->setProperty("source", _source.toUrl());
    Image_StatusChanged(); // a picture already in the cache is ready at once
}

void FadeInImageControl::Image_StatusChanged()
{
    QObject* image = GetTemplateChild(QStringLiteral("image"));
    // Other states, such as loading or a failed load, leave the placeholder in view.
    if (!image || image->property("status").toInt() != IMAGE_READY)
        return;
    disconnect(_imageOpened);
    QObject* storyboard = GetTemplateChild(QStringLiteral("imageFadeInStoryboard"));
    if (!storyboard) {
        image->setProperty("opacity", 1.0);
        ImageFadeInStoryboard_Completed();
        return;
    }
    // One source can get here twice, by the signal and by the direct call, so the earlier
    // completion connection is dropped first. The string-based connect is needed because the
    // storyboard is known just as a QObject.
    disconnect(_fadeCompleted);
    _fadeCompleted = connect(storyboard, SIGNAL(finished()), this, SLOT(ImageFadeInStoryboard_Completed()));
    QMetaObject::invokeMethod(storyboard, "restart");
}

void FadeInImageControl::ImageFadeInStoryboard_Completed()
{
    disconnect(_fadeCompleted);
    SetPlaceHolder(QVariant());
    if (QObject* placeHolderImage = GetTemplateChild(QStringLiteral("placeHolderImage"))) {
        placeHolderImage->setProperty("source", QUrl());
        placeHolderImage->setProperty("visible", false);
    }
}
