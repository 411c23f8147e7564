/*
 * Shows a cue list flattened into rows, where each cue has its own row followed by one row per
 * action, and cueRows holds the row at which each cue starts. buildRowStructure recomputes that
 * table and the row count after each change made here and after a new list is set, and the lookups
 * then map a row to its cue or action. Double-clicking an action row triggers it through the
 * application controller. Dropping a snapshot description adds a recall action to the cue under
 * the drop point, and creates a cue first when the list is empty.
 */
#include "gui/host/CueListBox.h"

#include "app/ApplicationController.h"
#include "gui/look/ViewHelpers.h"
#include "model/Slugs.h"

namespace
{
/** A UUID written out in full, with or without dashes and braces. Anything looser would take
    most texts for one: the framework's reading skips whatever is not a hexadecimal digit.
*/
juce::Uuid strictUuid (const juce::String& text)
{
    auto digits = text.trim();

    if (digits.startsWithChar ('{') && digits.endsWithChar ('}'))
        digits = digits.substring (1, digits.length() - 1);

    // 36 characters is the dashed form, with dashes at 8, 13, 18 and 23 between groups of 8, 4, 4,
    // 4 and 12 digits.
    const auto dashed = digits.length() == 36;

    if (dashed)
    {
        for (const auto position : { 8, 13, 18, 23 })
            if (digits[position] != '-')
                return juce::Uuid::null();

        digits = digits.removeCharacters ("-");
    }

    // A dashed UUID is down to 32 digits here; a 33-character text, or one containing a
    // non-hexadecimal letter, is refused.
    if (digits.length() != 32 || ! digits.containsOnly ("0123456789abcdefABCDEF"))
        return juce::Uuid::null();

    return juce::Uuid (digits);
}
} // namespace

CueListBox::CueListBox()
    : juce::ListBox ("CueListBox")
{
    // The model part of this object exists only once the list box is built.
    setModel (this);
    // setCueList moves this listener whenever the list's tree changes.
    cueTree.addListener (this);
}

CueListBox::~CueListBox()
{
    setModel (nullptr);
    cueTree.removeListener (this);
}

void CueListBox::setCueList (const CueList& list)
{
    // The same underlying tree means there is nothing to rebuild or re-register.
    if (list.node() == cueList.node())
        return;

    // The listener moves from the old tree to the new one before the rows are rebuilt.
    cueTree.removeListener (this);
    cueList = list;
    cueTree = cueList.node();
    cueTree.addListener (this);
    buildRowStructure();
}

void CueListBox::addCue()
{
    cueList.createCue();
    buildRowStructure();
}

void CueListBox::buildRowStructure()
{
    cueRows.clearQuick();
    int row = 0;

    for (int i = 0; i < cueList.getNumCues(); ++i)
    {
        cueRows.add (row);
        // Example: cues with 2, 0 and 3 actions give cueRows 0, 3 and 4, and 8 rows in all.
        row += 1 + cueList.getCue (i).getNumActions();
    }

    numRows = row;
    updateContent();
    repaint();
}

int CueListBox::getCueRowForActionRow (int row) const
{
    if (cueRows.isEmpty() || row < 0)
        return -1;

    // Rows at or past the last cue's start belong to the last cue.
    if (row >= cueRows.getLast())
        return cueRows.getLast();

    int start = cueRows.getFirst();

    // cueRows rises, so the last start not above the row wins; with the example above, row 2 maps
    // to 0 and row 3 to 3.
    for (const auto cueRow : cueRows)
        if (cueRow <= row)
            start = cueRow;

    return start;
}

Cue::Action CueListBox::getCueActionForRow (int row) const
{
    if (! juce::isPositiveAndBelow (row, numRows) || isCueRow (row))
        return Cue::Action (juce::ValueTree());

    const auto cueRow = getCueRowForActionRow (row);
    // Example: row 6 under the cue starting at 4 is that cue's action 1 (6 - 4 - 1).
    return Cue::Action (cueList.getCue (cueRows.indexOf (cueRow)).getActionValueTree (row - cueRow - 1));
}

Cue CueListBox::getOrCreateCueForRow (int row)
{
    // An empty list has no cue to add to, so the first drop creates one.
    if (numRows == 0)
        return cueList.createCue();

    return cueList.getCue (cueRows.indexOf (getCueRowForActionRow (row)));
}

bool CueListBox::addRecallAction (const juce::var& description, int row)
{
    // Element 1 of the drag description holds either a snapshot UUID or a snapshot written as XML.
    const auto text = description[1].toString();

    // Only a strictly written UUID is taken as an id; any other text is tried as a whole snapshot
    // tree.
    if (const auto uuid = strictUuid (text); ! uuid.isNull())
    {
        getOrCreateCueForRow (row).createAction (Cue::recallGlobalSnapshot, {}).setSnapshotId (uuid);
        buildRowStructure();
        return true;
    }

    if (const auto xml = DataModel::parseXml (text.toRawUTF8(), text.getNumBytesAsUTF8()))
    {
        if (const auto tree = juce::ValueTree::fromXml (*xml); tree.isValid())
        {
            getOrCreateCueForRow (row).createAction (Cue::recallGlobalSnapshot, tree);
            buildRowStructure();
            return true;
        }
    }

    return false;
}

int CueListBox::getNumRows()
{
    return numRows;
}

void CueListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow (row, numRows))
        return;

    // Cue rows show the cue's name, and action rows show the action's name.
    const auto text = isCueRow (row) ? cueList.getCue (cueRows.indexOf (row)).node()[Vornel::Slugs::name].toString()
                                     : getCueActionForRow (row).getName();
    ViewHelpers::drawBasicTextRow (text, g, width, height, selected, 10);
}

void CueListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    const auto action = getCueActionForRow (row);

    if (! action.isValid())
        return;

    if (auto* controller = ViewHelpers::findApplicationController (this))
        controller->triggerCueAction (action);
}

bool CueListBox::isInterestedInDragSource (const SourceDetails& details)
{
    const auto* values = details.description.getArray();
    // Accepts only arrays of at least two entries whose first is the string "snapshot";
    // addRecallAction reads the second.
    return values != nullptr && values->size() > 1 && values->getReference (0).isString() && values->getReference (0).toString() == "snapshot";
}

void CueListBox::itemDropped (const SourceDetails& details)
{
    if (isInterestedInDragSource (details))
        addRecallAction (details.description, getInsertionIndexForPosition (details.localPosition.x, details.localPosition.y));
}
