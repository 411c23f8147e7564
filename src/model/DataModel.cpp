#include "model/DataModel.h"
#include "model/Slugs.h"

#include <algorithm>
#include <limits>
#include <string_view>

juce::var DataModel::toJSON() const
{
    return {};
}

juce::String DataModel::getName() const
{
    return objectData.getProperty (Vornel::Slugs::name).toString();
}

bool DataModel::writeToFile (const juce::File& file) const
{
    if (! objectData.isValid())
        return false;

    const auto xml = objectData.createXml();
    if (xml == nullptr)
        return false;

    // writeTo goes through a temporary file that replaces the target only when complete.
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return xml->writeTo (file, format);
}

void DataModel::replaceChildWith (const juce::ValueTree& tree)
{
    const auto child = tree.getParent().isValid() ? tree.createCopy() : tree;
    const auto index = objectData.indexOf (objectData.getChildWithName (child.getType()));

    if (index >= 0)
        objectData.removeChild (index, nullptr);

    objectData.addChild (child, index, nullptr);
}

juce::Uuid DataModel::parseUuid (const juce::String& text)
{
    // The framework's own parser takes every letter as a digit; only real hex digits count here,
    // and only as many as a UUID holds.
    return juce::Uuid (text.retainCharacters ("0123456789abcdefABCDEF").substring (0, 32).paddedRight ('0', 32));
}

bool DataModel::isValidText (const void* data, size_t numBytes)
{
    if (data == nullptr)
        return numBytes == 0;

    // Strictly: the framework's own check lets through overlong forms ("\xC0\xA6" for '&'),
    // surrogates and code points beyond U+10FFFF, which its decoder turns into other characters
    // than the bytes show, so a reference or tag the checks below never saw reaches the parser,
    // and strings re-encoded from them end before the parser stops reading.
    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto* const end = bytes + numBytes;

    while (bytes < end && *bytes != 0)
    {
        const auto lead = *bytes;

        if (lead < 0x80)
        {
            ++bytes;
            continue;
        }

        // The lead byte gives the length and the range of the first continuation byte.
        int length = 0;
        unsigned char low = 0x80, high = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;

        if (end - bytes < length || bytes[1] < low || bytes[1] > high)
            return false;

        for (int i = 2; i < length; ++i)
            if ((bytes[i] & 0xc0) != 0x80)
                return false;

        bytes += length;
    }

    return true;
}

bool DataModel::isReadableXml (const void* data, size_t numBytes)
{
    if (! isValidText (data, numBytes))
        return false;

    const auto* text = static_cast<const char*> (data);
    const std::string_view all (text, (size_t) (std::find (text, text + numBytes, '\0') - text));
    auto from = all.find_first_not_of (" \t\r\n");

    if (from != std::string_view::npos && all.compare (from, 2, "<?") == 0)
    {
        const auto declarationEnd = all.find ("?>", from + 2);

        if (declarationEnd == std::string_view::npos)
            return false;

        from = declarationEnd + 2;
    }

    if (from != std::string_view::npos && all.find ("<?", from) != std::string_view::npos)
        return false;

    // Every reference must be whole: the parser reads past the end of a text that stops inside
    // one ("&#x" at its very end).
    for (auto amp = all.find ('&'); amp != std::string_view::npos; amp = all.find ('&', amp + 1))
    {
        const auto end = all.find (';', amp + 1);

        if (end == std::string_view::npos || end - amp > 32)
            return false;

        auto name = all.substr (amp + 1, end - amp - 1);
        auto isDigit = [] (char c)
        { return c >= '0' && c <= '9'; };
        auto isHexDigit = [&] (char c)
        { return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
        auto isLetter = [] (char c)
        { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };

        if (name.size() > 2 && name[0] == '#' && (name[1] == 'x' || name[1] == 'X'))
        {
            if (! std::all_of (name.begin() + 2, name.end(), isHexDigit))
                return false;
        }
        else if (name.size() > 1 && name[0] == '#')
        {
            if (! std::all_of (name.begin() + 1, name.end(), isDigit))
                return false;
        }
        else if (name.empty() || ! std::all_of (name.begin(), name.end(), isLetter))
        {
            return false;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> DataModel::parseXml (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || ! isReadableXml (data, numBytes))
        return nullptr;

    const auto* text = static_cast<const char*> (data);
    const auto length = std::find (text, text + numBytes, '\0') - text;
    return juce::XmlDocument::parse (juce::String::fromUTF8 (text, (int) juce::jmin ((size_t) length, (size_t) std::numeric_limits<int>::max() - 1)));
}

bool DataModel::hasElementAfterText (const juce::XmlElement& xml)
{
    // The writer indents an element that follows text, and everything below it, and an indented
    // element writes a line break, which one line does not have. Without recursion: the depth
    // of a file is up to whoever wrote it.
    juce::Array<const juce::XmlElement*> pending{ &xml };

    while (! pending.isEmpty())
    {
        bool afterText = false;

        for (auto* child = pending.removeAndReturn (pending.size() - 1)->getFirstChildElement(); child != nullptr; child = child->getNextElement())
        {
            if (child->isTextElement())
            {
                afterText = true;
                continue;
            }

            if (afterText)
                return true;

            pending.add (child);
        }
    }

    return false;
}

std::unique_ptr<juce::XmlElement> DataModel::parseXmlFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return nullptr;

    return parseXml (bytes.getData(), bytes.getSize());
}
