/*
 * Runs the scanner child. It connects to the coordinator through the framework's child-process
 * pipe and sends its process id. For each scan request it loads the named plug-in on the message
 * thread and replies with the descriptions found. Two things persist across requests: a format
 * manager made on first use, and, for each format, the last folder list searched. This lets one
 * child answer many requests without searching again.
 */
#include "engine/plugins/PluginScanWorker.h"

#include <unistd.h>

const char* const PluginScanWorker::commandLineId = "quenwave-plugin-scanner";

bool PluginScanWorker::isWorkerCommandLine (const juce::String& commandLine)
{
    // Matches after trimming, e.g. "  --quenwave-plugin-scanner:abc". The required colon keeps an
    // argument that only starts with the id, like "--quenwave-plugin-scanner-x:", from matching.
    return commandLine.trim().startsWith ("--" + juce::String (commandLineId) + ":");
}

int PluginScanWorker::runChildProcess (const juce::String& commandLine)
{
    // The GUI initialiser sets up the message manager that plug-ins and callAsync need; it lives
    // until this function returns.
    const juce::ScopedJuceInitialiser_GUI juce;
    auto* messageManager = juce::MessageManager::getInstance();
    PluginScanWorker worker;
    // Losing the coordinator stops the dispatch loop below, so runChildProcess returns 0 and the
    // child exits.
    worker.onCoordinatorGone = [messageManager]
    { messageManager->stopDispatchLoop(); };

    // Exit code 1 when the command line lacks the id or the connection cannot be made.
    if (! worker.initialiseFromCommandLine (commandLine, commandLineId, connectionTimeoutMs))
        return 1;

    messageManager->runDispatchLoop();
    return 0;
}

PluginScanWorker::PluginScanWorker() = default;
PluginScanWorker::~PluginScanWorker() = default;

void PluginScanWorker::handleConnectionMade()
{
    // The coordinator watches the process by its id: a crash shows at once, without waiting for
    // the pipe to time out.
    juce::XmlElement hello ("hello");
    hello.setAttribute ("pid", (int) getpid());
    const auto text = hello.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    sendMessageToCoordinator (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

void PluginScanWorker::handleConnectionLost()
{
    if (onCoordinatorGone != nullptr)
        onCoordinatorGone();
}

void PluginScanWorker::handleMessageFromCoordinator (const juce::MemoryBlock& message)
{
    // Text that is not XML, or a root that is not <scan>, is dropped without any reply.
    auto request = juce::parseXML (message.toString());

    if (request == nullptr || ! request->hasTagName ("scan"))
        return;

    // Plug-ins expect to be created on the message thread; this is the connection's thread.
    std::shared_ptr<juce::XmlElement> shared (std::move (request));
    // The request moves into a shared_ptr because the queued lambda must be copyable. The weak
    // reference makes a call that runs after the worker is destroyed do nothing.
    juce::WeakReference<PluginScanWorker> self (this);
    juce::MessageManager::callAsync ([self, shared]
                                     {
                                         if (self != nullptr)
                                             self->scan (*shared); });
}

juce::AudioPluginFormat* PluginScanWorker::findFormat (const juce::String& name)
{
    // The formats are created on first use, on the message thread where scan runs.
    if (formats == nullptr)
    {
        formats = std::make_unique<juce::AudioPluginFormatManager>();
        formats->addDefaultFormats();
    }

    for (auto* format : formats->getFormats())
        if (format->getName() == name)
            return format;

    return nullptr;
}

void PluginScanWorker::scan (const juce::XmlElement& request)
{
    const auto formatName = request.getStringAttribute ("format");
    const auto identifier = request.getStringAttribute ("identifier");
    const auto path = request.getStringAttribute ("path");

    juce::XmlElement reply ("found");
    reply.setAttribute ("identifier", identifier);

    if (auto* format = findFormat (formatName))
    {
        // Identifiers that are not files (LV2 URIs) are known only from the folders the
        // coordinator searched; this process loads them once.
        const bool isFile = juce::File::isAbsolutePath (identifier) && juce::File (identifier).exists();

        // The search runs only when all three hold: the identifier is not an existing absolute
        // file, a path was sent, and the path differs from the last one searched for this format.
        // A second LV2 request with the same path therefore skips the search.
        if (! isFile && path.isNotEmpty() && loadedPaths[formatName] != path)
        {
            // Recursive, without asynchronous instances; the call is made only for its effect on
            // the format.
            format->searchPathsForPlugins (juce::FileSearchPath (path), true, false);
            loadedPaths.set (formatName, path);
        }

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, identifier);

        for (auto* description : found)
            reply.addChildElement (description->createXml().release());
    }

    // An unknown format or an empty result still sends a <found> with the identifier and no
    // children, so the coordinator gets an answer either way.
    const auto text = reply.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    sendMessageToCoordinator (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}
