// A GStreamer plugin of virtual cameras for tests and the demo on machines without a webcam.
// Its device provider lists the cameras that PEMBERLUX_VIRTUAL_CAMERAS describes, as
// "Video/Source" devices with the formats given, and each makes a live source of one solid
// colour. It is loaded through GST_PLUGIN_PATH and never linked into the product.
//
//     PEMBERLUX_VIRTUAL_CAMERAS="Front:1920x1080+640x480:red;Back:1280x720:blue;Busy:640x480:green:busy"
//
// Each camera is "name:formats:colour", formats joined by "+", a colour by name or as
// 0xRRGGBB; ":busy" makes its source refuse to start, as a camera another program holds does.
#include "fakeservice/camera/VirtualCameraDescription.h"

#include <gst/base/gstbasesrc.h>
#include <gst/gst.h>

namespace {

constexpr const char* ENVIRONMENT = "PEMBERLUX_VIRTUAL_CAMERAS";
constexpr const char* PIXEL_FORMAT = "YUY2";
constexpr int FRAME_RATE = 30;

// A source that refuses to start with the error a held camera gives.
struct BusySource
{
    GstBaseSrc parent;
};
struct BusySourceClass
{
    GstBaseSrcClass parent_class;
};

GType busy_source_get_type();
G_DEFINE_TYPE(BusySource, busy_source, GST_TYPE_BASE_SRC)

gboolean busy_source_start(GstBaseSrc* source)
{
    GST_ELEMENT_ERROR(source, RESOURCE, BUSY, ("Device is busy: another program is using the camera."), (nullptr));
    return FALSE;
}

void busy_source_class_init(BusySourceClass* klass)
{
    GST_BASE_SRC_CLASS(klass)->start = busy_source_start;
    static GstStaticPadTemplate srcTemplate =
        GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS("video/x-raw"));
    gst_element_class_add_static_pad_template(GST_ELEMENT_CLASS(klass), &srcTemplate);
    gst_element_class_set_static_metadata(GST_ELEMENT_CLASS(klass), "Busy virtual camera", "Source/Video",
                                          "A camera that another program holds", "Pemberlux");
}

void busy_source_init(BusySource* source)
{
    gst_base_src_set_live(GST_BASE_SRC(source), TRUE);
}

// One camera of the list.
struct VirtualCamera
{
    GstDevice parent;
    guint32 colour;
    gboolean busy;
};
struct VirtualCameraClass
{
    GstDeviceClass parent_class;
};

GType virtual_camera_get_type();
G_DEFINE_TYPE(VirtualCamera, virtual_camera, GST_TYPE_DEVICE)

GstElement* virtual_camera_create_element(GstDevice* device, const gchar* name)
{
    auto* camera = reinterpret_cast<VirtualCamera*>(device);
    if (camera->busy)
        return GST_ELEMENT(g_object_new(busy_source_get_type(), "name", name, nullptr));
    GstElement* source = gst_element_factory_make("videotestsrc", name);
    if (!source)
        return nullptr;
    // 0xAARRGGBB; pattern 17 is "solid-color".
    gst_util_set_object_arg(G_OBJECT(source), "pattern", "solid-color");
    g_object_set(source, "is-live", TRUE, "foreground-color", 0xff000000u | camera->colour, nullptr);
    return source;
}

void virtual_camera_class_init(VirtualCameraClass* klass)
{
    GST_DEVICE_CLASS(klass)->create_element = virtual_camera_create_element;
}

void virtual_camera_init(VirtualCamera*) {}

