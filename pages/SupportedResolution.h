#pragma once
// One entry of the camera page's resolution menu (CameraPage::SupportedResolution).
#include "records/RecordEnums.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class SupportedResolution : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the camera page")
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE SetIsSelected NOTIFY IsSelectedChanged)
    Q_PROPERTY(bool isSelected READ IsSelected WRITE SetIsSelected NOTIFY IsSelectedChanged)

public:
    // Throws NotSupportedException "State error: Unknown resolution" for another value.
    SupportedResolution(RecordingResolutions resolution, bool isSelected, QObject* parent = nullptr);

    static QString EnumToString(RecordingResolutions resolution);

    RecordingResolutions Resolution() const { return _resolution; }
    void SetResolution(RecordingResolutions resolution);
    QString Name() const { return _name; }
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool isSelected);

    // The menu item of the entry was clicked; the page handles it.
    Q_INVOKABLE void Click() { emit Clicked(this); }

signals:
    void PropertyChanged(const QString& propertyName);
    void IsSelectedChanged();
    void Clicked(SupportedResolution* entry);

private:
    RecordingResolutions _resolution;
    QString _name;
    bool _isSelected;
};
