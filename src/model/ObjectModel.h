#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Vornel
{
/** A model is a handle on one property tree: copying a model shares the tree, so writes
    through either copy are seen by both, and listeners of the tree see every write.
*/
class ObjectModel
{
public:
    explicit ObjectModel (const juce::ValueTree& data);
    explicit ObjectModel (const juce::Identifier& type);
    ObjectModel (const ObjectModel&) = default;
    ObjectModel& operator= (const ObjectModel&) = default;
    virtual ~ObjectModel();

    virtual bool canAcceptData (const juce::ValueTree& data);
    virtual void setNodeData (const juce::ValueTree& data);

    juce::Value getPropertyAsValue (const juce::Identifier& property);

    /** A handle on the tree: writes through it are the model's. */
    juce::ValueTree node() const noexcept { return objectData; }
    bool isValid() const noexcept { return objectData.isValid(); }

protected:
    /** Keeps the property, converted to text, and creates it with the default when missing. */
    void stabilizePropertyString (const juce::Identifier& property, const juce::String& defaultValue);

    /** Keeps the property, converted to T (int, int64, bool or double), and creates it with the default when missing. */
    template <typename T>
    void stabilizePropertyPOD (const juce::Identifier& property, T defaultValue)
    {
        static_assert (std::is_same_v<T, int> || std::is_same_v<T, juce::int64> || std::is_same_v<T, bool> || std::is_same_v<T, double>);

        if (! objectData.isValid())
            return;

        const T value = static_cast<T> (objectData.getProperty (property, defaultValue));
        objectData.setProperty (property, value, nullptr);
    }

    juce::ValueTree objectData;
};
} // namespace Vornel
