/*
 * Turns one text into a list of camera records. Parse cuts it into cameras and each camera into
 * fields, then hands the colour and the formats to parsers that return false for text they cannot
 * take. No error is reported: a bad entry is just absent from the result.
 */
#pragma once
// The virtual cameras' description, "name:formats:colour[:busy]" joined by ";", formats
// "WxH" joined by "+", the colour a name (red, green, blue, white, black, yellow) or 0xRRGGBB.
// A camera whose text does not parse is left out.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

struct VirtualCameraDescription
{
    struct Format
    {
        int width = 0;
        int height = 0;
    };
    std::string name;
    std::vector<Format> formats;
    // Holds no alpha; the plugin adds an opaque one when it makes the source.
    std::uint32_t colour = 0;
    bool busy = false;

    // Each camera's id: a node that does not exist, so no image controls are found on it.
    static std::string DevicePath(int index) { return "/dev/pemberlux-virtual-camera" + std::to_string(index); }

    // Keeps the order of the text. "Front:1920x1080+640x480:red" gives one camera with two
    // formats, colour 0xff0000 and busy false.
    static std::vector<VirtualCameraDescription> Parse(const std::string& text)
    {
        std::vector<VirtualCameraDescription> cameras;
        for (const std::string& entry : Split(text, ';')) {
            const std::vector<std::string> fields = Split(entry, ':');
            if (fields.size() < 3 || fields.size() > 4 || fields[0].empty())
                continue;
            VirtualCameraDescription camera;
            camera.name = fields[0];
            bool valid = ParseColour(fields[2], camera.colour);
            for (const std::string& format : Split(fields[1], '+')) {
                Format parsed;
                // One bad format drops the whole camera: valid stays false from then on.
                valid = valid && ParseFormat(format, parsed);
                camera.formats.push_back(parsed);
            }
            if (fields.size() == 4)
                valid = valid && fields[3] == "busy";
            camera.busy = fields.size() == 4;
            if (valid && !camera.formats.empty())
                cameras.push_back(camera);
        }
        return cameras;
    }

private:
    // Empty parts vanish, so a trailing ";" adds no camera, and ":640x480:red" yields two fields,
    // too few for Parse.
    static std::vector<std::string> Split(const std::string& text, char separator)
    {
        std::vector<std::string> parts;
        std::stringstream stream(text);
        std::string part;
        while (std::getline(stream, part, separator))
            if (!part.empty())
                parts.push_back(part);
        return parts;
    }

    static bool ParseFormat(const std::string& text, Format& format)
    {
        const size_t x = text.find('x');
        if (x == std::string::npos)
            return false;
        format.width = std::atoi(text.substr(0, x).c_str());
        format.height = std::atoi(text.substr(x + 1).c_str());
        // atoi gives 0 for text without leading digits, so "x480" fails here.
        return format.width > 0 && format.height > 0 && format.width <= 7680 && format.height <= 4320;
    }

    static bool ParseColour(const std::string& text, std::uint32_t& colour)
    {
        static const std::pair<const char*, std::uint32_t> named[] = {
            {"red", 0xff0000},  {"green", 0x00ff00}, {"blue", 0x0000ff},
            {"white", 0xffffff}, {"black", 0x000000}, {"yellow", 0xffff00}};
        for (const auto& [name, value] : named) {
            if (text == name) {
                colour = value;
                return true;
            }
        }
        if (text.size() != 8 || text.compare(0, 2, "0x") != 0)
            return false;
        // strtoul must use up all that follows "0x": "0x00fg00" stops at "g" and is refused.
        char* end = nullptr;
        colour = static_cast<std::uint32_t>(std::strtoul(text.c_str() + 2, &end, 16));
        return end && *end == '\0';
    }
};
