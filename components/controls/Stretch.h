#pragma once
// How a picture fills its place: the four modes and their values, as the markup names them.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class Stretch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Stretch only names the fill modes.")

public:
    enum Mode
    {
        None = 0,
        Fill = 1,
        Uniform = 2,
        UniformToFill = 3
    };
    Q_ENUM(Mode)

    // The Image.fillMode of a mode (Pad, Stretch, PreserveAspectFit, PreserveAspectCrop).
    static int ToFillMode(int mode);
};
