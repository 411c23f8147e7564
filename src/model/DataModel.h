#pragma once

#include "model/ObjectModel.h"

/** The base of every model class of the application: a named tree that can be written to disk
    and can take a child in place of the existing one of the same type.
*/
class DataModel : public Vornel::ObjectModel
{
public:
    using Vornel::ObjectModel::ObjectModel;

    virtual juce::var toJSON() const;
    virtual juce::String getName() const;

    /** Writes the tree as XML (UTF-8, lines wrapped at 60). The previous file is replaced only once
        the new one is complete, so a failed write never leaves a half-written file behind.
    */
    bool writeToFile (const juce::File& file) const;

    /** Puts the tree where the first child of the same type is, or appends it; a tree that still
        belongs to another parent is copied first.
    */
    void replaceChildWith (const juce::ValueTree& tree);

    /** A UUID from the hexadecimal digits of a text; anything else in it (dashes, braces, other
        letters) is skipped, and missing digits count as zero.
    */
    static juce::Uuid parseUuid (const juce::String& text);

    /** XML from bytes that came from a file or the user: only text that is valid UTF-8 up to its
        first zero byte is parsed (the framework's parser reads past the end of a buffer that ends
        inside a multi-byte character). Null for anything else.
    */
    static std::unique_ptr<juce::XmlElement> parseXml (const void* data, size_t numBytes);

    /** The same for a file's contents; null when it cannot be read. */
    static std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);

    /** Is this text valid UTF-8 up to its end or its first zero byte? */
    static bool isValidText (const void* data, size_t numBytes);

    /** Can the framework's XML parser be given this text safely? It must be valid text, hold
        no processing instruction but the XML declaration at its start (the parser never returns
        from one that is followed by text inside an element), and only whole references ("&amp;",
        "&#10;", "&#x1F;"; the parser reads past the end of a text that stops inside one). The
        files the program writes keep to that.
    */
    static bool isReadableXml (const void* data, size_t numBytes);

    /** Does an element follow text among its siblings anywhere below this one? The framework's
        one-line XML writer, which its properties file uses for every stored value, goes through
        a null pointer on such XML. The program never writes text beside elements.
    */
    static bool hasElementAfterText (const juce::XmlElement& xml);
};
