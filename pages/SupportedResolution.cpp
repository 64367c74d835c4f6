/*
 * Holds one resolution with its menu text and selected flag, and signals each setter call.
 */
#include "pages/SupportedResolution.h"

#include "core/UtilityFuncs.h"

SupportedResolution::SupportedResolution(RecordingResolutions resolution, bool isSelected, QObject* parent)
    : QObject(parent), _resolution(resolution), _name(EnumToString(resolution)), _isSelected(isSelected)
{
}

// Builds the text from the video height: a height of 720 gives "720p".
QString SupportedResolution::EnumToString(RecordingResolutions resolution)
{
    // Throws "State error: Unknown resolution" for a value outside the three.
    return QString::number(UtilityFuncs::RecordingResolutionToVideoHeight(resolution)) + QLatin1Char('p');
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
    // QML bindings of both spellings follow this signal, which comes even when the value is
    // unchanged.
    emit IsSelectedChanged();
}
