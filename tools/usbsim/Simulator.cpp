/*
 * Drives one simulation session. start makes a temporary session folder, opens the request log,
 * and listens on the control path. It optionally starts a private JACK server with an ALSA
 * configuration for it, then defines the configured devices and plugs them into a umockdev
 * testbed. run launches the program under test with an environment naming all of these and returns
 * its exit status. Each device lives in a slot; commands handed to execute plug, unplug, describe
 * or reconfigure slots and answer with text beginning "ok" or "error". Unplugged nodes keep their
 * addresses until a timer finds them idle.
 */
#include "Simulator.h"

#include "JsonText.h"

#include <glib-unix.h>
#include <glib/gstdio.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>
#include <unistd.h>

namespace
{
constexpr int firstAddress = 2; // 1 is the root hub's
constexpr int lastAddress = 127;
constexpr int busCount = 8;
constexpr guint collectIntervalMs = 100;
constexpr gint64 jackStartTimeoutUs = 20 * 1000 * 1000;
constexpr const char* defaultAlsaConfiguration = "/usr/share/alsa/alsa.conf";

std::vector<std::string> splitWords (const std::string& text)
{
    std::istringstream stream (text);
    std::vector<std::string> words;

    for (std::string word; stream >> word;)
        words.push_back (word);

    return words;
}

std::string toUpper (std::string text)
{
    for (auto& c : text)
        c = (char) g_ascii_toupper (c);

    return text;
}
} // namespace

Simulator::Simulator() = default;

Simulator::~Simulator()
{
    // The control server goes first, so no command can arrive while the rest is torn down.
    control.reset();

    if (collectTimer != 0)
        g_source_remove (collectTimer);

    // The testbed's worker thread, which runs the ioctl handlers, ends with the testbed.
    if (testbed != nullptr)
        g_object_unref (testbed);

    // Once the testbed and its worker thread are gone, every node is told so before it is
    // destroyed, both plugged ones and those still waiting to be collected.
    for (auto& slot : slots)
        if (slot->node != nullptr)
            slot->node->testbedClosed();

    for (auto& node : unpluggedNodes)
        node->testbedClosed();

    slots.clear();
    unpluggedNodes.clear();

    // The command has ended: nobody plays through the server any more.
    audio.reset();

    if (jackServer != nullptr)
        jackServer->stop();

    if (! sessionFolder.empty())
    {
        // Only the files the simulator itself may create are removed; g_rmdir removes only an
        // empty folder, so anything else left inside keeps it.
        for (const auto* file : { "/requests.jsonl", "/asoundrc", "/asoundrc.new", "/jackd.log" })
            g_unlink ((sessionFolder + file).c_str());

        g_rmdir (sessionFolder.c_str());
    }
}

bool Simulator::start (const SimulatorOptions& options, const std::string& toolFolder, std::string& error)
{
    GError* failure = nullptr;
    auto* folder = g_dir_make_tmp ("usbsim-XXXXXX", &failure);

    if (folder == nullptr)
    {
        error = std::string ("cannot create a session folder: ") + failure->message;
        g_clear_error (&failure);
        return false;
    }

    sessionFolder = folder;
    g_free (folder);

    // Without a log path the log goes into the session folder and is deleted with it at exit.
    const auto logPath = options.logPath.empty() ? sessionFolder + "/requests.jsonl" : options.logPath;

    if (! log.open (logPath))
    {
        error = "cannot write the request log " + logPath;
        return false;
    }

    controlPath = options.controlPath.empty() ? sessionFolder + "/control" : options.controlPath;
    // The control server hands each command to execute and gets its answer back.
    control = std::make_unique<ControlServer> ([this] (const std::string& command)
                                               { return execute (command); });

    if (! control->listen (controlPath, error))
        return false;

    // Audio starts before any device is defined, because defineDevice registers a model's ports
    // only when the audio client exists.
    if (options.audio && ! startAudio (toolFolder, error))
        return false;

    testbed = umockdev_testbed_new();

    for (const auto& deviceOptions : options.devices)
    {
        // Only explicit names are checked here; unnamed devices get a free name in defineDevice.
        if (deviceOptions.name.size() > 0 && findSlot (deviceOptions.name) != nullptr)
        {
            error = "two devices are named " + deviceOptions.name;
            return false;
        }

        auto& slot = defineDevice (deviceOptions);

        if (deviceOptions.pluggedAtStart)
        {
            const auto answer = plug (slot);

            if (answer.rfind ("ok", 0) != 0)
            {
                error = answer;
                return false;
            }
        }
    }

    return true;
}

