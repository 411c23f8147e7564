#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dialog content that renames a global snapshot as the user types: the editor writes the
    snapshot's "name" with every keystroke. Return keeps the name, Escape puts the old one back;
    both close the dialog.
*/
class GlobalSnapshotRenameBox : public juce::Component
{
public:
    GlobalSnapshotRenameBox();
    ~GlobalSnapshotRenameBox() override;

    /** Opens the box in a dialog that does not block, centred around the component, and binds it
        to the snapshot tree. Returns the dialog, which deletes itself when it is closed.
    */
    static juce::DialogWindow* launch (const juce::ValueTree& snapshot, const juce::String& title, juce::Component& centreAround);

    /** The editor shows and writes the snapshot's name, all of it selected. */
    void bindTo (const juce::ValueTree& snapshot);

    juce::TextEditor& getEditor() noexcept { return editor; }

    void resized() override;

private:
    void close();

    juce::TextEditor editor;
    juce::ValueTree snapshot;
    juce::Value name;
    juce::String oldName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSnapshotRenameBox)
};
