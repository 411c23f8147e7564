/*
 * Generates sine tones for the emulated interfaces' hardware inputs and records what a program
 * plays to their outputs, through one JACK client. connect opens and activates the client;
 * addModel then registers a model's ports and phase steps and sets its ready flag last, which the
 * JACK process callback checks before rendering that model. record, on the caller's thread, arms
 * an interleaved buffer and polls until the callback has filled it and marked it done, then writes
 * it as a 32-bit float WAV file.
 */
#include "SimulatedAudio.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
constexpr double twoPi = 6.283185307179586;

// Installed as JACK's error and info handler so that its messages are dropped.
void silent (const char*)
{
}

void writeLittleEndian (std::FILE* file, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc ((int) ((value >> (8 * i)) & 0xff), file);
}

bool writeFloatWav (const std::string& path, const std::vector<float>& samples, int channels, unsigned int rate)
{
    auto* file = std::fopen (path.c_str(), "wb");

    if (file == nullptr)
        return false;

    const auto dataBytes = (std::uint32_t) (samples.size() * sizeof (float));
    // WAVE format tag 3 marks IEEE floating-point samples.
    constexpr std::uint32_t ieeeFloat = 3;

    std::fputs ("RIFF", file);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of fmt chunk and 8 of
    // data chunk header make the 36.
    writeLittleEndian (file, 36 + dataBytes, 4);
    std::fputs ("WAVEfmt ", file);
    writeLittleEndian (file, 16, 4);
    writeLittleEndian (file, ieeeFloat, 2);
    writeLittleEndian (file, (std::uint32_t) channels, 2);
    writeLittleEndian (file, rate, 4);
    writeLittleEndian (file, rate * (std::uint32_t) channels * 4, 4);
    writeLittleEndian (file, (std::uint32_t) channels * 4, 2);
    writeLittleEndian (file, 32, 2);
    std::fputs ("data", file);
    writeLittleEndian (file, dataBytes, 4);

    // The machine is little-endian, as the format is.
    const auto written = std::fwrite (samples.data(), sizeof (float), samples.size(), file);
    return std::fclose (file) == 0 && written == samples.size();
}
} // namespace

double SimulatedAudio::getToneFrequency (int input) noexcept
{
    return 375.0 * (input + 1);
}

std::string SimulatedAudio::getPortPrefix (int model, bool outputs)
{
    return "model" + std::to_string (model) + (outputs ? "_out_" : "_in_");
}

SimulatedAudio::SimulatedAudio()
{
    for (auto& ports : models)
        for (auto& amplitude : ports.amplitudes)
            amplitude.store (toneAmplitude);
}

SimulatedAudio::~SimulatedAudio()
{
    if (client != nullptr)
        jack_client_close (client);
}

bool SimulatedAudio::connect (const std::string& serverName)
{
    // Failed attempts while the server starts would each print a few lines.
    jack_set_error_function (silent);
    jack_set_info_function (silent);

    jack_status_t status{};
    // JackNoStartServer makes the open fail while the named server is not up instead of starting
    // one; JackUseExactName makes it fail when "usbsim" is already taken.
    client = jack_client_open ("usbsim", (jack_options_t) (JackNoStartServer | JackServerName | JackUseExactName), &status,
                               serverName.c_str());

    if (client == nullptr)
        return false;

    jack_set_process_callback (client, process, this);

    if (jack_activate (client) != 0)
    {
        // A client that cannot be activated is closed and cleared, so getSampleRate then returns
        // 0.
        jack_client_close (client);
        client = nullptr;
        return false;
    }

    return true;
}

unsigned int SimulatedAudio::getSampleRate() const
{
    return client != nullptr ? jack_get_sample_rate (client) : 0;
}

bool SimulatedAudio::addModel (int model, std::string& error)
{
    auto& ports = models.at ((std::size_t) model);

    if (ports.ready)
        return true;

    const auto& row = TarvexModels::getModel (model);

    // The interface's inputs are what the server's clients read: output ports, and the reverse.
    const auto registerPorts = [&] (bool interfaceOutputs, int count, std::vector<jack_port_t*>& registered)
    {
        for (int channel = 0; channel < count; ++channel)
        {
            const auto name = getPortPrefix (model, interfaceOutputs) + std::to_string (channel + 1);
            const auto flags = (interfaceOutputs ? JackPortIsInput : JackPortIsOutput) | JackPortIsTerminal;
            auto* port = jack_port_register (client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, (unsigned long) flags, 0);

            if (port == nullptr)
            {
                error = "cannot register the JACK port " + name;
                return false;
            }

            registered.push_back (port);
        }

        return true;
    };

    // Hardware inputs become tone ports and hardware outputs become recording ports; on a failure
    // ready stays false, so the callback never touches this model.
    if (! registerPorts (false, row.hardwareInputs, ports.tones) || ! registerPorts (true, row.hardwareOutputs, ports.outputs))
        return false;

    for (int input = 0; input < row.hardwareInputs; ++input)
    {
        ports.phases.push_back (0.0);
        // Phase step per frame: for input 0 at 48000 Hz, 2π × 375 / 48000 ≈ 0.049 radians.
        ports.increments.push_back (twoPi * getToneFrequency (input) / (double) getSampleRate());
    }

    // Set last, after every vector is filled, so the callback's acquire load of ready sees them
    // complete.
    ports.ready = true;
    return true;
}