GstDevice* MakeCamera(const VirtualCameraDescription& description, int index)
{
    GstCaps* caps = gst_caps_new_empty();
    for (const VirtualCameraDescription::Format& format : description.formats)
        gst_caps_append_structure(caps, gst_structure_new("video/x-raw", "format", G_TYPE_STRING, PIXEL_FORMAT,
                                                          "width", G_TYPE_INT, format.width, "height", G_TYPE_INT,
                                                          format.height, "framerate", GST_TYPE_FRACTION,
                                                          FRAME_RATE, 1, nullptr));
    const std::string path = VirtualCameraDescription::DevicePath(index);
    // The structure's name is the one Qt reads camera ids under.
    GstStructure* properties =
        gst_structure_new("pemberlux-virtual-camera", "device.path", G_TYPE_STRING, path.c_str(), "is-default",
                          G_TYPE_BOOLEAN, index == 0, nullptr);
    GstDevice* device = GST_DEVICE(g_object_new(virtual_camera_get_type(), "display-name", description.name.c_str(),
                                                "device-class", "Video/Source", "caps", caps, "properties",
                                                properties, nullptr));
    gst_caps_unref(caps);
    gst_structure_free(properties);
    auto* camera = reinterpret_cast<VirtualCamera*>(device);
    camera->colour = description.colour;
    camera->busy = description.busy;
    return device;
}

struct VirtualCameraProvider
{
    GstDeviceProvider parent;
};
struct VirtualCameraProviderClass
{
    GstDeviceProviderClass parent_class;
};

GType virtual_camera_provider_get_type();
G_DEFINE_TYPE(VirtualCameraProvider, virtual_camera_provider, GST_TYPE_DEVICE_PROVIDER)

// Made once for the process: every probe and every provider's start name the same devices,
// so a monitor that sees several lists each camera once.
GList* Cameras()
{
    static GList* cameras = [] {
        GList* list = nullptr;
        const char* text = g_getenv(ENVIRONMENT);
        const std::vector<VirtualCameraDescription> descriptions = VirtualCameraDescription::Parse(text ? text : "");
        for (size_t i = 0; i < descriptions.size(); ++i)
            list = g_list_append(list, gst_object_ref_sink(MakeCamera(descriptions[i], static_cast<int>(i))));
        return list;
    }();
    return cameras;
}

GList* virtual_camera_provider_probe(GstDeviceProvider*)
{
    GList* devices = nullptr;
    for (GList* item = Cameras(); item; item = item->next)
        devices = g_list_append(devices, gst_object_ref(item->data));
    return devices;
}

// The cameras are there from the start: a monitor lists them when it starts, and no
// "device added" message follows (Qt's monitor would list each camera a second time).
gboolean virtual_camera_provider_start(GstDeviceProvider* provider)
{
    GstBus* bus = gst_device_provider_get_bus(provider);
    gst_bus_set_flushing(bus, TRUE);
    // A provider stopped and started again keeps its devices.
    if (!g_object_get_data(G_OBJECT(provider), "pemberlux-announced")) {
        g_object_set_data(G_OBJECT(provider), "pemberlux-announced", GINT_TO_POINTER(1));
        for (GList* item = Cameras(); item; item = item->next)
            gst_device_provider_device_add(provider, GST_DEVICE(item->data));
    }
    gst_bus_set_flushing(bus, FALSE);
    gst_object_unref(bus);
    return TRUE;
}

void virtual_camera_provider_class_init(VirtualCameraProviderClass* klass)
{
    GST_DEVICE_PROVIDER_CLASS(klass)->probe = virtual_camera_provider_probe;
    GST_DEVICE_PROVIDER_CLASS(klass)->start = virtual_camera_provider_start;
    gst_device_provider_class_set_static_metadata(GST_DEVICE_PROVIDER_CLASS(klass), "Pemberlux virtual cameras",
                                                  "Source/Video", "Solid-colour cameras for tests", "Pemberlux");
}

void virtual_camera_provider_init(VirtualCameraProvider*) {}

gboolean plugin_init(GstPlugin* plugin)
{
    return gst_device_provider_register(plugin, "pemberluxvirtualcameras", GST_RANK_PRIMARY,
                                        virtual_camera_provider_get_type());
}

} // namespace

#define PACKAGE "pemberlux"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, pemberluxvirtualcamera, "Virtual cameras for tests",
                  plugin_init, "0.1", "Proprietary", "pemberlux", "https://localhost/")