int Simulator::run (const std::vector<std::string>& command, const std::string& guardLibrary)
{
    auto* loop = g_main_loop_new (nullptr, FALSE);
    auto exitStatus = 1;
    ChildProcess child;
    std::string error;

    const auto started = child.start (
        command, getChildEnvironment (guardLibrary), [&] (int status)
        {
                                          exitStatus = status;
                                          g_main_loop_quit (loop); },
        error);
    if (! started)
    {
        g_printerr ("usbsim: %s\n", error.c_str());
        g_main_loop_unref (loop);
        // 127, as a shell returns for a command it cannot run.
        return 127;
    }

    std::vector<guint> signalSources;

    for (const auto signal : { SIGINT, SIGTERM, SIGHUP })
    {
        struct Forward
        {
            ChildProcess* child;
            int signal;
        };

        // Each signal is passed on to the child instead of stopping the simulator, which runs
        // until the child exits; G_SOURCE_CONTINUE forwards repeated signals, and the destroy
        // function frees the Forward record.
        signalSources.push_back (g_unix_signal_add_full (
            G_PRIORITY_DEFAULT, signal, [] (gpointer data) -> gboolean
            {
                                                             const auto& forward = *static_cast<Forward*> (data);
                                                             forward.child->sendSignal (forward.signal);
                                                             return G_SOURCE_CONTINUE; },
            new Forward{ &child, signal },
            [] (gpointer data)
            { delete static_cast<Forward*> (data); }));
    }

    g_main_loop_run (loop);

    for (const auto source : signalSources)
        g_source_remove (source);

    g_main_loop_unref (loop);
    return exitStatus;
}

std::map<std::string, std::string> Simulator::getChildEnvironment (const std::string& guardLibrary) const
{
    // umockdev's library is preloaded already (the simulator needs it too); the guard goes first,
    // so that opens of device paths that exist nowhere never reach umockdev.
    const std::string preload (g_getenv ("LD_PRELOAD"));
    // No guard is added when none is given or LD_PRELOAD already starts with it: with LD_PRELOAD
    // "a.so" and guard "g.so", the child gets "g.so:a.so".
    const auto hasGuard = guardLibrary.empty() || preload.rfind (guardLibrary + ":", 0) == 0;
    std::map<std::string, std::string> environment;
    environment["LD_PRELOAD"] = hasGuard ? preload : guardLibrary + ":" + preload;
    environment["QUENWAVE_USBSIM_CONTROL"] = controlPath;
    environment["QUENWAVE_USBSIM_LOG"] = log.getPath();

    if (alsaConfiguration != nullptr)
    {
        // The framework's ALSA type finds the devices through ALSA's configuration; a program's
        // own home (tests give themselves a new one) does not matter.
        const auto* configuration = g_getenv ("ALSA_CONFIG_PATH");
        // ALSA's own configuration comes first, or the default path when the variable is unset or
        // empty, then the session's asoundrc listing the simulated devices.
        environment["ALSA_CONFIG_PATH"] = std::string (configuration != nullptr && *configuration != 0 ? configuration : defaultAlsaConfiguration) + ":" + alsaConfiguration->getPath();
        environment["JACK_DEFAULT_SERVER"] = jackServer->getName();
    }

    return environment;
}

