#pragma once

#include "device/TarvexModels.h"

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

/** The simulator's JACK client: the signals at the inputs of the emulated interfaces and the
    recorder of what a program plays to their outputs.

    Each model has a port per hardware input ("model11_in_1" ...) carrying a sine of its own
    (getToneFrequency) and a port per hardware output ("model11_out_1" ...) that the model's ALSA
    device plays into. The process callback allocates nothing and takes no lock.
*/
class SimulatedAudio
{
public:
    static constexpr float toneAmplitude = 0.25f;

    /** The tone at hardware input `input` (from 0): 375 Hz times (input + 1). */
    static double getToneFrequency (int input) noexcept;

    /** The name prefix of a model's ports; channel k (from 1) is the prefix followed by k. */
    static std::string getPortPrefix (int model, bool outputs);

    SimulatedAudio();
    ~SimulatedAudio();

    /** Connects to the server as the client "usbsim"; false while the server is not up yet. */
    bool connect (const std::string& serverName);

    unsigned int getSampleRate() const;

    /** Gives a model its ports; models that have them keep them. */
    bool addModel (int model, std::string& error);

    /** The largest number of hardware inputs of a model. */
    static constexpr int maxInputs = 16;

    /** Sets the amplitude of the tone at hardware input `input` (from 0) of a model, from the
        next period on; 0 silences it. */
    bool setToneAmplitude (int model, int input, float amplitude, std::string& error);

    /** Records the next `frames` frames played to the model's outputs into a 32-bit float WAV
        file with one channel per hardware output. Blocks until done. */
    bool record (int model, int frames, const std::string& path, std::string& error);

private:
    enum RecordingState
    {
        idle,
        armed,
        done
    };

    struct ModelPorts
    {
        std::atomic<bool> ready{ false };
        std::vector<jack_port_t*> tones, outputs;
        std::vector<double> phases, increments;
        std::array<std::atomic<float>, maxInputs> amplitudes;

        std::atomic<int> recordingState{ idle };
        std::vector<float> recording; // interleaved
        std::size_t recordingFrames = 0, recordedFrames = 0;
    };

    static int process (jack_nframes_t frames, void* self);
    void render (ModelPorts& ports, jack_nframes_t frames);

    jack_client_t* client = nullptr;
    std::array<ModelPorts, TarvexModels::totalModels> models;

    SimulatedAudio (const SimulatedAudio&) = delete;
    SimulatedAudio& operator= (const SimulatedAudio&) = delete;
};
