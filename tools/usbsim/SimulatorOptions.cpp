/*
 * Turns the simulator's command line into SimulatorOptions and each --device value into
 * DeviceOptions, and holds the usage text. SimulatorOptions::parse walks the arguments in order
 * and hands each --device value to DeviceOptions::parse, which splits it at commas and checks
 * every key=value part against the chosen model. Either parser stops at the first bad part, fills
 * error and returns nothing; nothing is kept from a failed parse.
 */
#include "SimulatorOptions.h"

#include "JsonText.h"
#include "device/TarvexModels.h"

#include <cstdlib>
#include <sstream>

namespace
{
// Accepts one to four decimal digits only, so atoi cannot overflow and signs, spaces and hex are
// refused; leading zeros pass, e.g. "0255" gives 255, while "256" fails a 0 to 255 range.
bool parseInteger (const std::string& text, int low, int high, int& value)
{
    if (text.empty() || text.size() > 4 || text.find_first_not_of ("0123456789") != std::string::npos)
        return false;

    value = std::atoi (text.c_str());
    return value >= low && value <= high;
}

bool isPlainText (const std::string& text)
{
    // An empty text is refused, so a bare "name" or "name=" falls through to the unknown-option
    // error.
    return ! text.empty() && text.find_first_not_of ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") == std::string::npos;
}

// Empty middle parts are kept ("a,,b" gives three), but a trailing separator adds no empty last
// part and an empty text gives no parts at all.
std::vector<std::string> split (const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream stream (text);

    for (std::string part; std::getline (stream, part, separator);)
        parts.push_back (part);

    return parts;
}
} // namespace

std::optional<DeviceOptions> DeviceOptions::parse (const std::string& text, std::string& error)
{
    // The first part must be the model number; an empty text yields no parts and takes the same
    // error path.
    const auto parts = split (text, ',');
    DeviceOptions options;

    if (parts.empty() || ! parseInteger (parts[0], 0, TarvexModels::totalModels - 1, options.model))
    {
        error = "a device starts with its model, 0 to 17: " + text;
        return std::nullopt;
    }

    const auto& model = TarvexModels::getModel (options.model);

    // Parts are applied in order, so a key given twice keeps its last value.
    for (std::size_t i = 1; i < parts.size(); ++i)
    {
        const auto& part = parts[i];
        const auto equals = part.find ('=');
        const auto key = part.substr (0, equals);
        const auto value = equals == std::string::npos ? std::string() : part.substr (equals + 1);

        // Only the bare word counts; "unplugged=1" is an unknown option.
        if (key == "unplugged" && equals == std::string::npos)
        {
            options.pluggedAtStart = false;
        }
        else if (key == "name" && isPlainText (value))
        {
            options.name = value;
        }
        else if (key == "usb-serial" && isPlainText (value))
        {
            options.usbSerial = value;
        }
        else if (key == "serial")
        {
            std::vector<std::uint8_t> bytes;

            // The decoded length must equal the model's serial length exactly, so the hex text has
            // twice that many digits.
            if (! JsonText::fromHex (value, bytes) || (int) bytes.size() != model.serialBytes)
            {
                error = "model " + parts[0] + " has a serial number of " + std::to_string (model.serialBytes) + " bytes (" + std::to_string (model.serialBytes * 2) + " hex digits): " + part;
                return std::nullopt;
            }

            options.serial = bytes;
        }
        else if (key == "vendor" || key == "product")
        {
            std::vector<std::uint8_t> bytes;

            // Four hex digits decode to two bytes, most significant first: "2f7e" gives 0x2f and
            // 0x7e, stored as 0x2f7e.
            if (value.size() != 4 || ! JsonText::fromHex (value, bytes))
            {
                error = "a vendor or product id is four hex digits, as in 2f7e: " + part;
                return std::nullopt;
            }

            (key == "vendor" ? options.vendorId : options.productId) = (std::uint16_t) (bytes[0] << 8 | bytes[1]);
        }
        else if (key == "firmware")
        {
            const auto numbers = split (value, '.');
            std::array<std::uint8_t, 4> version{};
            auto valid = numbers.size() == version.size();

            for (std::size_t n = 0; valid && n < version.size(); ++n)
            {
                int number = 0;
                valid = parseInteger (numbers[n], 0, 255, number);
                version[n] = (std::uint8_t) number;
            }

            if (! valid)
            {
                error = "a firmware version is four numbers 0 to 255, as in 1.4.0.2: " + part;
                return std::nullopt;
            }

            options.firmware = version;
        }
        else
        {
            error = "unknown device option (names and serial strings take letters, digits, '.', '_' and '-'): " + part;
            return std::nullopt;
        }
    }

    return options;
}

std::optional<SimulatorOptions> SimulatorOptions::parse (const std::vector<std::string>& arguments, std::string& error)
{
    SimulatorOptions options;

    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // An option that needs a value and is the last argument fails as incomplete instead of
        // reading past the end.
        const auto hasValue = i + 1 < arguments.size();

        // Everything after "--" is the command, even words that look like options.
        if (argument == "--")
        {
            options.command.assign (arguments.begin() + (long) i + 1, arguments.end());
            break;
        }

        if (argument == "--help" || argument == "-h")
        {
            options.help = true;
        }
        else if (argument == "--no-audio")
        {
            options.audio = false;
        }
        else if (argument == "--list-models")
        {
            options.listModels = true;
        }
        else if (argument == "--device" && hasValue)
        {
            // The device parser has already written its own error, so it is passed on unchanged.
            const auto device = DeviceOptions::parse (arguments[++i], error);

            if (! device)
                return std::nullopt;

            options.devices.push_back (*device);
        }
        else if (argument == "--log" && hasValue)
        {
            options.logPath = arguments[++i];
        }
        else if (argument == "--control" && hasValue)
        {
            options.controlPath = arguments[++i];
        }
        else
        {
            error = "unknown or incomplete argument: " + argument;
            return std::nullopt;
        }
    }

    // Help and the model list need no command; every other run must have one.
    if (options.command.empty() && ! options.help && ! options.listModels)
    {
        error = "no command to run (give it after --)";
        return std::nullopt;
    }

    return options;
}

const char* SimulatorOptions::getUsage()
{
    return "usage: usbsim [--device DEVICE]... [--log FILE] [--control SOCKET] [--no-audio] -- COMMAND [ARGUMENT]...\n"
           "       usbsim send CONTROL-COMMAND...\n"
           "       usbsim --list-models\n"
           "\n"
           "Runs COMMAND with emulated interfaces of the family on its USB bus and exits with its status.\n"
           "  --device DEVICE   MODEL[,name=NAME][,serial=HEX][,firmware=A.B.C.D][,usb-serial=TEXT]\n"
           "                    [,vendor=HEX][,product=HEX][,unplugged]\n"
           "  --log FILE        append every control request to FILE, one JSON object per line\n"
           "  --control SOCKET  where to listen for control commands\n"
           "  --no-audio        no audio devices (no JACK server is started)\n"
           "The command finds both in $QUENWAVE_USBSIM_LOG and $QUENWAVE_USBSIM_CONTROL.\n"
           "Control commands: plug NAME, unplug NAME, fail-next-request NAME, stop-answering NAME,\n"
           "answer NAME, unplug-during-next-request NAME, state NAME, list, record NAME FRAMES FILE, tone NAME INPUT AMPLITUDE.\n"
           "See docs/usb.md.\n";
}
