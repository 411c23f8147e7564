#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** One --device argument: MODEL[,name=NAME][,serial=HEX][,firmware=A.B.C.D][,usb-serial=TEXT][,vendor=HEX][,product=HEX][,unplugged] */
struct DeviceOptions
{
    int model = 0;
    std::string name;                                // empty: the model's number, made unique
    std::optional<std::vector<std::uint8_t>> serial; // exactly the model's serial length
    std::optional<std::array<std::uint8_t, 4>> firmware;
    std::string usbSerial;                            // empty: the serial in hex
    std::optional<std::uint16_t> vendorId, productId; // the family's and the model's unless given
    bool pluggedAtStart = true;

    /** Parses a --device value; on failure returns nothing and says why. */
    static std::optional<DeviceOptions> parse (const std::string& text, std::string& error);
};

/** The simulator's command line. */
struct SimulatorOptions
{
    std::vector<DeviceOptions> devices;
    std::string logPath;     // empty: a file in the session folder
    std::string controlPath; // empty: a socket in the session folder
    std::vector<std::string> command;
    bool audio = true; // the audio device of every emulated model, on a JACK server of its own
    bool listModels = false;
    bool help = false;

    static std::optional<SimulatorOptions> parse (const std::vector<std::string>& arguments, std::string& error);
    static const char* getUsage();
};
