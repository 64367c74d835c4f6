#pragma once
// The thumbnails of the catalogue's videos: a small PNG picture per name, made on request,
// the same every time for the same name and different from one name to the next.
#include <QByteArray>
#include <QString>

namespace FakeThumbnails {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 180;

// The PNG file for that name.
QByteArray Png(const QString& name);

} // namespace FakeThumbnails
