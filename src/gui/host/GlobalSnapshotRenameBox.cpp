/*
 * Builds the content of the rename dialog: one text editor whose text Value refers to the
 * snapshot's name property, so each keystroke writes the tree. launch hands a new box to an
 * asynchronous DialogWindow that owns it, then binds it. Return closes with the typed name kept;
 * Escape first writes back the name saved when the box was bound.
 */
#include "gui/host/GlobalSnapshotRenameBox.h"

#include "model/Slugs.h"

GlobalSnapshotRenameBox::GlobalSnapshotRenameBox()
    : juce::Component ("RenameGlobalSnapshot")
{
    addAndMakeVisible (editor);
    editor.setWantsKeyboardFocus (true);
    editor.onReturnKey = [this]
    { close(); };
    editor.onEscapeKey = [this]
    {
        // An unbound box holds an invalid tree, so Escape then only closes.
        if (snapshot.isValid())
            snapshot.setProperty (Vornel::Slugs::name, oldName, nullptr);

        close();
    };
    setSize (200, 100);
}

GlobalSnapshotRenameBox::~GlobalSnapshotRenameBox() = default;

juce::DialogWindow* GlobalSnapshotRenameBox::launch (const juce::ValueTree& snapshot, const juce::String& title, juce::Component& centreAround)
{
    auto box = std::make_unique<GlobalSnapshotRenameBox>();
    auto* content = box.get();

    juce::DialogWindow::LaunchOptions options;
    // The dialog owns the box from here on; content is a raw pointer used only for the binding
    // just below.
    options.content.setOwned (box.release());
    options.dialogTitle = title;
    options.dialogBackgroundColour = centreAround.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    options.componentToCentreAround = &centreAround;
    options.useNativeTitleBar = true;
    options.resizable = false;

    auto* dialog = options.launchAsync();
    // Binding after launch lets bindTo find the editor on screen and give it keyboard focus.
    content->bindTo (snapshot);
    return dialog;
}

void GlobalSnapshotRenameBox::bindTo (const juce::ValueTree& tree)
{
    snapshot = tree;
    // Saved before the editor is bound, so Escape has the name as it was before any typing.
    oldName = snapshot[Vornel::Slugs::name].toString();
    // The editor writes its text to the value only while something else shares the value's source.
    name = snapshot.getPropertyAsValue (Vornel::Slugs::name, nullptr);
    editor.getTextValue().referTo (name);
    editor.selectAll();

    if (editor.isShowing())
        editor.grabKeyboardFocus();
}

void GlobalSnapshotRenameBox::resized()
{
    editor.setBounds (0, 0, 200, 20);
}

void GlobalSnapshotRenameBox::close()
{
    // Both keys end the dialog with the same result, 0. Outside a DialogWindow nothing happens.
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (0);
}
