// An ALSA PCM plug-in, "type usbsim", through which a program reaches the audio side of the
// emulated interfaces: the stream is timed by the simulator's JACK server and each channel is
// connected to a port of the simulator's JACK client.
//
//     pcm.x { type usbsim server "usbsim-123" rate 48000 channels 10 ports "usbsim:model11_out_" }
//
// Channel k (from 1) of the stream is connected to the port named by `ports` followed by k:
// playback channels feed that port, capture channels are fed by it.
//
// alsa-plugins' own "jack" PCM takes only periods of whole JACK cycles. With a rate converter in
// front of it, the framework's choice of period then often has no integral counterpart and the
// device does not open; this one takes any period, so an ALSA "plug" can convert the rate.

#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
// Bridges an ALSA external (ioplug) PCM to a JACK client whose process callback moves frames
// between the ALSA ring buffer and one JACK port per channel. Control runs create, then prepare
// (which opens the JACK client the first time), start (activate and connect), stop (deactivate),
// and close (delete the instance). The JACK thread advances an atomic hardware pointer and the
// program's thread reads it. The JACK thread also writes a byte to one end of a socket pair,
// waking a program that polls the other end once enough frames are free or ready.
class JackPcm
{
public:
    // Only stores the settings and sizes one area per channel; JACK and the sockets are set up
    // later by create and prepare.
    JackPcm (std::string server, std::string ports, unsigned int channelCount, unsigned int sampleRate)
        : serverName (std::move (server))
        , portPrefix (std::move (ports))
        , channels (channelCount)
        , rate (sampleRate)
        , jackAreas (channelCount)
    {
    }

    ~JackPcm()
    {
        if (client != nullptr)
            jack_client_close (client);

        // A descriptor still at -1 was never created, so it is skipped.
        for (const auto fd : { wakeFd, pollFd })
            if (fd >= 0)
                ::close (fd);
    }