int SimulatedAudio::process (jack_nframes_t frames, void* self)
{
    auto& audio = *static_cast<SimulatedAudio*> (self);

    for (auto& ports : audio.models)
        if (ports.ready.load (std::memory_order_acquire))
            audio.render (ports, frames);

    return 0;
}

void SimulatedAudio::render (ModelPorts& ports, jack_nframes_t frames)
{
    for (std::size_t input = 0; input < ports.tones.size(); ++input)
    {
        auto* buffer = static_cast<float*> (jack_port_get_buffer (ports.tones[input], frames));
        // Phase and amplitude are read once per period, so an amplitude change takes effect from
        // the next period.
        auto phase = ports.phases[input];
        const auto amplitude = ports.amplitudes[input].load (std::memory_order_relaxed);

        for (jack_nframes_t i = 0; i < frames; ++i)
        {
            buffer[i] = amplitude * (float) std::sin (phase);
            phase += ports.increments[input];
        }

        ports.phases[input] = std::fmod (phase, twoPi);
    }

    if (ports.recordingState.load (std::memory_order_acquire) != armed)
        return;

    const auto channels = ports.outputs.size();
    // Takes the whole period or only what is left: with 1000 frames wanted, 768 recorded and 512
    // per period, 232 frames are copied.
    const auto count = std::min ((std::size_t) frames, ports.recordingFrames - ports.recordedFrames);

    for (std::size_t output = 0; output < channels; ++output)
    {
        const auto* buffer = static_cast<const float*> (jack_port_get_buffer (ports.outputs[output], frames));

        // Interleaved: frame f of output c lands at f × channels + c, so with 2 outputs frame 3 of
        // output 1 is element 7.
        for (std::size_t i = 0; i < count; ++i)
            ports.recording[(ports.recordedFrames + i) * channels + output] = buffer[i];
    }

    ports.recordedFrames += count;

    // The release store pairs with record()'s acquire load, so the samples are visible once it
    // sees done.
    if (ports.recordedFrames == ports.recordingFrames)
        ports.recordingState.store (done, std::memory_order_release);
}

bool SimulatedAudio::setToneAmplitude (int model, int input, float amplitude, std::string& error)
{
    if (model < 0 || model >= TarvexModels::totalModels || input < 0 || input >= TarvexModels::getModel (model).hardwareInputs)
    {
        error = "no such input";
        return false;
    }

    // Written as a negation so that a NaN, which fails both comparisons, is rejected too.
    if (! (amplitude >= 0.0f && amplitude <= 1.0f))
    {
        error = "an amplitude is 0 to 1";
        return false;
    }

    models[(std::size_t) model].amplitudes[(std::size_t) input].store (amplitude, std::memory_order_relaxed);
    return true;
}

bool SimulatedAudio::record (int model, int frames, const std::string& path, std::string& error)
{
    auto& ports = models.at ((std::size_t) model);

    if (! ports.ready || frames <= 0)
    {
        error = "nothing to record";
        return false;
    }

    // A recording still armed belongs to a callback that may yet write to it, so its buffer must
    // not be reallocated.
    if (ports.recordingState.load() == armed)
    {
        error = "the last recording never ended: the JACK server stopped running";
        return false;
    }

    // Buffer, frame counts and state are all set before the release store that arms the recording,
    // so the callback sees them together.
    ports.recording.assign ((std::size_t) frames * ports.outputs.size(), 0.0f);
    ports.recordingFrames = (std::size_t) frames;
    ports.recordedFrames = 0;
    ports.recordingState.store (armed, std::memory_order_release);

    // The server may have gone: give up well after the recording should have been complete.
    const auto deadline = g_get_monotonic_time() + (gint64) frames * 1000000 / std::max (1u, getSampleRate()) + 5000000;

    // Polls every 2 ms. The deadline is the recording's length plus 5 seconds: 48000 frames at
    // 48000 Hz wait at most 6 seconds.
    while (ports.recordingState.load (std::memory_order_acquire) != done && g_get_monotonic_time() < deadline)
        g_usleep (2000);

    if (ports.recordingState.load (std::memory_order_acquire) != done)
    {
        // Left armed: the callback may still write into the buffer, which must stay as it is.
        error = "the JACK server stopped running";
        return false;
    }

    ports.recordingState.store (idle);

    if (! writeFloatWav (path, ports.recording, (int) ports.outputs.size(), getSampleRate()))
    {
        error = "cannot write " + path;
        return false;
    }

    return true;
}
