/*
 * Writes the ALSA configuration for the plugged-in models. Each model becomes a PCM block whose
 * playback and capture streams describeStream builds. write assembles every block into one string
 * and swaps it in for the file at path.
 */
#include "AlsaConfiguration.h"

#include "SimulatedAudio.h"
#include "device/TarvexModels.h"

#include <cstdio>
#include <fstream>
#include <sstream>

AlsaConfiguration::AlsaConfiguration (std::string file, std::string library, std::string server, unsigned int rate)
    : path (std::move (file))
    , pluginLibrary (std::move (library))
    , jackServer (std::move (server))
    , sampleRate (rate)
{
}

std::string AlsaConfiguration::getPcmName (int model)
{
    return "usbsim_model" + std::to_string (model);
}

std::string AlsaConfiguration::describeStream (int model, bool playback) const
{
    const auto& row = TarvexModels::getModel (model);
    // A model with 4 hardware outputs gives channels "4" for playback, and its bindings map
    // channels 0 to 3 each to the same channel of the slave.
    const auto channels = std::to_string (playback ? row.hardwareOutputs : row.hardwareInputs);
    std::ostringstream text;

    // "multi" fixes the channel count the device reports; "plug" alone would take any.
    text << "    " << (playback ? "playback" : "capture") << ".pcm {\n"
         << "        type multi\n"
         << "        slaves.a.channels " << channels << "\n"
         << "        slaves.a.pcm {\n"
         << "            type plug\n"
         << "            slave.pcm { type usbsim server \"" << jackServer << "\" rate " << sampleRate
         << " channels " << channels << " ports \"usbsim:" << SimulatedAudio::getPortPrefix (model, playback) << "\" }\n"
         << "        }\n"
         << "        bindings {";

    for (int channel = 0; channel < (playback ? row.hardwareOutputs : row.hardwareInputs); ++channel)
        text << " " << channel << " { slave a channel " << channel << " }";

    text << " }\n    }\n";
    return text.str();
}

bool AlsaConfiguration::write (const std::set<int>& models) const
{
    std::ostringstream text;
    text << "# The audio devices of the interfaces usbsim has plugged in now; rewritten at every plug-in and removal.\n"
         << "pcm_type.usbsim.lib \"" << pluginLibrary << "\"\n";

    // The set yields models in ascending order, and an empty set leaves a file holding only the
    // library line.
    for (const auto model : models)
    {
        text << "pcm." << getPcmName (model) << " {\n"
             << "    type asym\n"
             << describeStream (model, true)
             << describeStream (model, false)
             << "    hint { show on description \"" << TarvexModels::getModel (model).displayName << "\" }\n"
             << "}\n";
    }

    // The file is written beside the target, so the rename stays within one directory and replaces
    // the old file in one step.
    const auto temporary = path + ".new";

    {
        std::ofstream file (temporary, std::ios::trunc);
        file << text.str();

        // A stream that could not be opened or written fails here, leaving the old configuration
        // in place.
        if (! file.flush())
            return false;
    }

    return std::rename (temporary.c_str(), path.c_str()) == 0;
}
