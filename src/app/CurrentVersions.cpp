/*
 * Fetches the current driver, firmware and panel version numbers from an HTTP service, and
 * compares version strings. The constructor builds the address and opens a request with a
 * connection timeout. When the answer comes with status 200 and arrives whole, it marks the
 * service reached and parses the JSON into the three fields. All of this runs synchronously on the
 * calling thread.
 */
#include "app/CurrentVersions.h"

#include "model/Driver.h"

namespace
{
// Names a host to ask instead of the built-in one; a blank or unset variable falls back to the
// built-in host.
const char* const hostVariable = "QUENWAVE_UPDATE_HOST";
const char* const defaultHost = "updates.orvisk.com";

// Example: "2.0,23.1" gives 2, 0, 23 and 1; empty pieces, such as the one between the dots of
// "1..2", are dropped.
juce::StringArray versionParts (const juce::String& version)
{
    juce::StringArray parts;
    parts.addTokens (version, ".,", {});
    parts.trim();
    parts.removeEmptyStrings();
    return parts;
}
} // namespace

CurrentVersions::CurrentVersions()
{
    if (auto request = createRequest())
        fetchVersions (*request);
}

juce::URL CurrentVersions::getServiceUrl()
{
    auto host = juce::SystemStats::getEnvironmentVariable (hostVariable, {}).trim();

    if (host.isEmpty())
        host = defaultHost;

    // A host without a colon gets the service port: "mirror" becomes "mirror:5000", while
    // "mirror:8080" stays as given.
    if (! host.containsChar (':'))
        host << ':' << servicePort;

    return juce::URL ("http://" + host + "/v1/versions/current.json");
}

std::unique_ptr<juce::WebInputStream> CurrentVersions::createRequest()
{
    auto request = std::make_unique<juce::WebInputStream> (getServiceUrl(), false);
    // Redirects are not followed, so a redirecting host answers with a status other than 200 and
    // counts as not reached.
    request->withConnectionTimeout (timeoutMs).withNumRedirectsToFollow (0);
    return request;
}

void CurrentVersions::fetchVersions (juce::WebInputStream& request)
{
    // A failed connection or any status but 200 leaves reached false and all versions empty.
    if (! request.connect (nullptr) || request.getStatusCode() != 200)
        return;

    const auto text = request.readEntireStreamAsString();

    // A request out of time stops short of the whole answer.
    if (request.getTotalLength() >= 0 && text.getNumBytesAsUTF8() < (size_t) request.getTotalLength())
        return;

    reached = true;
    parseVersions (text);
}

void CurrentVersions::parseVersions (const juce::String& json)
{
    juce::var parsed;

    // Text that is not JSON leaves the three fields as they were.
    if (juce::JSON::parse (json, parsed).failed())
        return;

    const auto* entries = parsed.getArray();

    // Only a top-level array is read; an object or any other value yields nothing.
    if (entries == nullptr)
        return;

    // Backwards, so that the first entry of a kind is the last one written.
    for (int i = entries->size(); --i >= 0;)
    {
        const auto& entry = entries->getReference (i);

        if (! entry.isObject())
            continue;

        // Entries that are not objects and unknown kinds are skipped, and a missing number reads
        // as empty. With driver rows "3" then "4", i=1 writes "4" and i=0 then overwrites it with
        // "3".
        const auto kind = entry["kind"].toString();
        const auto number = entry["number"].toString();

        if (kind == "driver")
            driverVersion = number;
        else if (kind == "firmware")
            firmwareVersion = number;
        else if (kind == "panel")
            panelVersion = number;
    }
}

juce::String CurrentVersions::getOwnPanelVersion()
{
    return Driver::applicationVersion;
}

int CurrentVersions::compareVersions (const juce::String& a, const juce::String& b)
{
    const auto partsA = versionParts (a);
    const auto partsB = versionParts (b);

    // Missing parts read as empty strings and so as 0. "2.0" against "2.0.1" compares 0 with 1 at
    // index 2 and gives -1; "2.10" against "2.9" gives 1, since 10 > 9. Only -1, 0 and 1 come
    // back.
    for (int i = 0; i < juce::jmax (partsA.size(), partsB.size()); ++i)
    {
        const auto valueA = partsA[i].getLargeIntValue();
        const auto valueB = partsB[i].getLargeIntValue();

        if (valueA != valueB)
            return valueA < valueB ? -1 : 1;
    }

    return 0;
}