//==============================================================================
bool Simulator::startAudio (const std::string& toolFolder, std::string& error)
{
    jackServer = std::make_unique<JackServer>();
    // The process id in the name keeps simultaneous simulators from sharing a server.
    const auto serverName = "usbsim-" + std::to_string (getpid());

    if (! jackServer->start (serverName, sessionFolder + "/jackd.log", error))
        return false;

    audio = std::make_unique<SimulatedAudio>();
    const auto deadline = g_get_monotonic_time() + jackStartTimeoutUs;

    // Until the server listens, every attempt to connect prints complaints of JACK's metadata store.
    const auto serverSocket = "/dev/shm/jack_" + serverName + "_" + std::to_string (getuid()) + "_0";

    // Connection is tried only once the server's shared-memory file exists; the loop retries every
    // 50 ms and fails early if the server process exits, or after 20 seconds.
    while (! g_file_test (serverSocket.c_str(), G_FILE_TEST_EXISTS) || ! audio->connect (serverName))
    {
        if (! jackServer->isRunning() || g_get_monotonic_time() > deadline)
        {
            gchar* output = nullptr;
            g_file_get_contents ((sessionFolder + "/jackd.log").c_str(), &output, nullptr, nullptr);
            // The server's own log, when it can be read, is appended to explain the failure.
            error = "the JACK server did not start" + std::string (output != nullptr ? ":\n" + std::string (output) : "");
            g_free (output);
            return false;
        }

        g_usleep (50 * 1000);
    }

    // The configuration needs the server's sample rate, so it is built only after the client has
    // connected.
    alsaConfiguration = std::make_unique<AlsaConfiguration> (sessionFolder + "/asoundrc", toolFolder + "/libasound_module_pcm_usbsim.so",
                                                             serverName, audio->getSampleRate());
    // Written now so that devices plugged at start appear; plug and unplug rewrite it later.
    updateAudioDevices();
    return true;
}

void Simulator::updateAudioDevices()
{
    if (alsaConfiguration == nullptr)
        return;

    // A set, so two plugged devices of one model give that model a single entry.
    std::set<int> plugged;

    for (const auto& slot : slots)
        if (slot->node != nullptr)
            plugged.insert (slot->interface->getIdentity().model);

    if (! alsaConfiguration->write (plugged))
        g_printerr ("usbsim: cannot write %s\n", alsaConfiguration->getPath().c_str());
}

std::string Simulator::record (const std::vector<std::string>& words)
{
    auto* slot = findSlot (words[1]);

    if (slot == nullptr)
        return "error: unknown device " + words[1];

    if (audio == nullptr)
        return "error: the simulator runs without audio (--no-audio)";

    // atoi gives 0 for text that is not a number, which the range check then rejects.
    const auto frames = std::atoi (words[2].c_str());

    // The upper bound is 60 seconds at the server's rate: 2,880,000 frames at 48000 Hz.
    if (frames <= 0 || frames > 60 * (int) audio->getSampleRate())
        return "error: a recording is 1 frame to 60 seconds long: " + words[2];

    std::string error;

    if (! audio->record (slot->interface->getIdentity().model, frames, words[3], error))
        return "error: " + error;

    return "ok " + words[3];
}

std::string Simulator::tone (const std::vector<std::string>& words)
{
    auto* slot = findSlot (words[1]);

    if (slot == nullptr)
        return "error: unknown device " + words[1];

    if (audio == nullptr)
        return "error: the simulator runs without audio (--no-audio)";

    std::string error;

    // Inputs are numbered from 1 in the command and from 0 in SimulatedAudio: "tone x 2 0.5" sets
    // input 1, while "0" or a non-number becomes -1 and is rejected.
    if (! audio->setToneAmplitude (slot->interface->getIdentity().model, std::atoi (words[2].c_str()) - 1, std::strtof (words[3].c_str(), nullptr), error))
        return "error: " + error + ": " + words[2] + " " + words[3];

    return "ok";
}

//==============================================================================
Simulator::Slot* Simulator::findSlot (const std::string& name)
{
    for (auto& slot : slots)
        if (slot->interface->getIdentity().name == name)
            return slot.get();

    return nullptr;
}