    // Returns 0 or a negative errno. A byte written to wakeFd makes pollFd readable, and pollFd is
    // what ALSA gives the program to poll.
    int create (const char* name, snd_pcm_stream_t stream, int mode)
    {
        int fds[2];

        if (socketpair (AF_LOCAL, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return -errno;

        wakeFd = fds[0];
        pollFd = fds[1];
        // Non-blocking, so the JACK thread's write never stalls and the drain loop in
        // blockIfNotReady ends once the socket is empty.
        fcntl (wakeFd, F_SETFL, O_NONBLOCK);
        fcntl (pollFd, F_SETFL, O_NONBLOCK);

        // One table, built once and shared by every instance; fields not set here stay null.
        static const snd_pcm_ioplug_callback_t callbacks = []
        {
            snd_pcm_ioplug_callback_t c{};
            c.start = start;
            c.stop = stop;
            c.pointer = pointer;
            c.close = close;
            c.prepare = prepare;
            c.poll_revents = pollRevents;
            return c;
        }();

        io.version = SND_PCM_IOPLUG_VERSION;
        io.name = "usbsim: the simulated interfaces' audio";
        // With this flag, the pointer callback reports a position wrapped at the boundary rather
        // than at the buffer size, which is how process keeps hwPtr.
        io.flags = SND_PCM_IOPLUG_FLAG_BOUNDARY_WA;
        io.poll_fd = pollFd;
        io.poll_events = POLLIN;
        // The ioplug layer owns the ring buffer, and process copies straight out of or into it
        // through snd_pcm_ioplug_mmap_areas; no transfer callback is set.
        io.mmap_rw = 1;
        io.callback = &callbacks;
        io.private_data = this;

        if (const auto error = snd_pcm_ioplug_create (&io, name, stream, mode); error < 0)
            return error;

        // Runs only after snd_pcm_ioplug_create succeeds, since the constraints attach to the
        // ioplug it sets up.
        return setConstraints();
    }

    snd_pcm_ioplug_t io{};

private:
    // Fixes float samples, the configured channel count and rate, and 2 to 64 periods. A period
    // may be any size from 16 to 16384 frames, not tied to the JACK cycle. For example, 10
    // channels give 40-byte frames, so 640 to 655360 bytes. check keeps the first error but still
    // applies the rest.
    int setConstraints()
    {
        static const unsigned int accesses[] = { SND_PCM_ACCESS_RW_INTERLEAVED, SND_PCM_ACCESS_RW_NONINTERLEAVED,
                                                 SND_PCM_ACCESS_MMAP_INTERLEAVED, SND_PCM_ACCESS_MMAP_NONINTERLEAVED };
        static const unsigned int formats[] = { SND_PCM_FORMAT_FLOAT };
        const auto frameBytes = channels * (unsigned int) sizeof (float);
        int error = 0;

        const auto check = [&error] (int result)
        {
            if (error == 0 && result < 0)
                error = result;
        };

        check (snd_pcm_ioplug_set_param_list (&io, SND_PCM_IOPLUG_HW_ACCESS, 4, accesses));
        check (snd_pcm_ioplug_set_param_list (&io, SND_PCM_IOPLUG_HW_FORMAT, 1, formats));
        check (snd_pcm_ioplug_set_param_minmax (&io, SND_PCM_IOPLUG_HW_CHANNELS, channels, channels));
        check (snd_pcm_ioplug_set_param_minmax (&io, SND_PCM_IOPLUG_HW_RATE, rate, rate));
        check (snd_pcm_ioplug_set_param_minmax (&io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 16 * frameBytes, 16384 * frameBytes));
        check (snd_pcm_ioplug_set_param_minmax (&io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64));
        return error;
    }

    static JackPcm& of (snd_pcm_ioplug_t* plug) { return *static_cast<JackPcm*> (plug->private_data); }

    bool isPlayback() const noexcept { return io.stream == SND_PCM_STREAM_PLAYBACK; }

    // JackNoStartServer makes this fail unless the named server already runs. A rate mismatch is
    // rejected because nothing here converts rates. Ports are outputs for playback and inputs for
    // capture.
    int openClient()
    {
        jack_status_t status{};
        client = jack_client_open ("usbsim-alsa", (jack_options_t) (JackNoStartServer | JackServerName), &status, serverName.c_str());

        if (client == nullptr)
        {
            SNDERR ("usbsim: cannot reach the JACK server %s", serverName.c_str());
            return -EIO;
        }

        if (jack_get_sample_rate (client) != rate)
        {
            SNDERR ("usbsim: the JACK server runs at %u Hz, not %u Hz", jack_get_sample_rate (client), rate);
            return -EINVAL;
        }

        for (unsigned int channel = 0; channel < channels; ++channel)
        {
            const auto portName = std::string (isPlayback() ? "out_" : "in_") + std::to_string (channel + 1);
            auto* port = jack_port_register (client, portName.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                             isPlayback() ? JackPortIsOutput : JackPortIsInput, 0);
            if (port == nullptr)
                return -EIO;

            ports.push_back (port);
            // Each JACK buffer holds one channel of plain floats: first bit 0, step 32 bits. The
            // address is filled in on every cycle.
            jackAreas[channel] = { nullptr, 0, 8 * (unsigned int) sizeof (float) };
        }

        jack_set_process_callback (client, process, this);
        return 0;
    }

    /** The frames the program can write (playback) or read (capture) now. */
    snd_pcm_uframes_t availableToProgram() const
    {
        return snd_pcm_ioplug_avail (&io, hwPtr.load(), io.appl_ptr);
    }

    // Called from the JACK thread and from prepare. The write result is ignored: if the socket is
    // full, it is already readable.
    void wakeIfReady()
    {
        if (availableToProgram() >= minAvail)
        {
            const char byte = 0;
            [[maybe_unused]] const auto written = ::write (wakeFd, &byte, 1);
        }
    }

    /** Keeps the program waiting while too little is available; true when it must wait. */
    bool blockIfNotReady()
    {
        const auto state = io.state;

        // Playback waits only while running. Capture also waits while prepared, because nothing
        // can be recorded before start.
        if (! (state == SND_PCM_STATE_RUNNING || (state == SND_PCM_STATE_PREPARED && ! isPlayback())))
            return false;

        if (availableToProgram() >= minAvail)
            return false;

        char buffer[64];

        // Empties every pending wake byte, so the next poll sleeps until process writes again.
        while (::read (pollFd, buffer, sizeof (buffer)) > 0)
        {
        }

        return true;
    }

    // Runs on JACK's thread once per cycle. Port buffers must be looked up again each cycle before
    // any copy.
    static int process (jack_nframes_t frames, void* self)
    {
        auto& pcm = *static_cast<JackPcm*> (self);
        auto& io = pcm.io;

        for (unsigned int channel = 0; channel < pcm.channels; ++channel)
            pcm.jackAreas[channel].addr = jack_port_get_buffer (pcm.ports[channel], frames);

        snd_pcm_uframes_t done = 0;

        if (io.state == SND_PCM_STATE_RUNNING)
        {
            auto hw = pcm.hwPtr.load();

            // What the program has written and the device not yet played, or the room the
            // program has left for recorded frames.
            done = std::min ((snd_pcm_uframes_t) frames, snd_pcm_ioplug_hw_avail (&io, hw, io.appl_ptr));

            if (done > 0)
            {
                const auto* buffer = snd_pcm_ioplug_mmap_areas (&io);
                // The copy wraps at the buffer end. With a 1024-frame buffer and hw at 1000,
                // copying 100 frames moves 24 from the end and 76 from the start.
                const auto offset = hw % io.buffer_size;

                if (pcm.isPlayback())
                    snd_pcm_areas_copy_wrap (pcm.jackAreas.data(), 0, frames, buffer, offset, io.buffer_size, pcm.channels, done, io.format);
                else
                    snd_pcm_areas_copy_wrap (buffer, offset, io.buffer_size, pcm.jackAreas.data(), 0, frames, pcm.channels, done, io.format);

                hw += done;
                // Wraps at the boundary, not the buffer size: at boundary minus 10, adding 100
                // gives 90.
                pcm.hwPtr = hw >= pcm.boundary ? hw - pcm.boundary : hw;
            }

            pcm.wakeIfReady();
        }

        // Outside RUNNING, done stays 0, so playback ports output a whole cycle of silence.
        if (pcm.isPlayback() && done < frames)
            snd_pcm_areas_silence (pcm.jackAreas.data(), done, pcm.channels, frames - done, SND_PCM_FORMAT_FLOAT);

        return 0;
    }

    static int prepare (snd_pcm_ioplug_t* plug)
    {
        auto& pcm = of (plug);

        if (pcm.client == nullptr)
            if (const auto error = pcm.openClient(); error < 0)
                return error;

        // Deactivating first means no process call runs while hwPtr and the limits are reset.
        stop (plug);
        pcm.hwPtr = 0;
        // These fallbacks hold if the software parameters cannot be read.
        pcm.minAvail = plug->period_size;
        pcm.boundary = plug->buffer_size;

        snd_pcm_sw_params_t* software;
        snd_pcm_sw_params_alloca (&software);

        if (snd_pcm_sw_params_current (plug->pcm, software) == 0)
        {
            snd_pcm_sw_params_get_avail_min (software, &pcm.minAvail);
            snd_pcm_sw_params_get_boundary (software, &pcm.boundary);
        }

        if (pcm.isPlayback())
            pcm.wakeIfReady(); // an empty buffer takes writes at once
        else
            pcm.blockIfNotReady();

        return 0;
    }

    static int start (snd_pcm_ioplug_t* plug)
    {
        auto& pcm = of (plug);

        // Repeated starts do nothing once the client is active.
        if (pcm.active)
            return 0;

        if (jack_activate (pcm.client) != 0)
            return -EIO;

        pcm.active = true;

        for (unsigned int channel = 0; channel < pcm.channels; ++channel)
        {
            // With ports "usbsim:model11_out_", channel index 0 connects to
            // "usbsim:model11_out_1". Playback connects own port to peer; capture connects peer to
            // own.
            const auto peer = pcm.portPrefix + std::to_string (channel + 1);
            const auto* own = jack_port_name (pcm.ports[channel]);
            const auto result = pcm.isPlayback() ? jack_connect (pcm.client, own, peer.c_str())
                                                 : jack_connect (pcm.client, peer.c_str(), own);

            // EEXIST means the link is already there. Other failures are logged but do not fail
            // start.
            if (result != 0 && result != EEXIST)
                SNDERR ("usbsim: cannot connect %s and %s", own, peer.c_str());
        }

        return 0;
    }

    static int stop (snd_pcm_ioplug_t* plug)
    {
        auto& pcm = of (plug);

        if (pcm.active)
        {
            // Ends process callbacks; hwPtr is kept until the next prepare resets it.
            jack_deactivate (pcm.client);
            pcm.active = false;
        }

        return 0;
    }

    static snd_pcm_sframes_t pointer (snd_pcm_ioplug_t* plug)
    {
        return (snd_pcm_sframes_t) of (plug).hwPtr.load();
    }

    // Only the single socket descriptor is expected. Other poll bits such as errors pass through
    // unchanged.
    static int pollRevents (snd_pcm_ioplug_t* plug, struct pollfd* fds, unsigned int count, unsigned short* revents)
    {
        if (fds == nullptr || count != 1 || revents == nullptr)
            return -EINVAL;

        auto& pcm = of (plug);
        *revents = fds[0].revents & ~(POLLIN | POLLOUT);

        // A readable socket counts only if enough frames really are available; otherwise
        // blockIfNotReady drains it and nothing is reported. For playback, readiness is shown as
        // POLLOUT.
        if ((fds[0].revents & POLLIN) != 0 && ! pcm.blockIfNotReady())
            *revents |= pcm.isPlayback() ? POLLOUT : POLLIN;

        return 0;
    }

    static int close (snd_pcm_ioplug_t* plug)
    {
        // The ioplug layer calls this when the PCM is closed or deleted; the destructor then
        // releases JACK and both descriptors.
        delete &of (plug);
        return 0;
    }

    const std::string serverName, portPrefix;
    const unsigned int channels, rate;

    jack_client_t* client = nullptr;
    bool active = false;
    std::vector<jack_port_t*> ports;
    std::vector<snd_pcm_channel_area_t> jackAreas;
    int wakeFd = -1, pollFd = -1;

    // Atomic because the JACK thread writes it while the program's thread reads it in pointer and
    // the availability checks.
    std::atomic<snd_pcm_uframes_t> hwPtr{ 0 };
    snd_pcm_uframes_t minAvail = 1;
    snd_pcm_uframes_t boundary = 1;
};
} // namespace

extern "C"
{
    // Reads the configuration block. Any field other than these, or one of the wrong type, fails
    // with -EINVAL. For example, a numeric server falls through to the final branch.
    SND_PCM_PLUGIN_DEFINE_FUNC (usbsim)
    {
        (void) root;
        std::string server, ports;
        long channels = 0, rate = 0;
        snd_config_iterator_t i, next;

        snd_config_for_each (i, next, conf)
        {
            auto* entry = snd_config_iterator_entry (i);
            const char* id = nullptr;

            if (snd_config_get_id (entry, &id) < 0)
                continue;

            const std::string key (id);
            const char* text = nullptr;

            if (key == "comment" || key == "type" || key == "hint")
                continue;

            if ((key == "server" || key == "ports") && snd_config_get_string (entry, &text) == 0)
                (key == "server" ? server : ports) = text;
            else if (key == "channels" && snd_config_get_integer (entry, &channels) == 0)
                continue;
            else if (key == "rate" && snd_config_get_integer (entry, &rate) == 0)
                continue;
            else
            {
                SNDERR ("usbsim: unknown or malformed field %s", id);
                return -EINVAL;
            }
        }

        // Channels must be 1 to 64 and the rate at least 1000 Hz.
        if (server.empty() || ports.empty() || channels < 1 || channels > 64 || rate < 1000)
        {
            SNDERR ("usbsim: needs server, ports, channels (1 to 64) and rate");
            return -EINVAL;
        }

        // Once create has registered the ioplug, the close callback owns this object.
        auto* pcm = new JackPcm (server, ports, (unsigned int) channels, (unsigned int) rate);

        if (const auto error = pcm->create (name, stream, mode); error < 0)
        {
            // Deleting through the ioplug runs close, which frees the object, so deleting it here
            // as well would free it twice.
            if (pcm->io.pcm != nullptr)
                snd_pcm_ioplug_delete (&pcm->io); // calls close, which deletes
            else
                delete pcm;

            return error;
        }

        *pcmp = pcm->io.pcm;
        return 0;
    }

    // Exports the versioned symbol alsa-lib looks for when loading the open function of type
    // usbsim.
    SND_PCM_PLUGIN_SYMBOL (usbsim)
}
