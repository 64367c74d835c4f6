/*
 * One display object, made on first use, serves every caller; the rotation preference lives apart
 * from it.
 */
#include "platform/ui/DisplayInformation.h"

namespace {
int g_autoRotationPreferences = int(DisplayOrientations::None);
}

DisplayInformation* DisplayInformation::GetForCurrentView()
{
    static DisplayInformation display;
    return &display;
}

void DisplayInformation::SetCurrentOrientation(DisplayOrientations orientation)
{
    // Set before the event so that handlers read the new value.
    _orientation = orientation;
    OrientationChanged.Invoke(this);
}

int DisplayInformation::AutoRotationPreferences()
{
    return g_autoRotationPreferences;
}

void DisplayInformation::SetAutoRotationPreferences(int orientations)
{
    g_autoRotationPreferences = orientations;
}
