#pragma once
// Puts the virtual cameras of fakeservice/camera in place for the process: call before the
// application object is made (Qt's device monitor reads them once).
//
//     int main(int argc, char** argv) { VirtualCameras::Install(VirtualCameras::STANDARD); ... }
#include <QByteArray>

namespace VirtualCameras {

// A red camera with 1080 and 480 lines, a blue one with 720, a busy green one.
inline constexpr const char* STANDARD = "Front:1920x1080+640x480:red;Back:1280x720:blue;Busy:640x480:green:busy";

inline void Install(const char* description)
{
    qputenv("GST_PLUGIN_PATH", PEMBERLUX_VIRTUAL_CAMERA_PLUGIN_DIR);
    qputenv("PEMBERLUX_VIRTUAL_CAMERAS", description);
}

} // namespace VirtualCameras
