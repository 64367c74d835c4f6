/*
 * Maps the markup's mode numbers to Image fill modes; None and unknown numbers both become Pad.
 */
#include "components/controls/Stretch.h"

int Stretch::ToFillMode(int mode)
{
    // QQuickImage::FillMode values.
    switch (mode) {
    case Fill:
        return 0; // Stretch
    case Uniform:
        return 1; // PreserveAspectFit
    case UniformToFill:
        return 2; // PreserveAspectCrop
    default:
        return 6; // Pad
    }
}