Simulator::Slot& Simulator::defineDevice (const DeviceOptions& options)
{
    const auto& model = TarvexModels::getModel (options.model);
    int instance = 1;

    // Counts the devices of the same model already defined: the third of model 11 gets instance 3.
    for (const auto& slot : slots)
        instance += slot->interface->getIdentity().model == options.model ? 1 : 0;

    EmulatedInterface::Identity identity;
    identity.model = options.model;
    identity.name = options.name;

    // An unnamed device, or one whose name is taken, is named after its model number, with a
    // numeric suffix while that name is in use.
    for (int suffix = 2; identity.name.empty() || findSlot (identity.name) != nullptr; ++suffix)
        identity.name = std::to_string (options.model) + (identity.name.empty() ? "" : "-" + std::to_string (suffix));

    identity.firmware = options.firmware.value_or (std::array<std::uint8_t, 4>{ 1, 4, 0, (std::uint8_t) options.model });

    if (options.serial)
    {
        identity.serial = *options.serial;
    }
    else
    {
        // "QW", the model, the instance, then a recognisable run.
        identity.serial = { 0x51, 0x57, (std::uint8_t) options.model, (std::uint8_t) instance };

        // Pads to the model's serial length with multiples of 0x11: a 6-byte serial continues with
        // 0x44 and 0x55.
        while ((int) identity.serial.size() < model.serialBytes)
            identity.serial.push_back ((std::uint8_t) (0x11 * identity.serial.size()));
    }

    identity.usbSerial = options.usbSerial.empty() ? toUpper (JsonText::toHex (identity.serial)) : options.usbSerial;
    identity.vendorId = options.vendorId.value_or (TarvexModels::vendorId);
    identity.productId = options.productId.value_or (model.productId);

    if (audio != nullptr)
    {
        std::string error;

        // A model whose ports cannot be registered is still defined; only its audio is missing.
        if (! audio->addModel (options.model, error))
            g_printerr ("usbsim: %s\n", error.c_str());
    }

    auto slot = std::make_unique<Slot>();
    slot->interface = std::make_unique<EmulatedInterface> (identity);
    // Ports are numbered 1, 2, … in order of definition; slots are never removed while the
    // simulator runs, so no number is reused.
    slot->port = (int) slots.size() + 1;
    slots.push_back (std::move (slot));
    return *slots.back();
}

bool Simulator::allocateAddress (int& bus, int& address)
{
    // Addresses of plugged nodes and of unplugged nodes that a program still holds are both taken.
    std::set<std::pair<int, int>> used;

    for (const auto& slot : slots)
        if (slot->node != nullptr)
            used.insert ({ slot->node->getBus(), slot->node->getAddress() });

    for (const auto& node : unpluggedNodes)
        used.insert ({ node->getBus(), node->getAddress() });

    // Addresses go round as the kernel's do; a node that a program still holds keeps its own.
    for (bus = 1; bus <= busCount; ++bus)
    {
        for (int step = 0; step <= lastAddress - firstAddress; ++step)
        {
            // Starts at nextAddress and wraps from 127 to 2: with nextAddress 127, step 0 tries
            // 127 and step 1 tries 2.
            address = firstAddress + (nextAddress - firstAddress + step) % (lastAddress - firstAddress + 1);

            if (used.count ({ bus, address }) == 0)
            {
                nextAddress = address + 1;
                return true;
            }
        }
    }

    return false;
}

std::string Simulator::plug (Slot& slot)
{
    const auto& name = slot.interface->getIdentity().name;

    if (slot.node != nullptr)
        return "error: " + name + " is plugged in already";

    int bus = 0, address = 0;

    if (! allocateAddress (bus, address))
        return "error: no free address on the bus";

    // The node calls this to unplug itself. It only posts the unplug to the main loop and looks
    // the slot up by name there, so the slot is found as it is at that time.
    const auto unplugRequested = [this, name]
    {
        postToMainLoop ([this, name]
                        {
                            if (auto* found = findSlot (name))
                                unplug (*found); });
    };

    auto node = std::make_unique<UsbfsDevice> (testbed, *slot.interface, log, bus, address, slot.port, unplugRequested);
    std::string error;

    // On failure the node is destroyed here and the slot stays unplugged.
    if (! node->plug (error))
        return "error: " + error;

    slot.node = std::move (node);
    updateAudioDevices();
    return "ok " + name;
}

