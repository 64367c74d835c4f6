#include "pages/SupportedResolution.h"

#include "platform/system/Errors.h"

SupportedResolution::SupportedResolution(RecordingResolutions resolution, bool isSelected, QObject* parent)
    : QObject(parent), _resolution(resolution), _name(EnumToString(resolution)), _isSelected(isSelected)
{
}

QString SupportedResolution::EnumToString(RecordingResolutions resolution)
{
    switch (resolution) {
    case RecordingResolutions::_480p:
        return QStringLiteral("480p");
    case RecordingResolutions::_720p:
        return QStringLiteral("720p");
    case RecordingResolutions::_1080p:
        return QStringLiteral("1080p");
    }
    throw NotSupportedException(QStringLiteral("State error: Unknown resolution"));
}

void SupportedResolution::SetResolution(RecordingResolutions resolution)
{
    _resolution = resolution;
    emit PropertyChanged(QStringLiteral("Resolution"));
}

void SupportedResolution::SetIsSelected(bool isSelected)
{
    _isSelected = isSelected;
    emit PropertyChanged(QStringLiteral("IsSelected"));
    emit IsSelectedChanged();
}
