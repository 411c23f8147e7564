#pragma once

#include <set>
#include <string>

/** The ALSA configuration that lists the audio device of each model plugged in now, under the
    model's display name, as the interfaces' own driver lists them.

    A device is an "asym" of a playback and a capture PCM with the model's channel counts; each
    is a "plug" (any rate, any format) in front of a "usbsim" PCM (tools/usbsim/alsa), which is
    timed by the simulator's JACK server and connected to the model's ports there.

    The file is replaced as a whole (a new file renamed over the old one), so a program that
    reads it again sees either the old or the new list.
*/
class AlsaConfiguration
{
public:
    AlsaConfiguration (std::string path, std::string pluginLibrary, std::string jackServer, unsigned int sampleRate);

    /** Lists the audio devices of these models and no others. */
    bool write (const std::set<int>& models) const;

    /** The PCM name of a model's device, e.g. "usbsim_model11". */
    static std::string getPcmName (int model);

    const std::string& getPath() const noexcept { return path; }

private:
    std::string describeStream (int model, bool playback) const;

    const std::string path, pluginLibrary, jackServer;
    const unsigned int sampleRate;
};