std::string Simulator::unplug (Slot& slot)
{
    const auto& name = slot.interface->getIdentity().name;

    if (slot.node == nullptr)
        return "error: " + name + " is not plugged in";

    // The node leaves the slot at once, so the device can be plugged again, but it is kept until
    // no program holds it; its bus and address stay reserved meanwhile.
    auto node = std::move (slot.node);
    node->unplug();
    unpluggedNodes.push_back (std::move (node));
    updateAudioDevices();

    // Until the program closes the node: umockdev does not tell, so look now and then.
    if (collectTimer == 0)
        collectTimer = g_timeout_add (
            collectIntervalMs, [] (gpointer self) -> gboolean
            { return static_cast<Simulator*> (self)->collectIdleNodes() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE; },
            this);

    return "ok " + name;
}

void Simulator::postToMainLoop (std::function<void()> function)
{
    // The function is moved to the heap; the idle source runs it once on the main loop, then the
    // destroy function deletes it.
    g_idle_add_full (
        G_PRIORITY_DEFAULT, [] (gpointer data) -> gboolean
        {
                         (*static_cast<std::function<void()>*> (data)) ();
                         return G_SOURCE_REMOVE; },
        new std::function<void()> (std::move (function)),
        [] (gpointer data)
        { delete static_cast<std::function<void()>*> (data); });
}

bool Simulator::collectIdleNodes()
{
    // Drops each idle node, destroying it; erase returns the next element, so nothing is skipped.
    for (auto it = unpluggedNodes.begin(); it != unpluggedNodes.end();)
        it = (*it)->isIdle() ? unpluggedNodes.erase (it) : it + 1;

    if (! unpluggedNodes.empty())
        return true;

    // Cleared so that the next unplug starts a new timer; returning false removes this one.
    collectTimer = 0;
    return false;
}

std::string Simulator::describe (Slot& slot)
{
    // Handles still open on nodes unplugged earlier count too, matched by the interface they
    // emulate.
    auto openHandles = slot.node != nullptr ? slot.node->getOpenCount() : 0;

    for (const auto& node : unpluggedNodes)
        openHandles += &node->getInterface() == slot.interface.get() ? node->getOpenCount() : 0;

    return slot.interface->getStateAsJson (slot.node != nullptr,
                                           slot.node != nullptr ? slot.node->getBus() : 0,
                                           slot.node != nullptr ? slot.node->getAddress() : 0,
                                           openHandles);
}

//==============================================================================
std::string Simulator::execute (const std::string& commandLine)
{
    const auto words = splitWords (commandLine);

    if (words.empty())
        return "error: empty command";

    const auto& verb = words[0];

    // list, record and tone are recognised by their word count; every other command takes exactly
    // one device name.
    if (verb == "list" && words.size() == 1)
    {
        std::string json = "ok [";

        for (const auto& slot : slots)
            json += (slot == slots.front() ? "" : ",") + describe (*slot);

        return json + "]";
    }

    if (verb == "record" && words.size() == 4)
        return record (words);

    if (verb == "tone" && words.size() == 4)
        return tone (words);

    if (words.size() != 2)
        return "error: expected a command and a device name: " + commandLine;

    auto* slot = findSlot (words[1]);

    if (slot == nullptr && verb == "plug")
    {
        // "plug 11" (or "plug 11,serial=...") brings in a new interface of model 11 when no device
        // has that name; the answer names it.
        std::string error;
        // A name that parses as no device options is reported as an unknown device.
        const auto options = DeviceOptions::parse (words[1], error);

        if (! options)
            return "error: unknown device " + words[1];

        slot = &defineDevice (*options);
    }

    if (slot == nullptr)
        return "error: unknown device " + words[1];

    using Behaviour = EmulatedInterface::Behaviour;
    const std::map<std::string, Behaviour> behaviours{
        { "answer", Behaviour::answer },
        { "fail-next-request", Behaviour::failNextRequest },
        { "stop-answering", Behaviour::stopAnswering },
        { "unplug-during-next-request", Behaviour::unplugDuringNextRequest }
    };

    if (verb == "plug")
        return plug (*slot);

    if (verb == "unplug")
        return unplug (*slot);

    if (verb == "state")
        return "ok " + describe (*slot);

    if (const auto found = behaviours.find (verb); found != behaviours.end())
    {
        if (slot->node == nullptr)
            return "error: " + words[1] + " is not plugged in";

        slot->interface->setBehaviour (found->second);
        return "ok " + words[1];
    }

    return "error: unknown command " + verb;
}
