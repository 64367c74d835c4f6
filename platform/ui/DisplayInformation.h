#pragma once
// The display of the current view: its orientation, and the application's preference for
// automatic rotation. A desktop screen does not turn: it stays landscape, and the preference
// is kept for whoever reads it back. Tests turn the display with SetCurrentOrientation.
#include "platform/ui/Event.h"

enum class DisplayOrientations
{
    None = 0,
    Landscape = 1,
    Portrait = 2,
    LandscapeFlipped = 4,
    PortraitFlipped = 8
};

class DisplayInformation
{
public:
    static DisplayInformation* GetForCurrentView();

    DisplayOrientations CurrentOrientation() const { return _orientation; }
    void SetCurrentOrientation(DisplayOrientations orientation);

    // A combination of DisplayOrientations flags; None lets the system choose.
    static int AutoRotationPreferences();
    static void SetAutoRotationPreferences(int orientations);

    Event<DisplayInformation*> OrientationChanged;

private:
    DisplayOrientations _orientation = DisplayOrientations::Landscape;
};
