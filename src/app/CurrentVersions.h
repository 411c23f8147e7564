#pragma once

#include <juce_core/juce_core.h>

/** The version numbers the version service gives as current: driver, firmware and panel, all
    empty until fetched (and when the service cannot be reached or answers nonsense).

    The service is plain HTTP on port 5000. QUENWAVE_UPDATE_HOST names another host (and
    optionally a port, "host:port"), for a mirror or a test.
*/
class CurrentVersions
{
public:
    static constexpr int servicePort = 5000;

    /** How long a request may wait for the service before it gives up. */
    static constexpr int timeoutMs = 4000;

    /** Fetches from the version service now, on the calling thread. */
    CurrentVersions();

    /** The address the versions are asked at. */
    static juce::URL getServiceUrl();

    /** A request to the service, not yet connected, that gives up after timeoutMs. */
    static std::unique_ptr<juce::WebInputStream> createRequest();

    /** Reads the service's answer: a JSON array of objects with "kind" and "number"; where a
        kind occurs more than once the first one counts.
    */
    void parseVersions (const juce::String& json);

    const juce::String& getDriverVersion() const noexcept { return driverVersion; }
    const juce::String& getFirmwareVersion() const noexcept { return firmwareVersion; }
    const juce::String& getPanelVersion() const noexcept { return panelVersion; }

    /** Whether the service answered the last fetch at all (successfully, over HTTP). */
    bool wasReached() const noexcept { return reached; }

    /** This panel's own version. */
    static juce::String getOwnPanelVersion();

    /** Compares two versions part by part ("2.0.23.1": parts split at "." and ","; a part that is
        missing counts 0): negative when a is older than b, 0 when equal, positive when newer.
    */
    static int compareVersions (const juce::String& a, const juce::String& b);

private:
    void fetchVersions (juce::WebInputStream& request);

    juce::String driverVersion, firmwareVersion, panelVersion;
    bool reached = false;
};
