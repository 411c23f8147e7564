/*
 * Checks DataModel's value tree helpers through a Probe subclass that makes the protected
 * stabilize methods callable. The stabilize methods convert a property to a default's type, or
 * create it from the default, and notify listeners only on a real change; on an invalid tree they
 * leave the tree alone, and writing such a tree to a file fails. Further tests cover accepting
 * incoming data by its type, replacing a child by type and writing XML to a file.
 */
#include "model/DataModel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct Probe : DataModel
{
    using DataModel::DataModel;
    using DataModel::stabilizePropertyPOD;
    using DataModel::stabilizePropertyString;
};

// Counts property-change callbacks, so a test can see whether a write notified listeners.
struct ChangeCounter : juce::ValueTree::Listener
{
    int changes = 0;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
};

const juce::Identifier value ("value");
} // namespace

TEST (ObjectModel, StabilizeConvertsAndCreatesWithDefaults)
{
    Probe probe (juce::Identifier ("thing"));
    probe.node().getPropertyAsValue (value, nullptr) = "12";
    // The default 0 is an int, so the text "12" becomes the int 12.
    probe.stabilizePropertyPOD (value, 0);
    EXPECT_TRUE (probe.node().getProperty (value).isInt());
    EXPECT_EQ (12, (int) probe.node().getProperty (value));

    const juce::Identifier missing ("missing");
    // A missing property is created from the default and takes its double type.
    probe.stabilizePropertyPOD (missing, 3.5);
    EXPECT_TRUE (probe.node().getProperty (missing).isDouble());
    EXPECT_DOUBLE_EQ (3.5, (double) probe.node().getProperty (missing));

    probe.node().getPropertyAsValue (value, nullptr) = 7;
    // The string default turns the int 7 into the text "7" while keeping its value.
    probe.stabilizePropertyString (value, "x");
    EXPECT_TRUE (probe.node().getProperty (value).isString());
    EXPECT_EQ (juce::String ("7"), probe.node().getProperty (value).toString());
}

TEST (ObjectModel, StabilizeNotifiesOnlyWhenValueOrTypeChanges)
{
    Probe probe (juce::Identifier ("thing"));
    probe.node().getPropertyAsValue (value, nullptr) = 5;

    ChangeCounter counter;
    auto tree = probe.node();
    tree.addListener (&counter);

    // The value is already an int, so nothing is written and no listener hears of it.
    probe.stabilizePropertyPOD (value, 0);
    EXPECT_EQ (0, counter.changes);

    // The value stays the same but its type changes: the int 5 becomes text, and that counts as
    // one change.
    probe.stabilizePropertyString (value, {});
    EXPECT_EQ (1, counter.changes);
    tree.removeListener (&counter);
}

TEST (ObjectModel, InvalidTreeIsLeftAlone)
{
    Probe probe{ juce::ValueTree() };
    // On an invalid tree both calls do nothing, and the probe stays invalid.
    probe.stabilizePropertyString (value, "x");
    probe.stabilizePropertyPOD (value, true);
    EXPECT_FALSE (probe.isValid());

    qwtest::TemporaryFolder folder;
    const auto file = folder.getChildFile ("invalid.xml");
    // Writing fails and leaves no file behind.
    EXPECT_FALSE (probe.writeToFile (file));
    EXPECT_FALSE (file.exists());
}

TEST (ObjectModel, CanAcceptDataOnlyForItsOwnType)
{
    Probe probe (juce::Identifier ("thing"));
    EXPECT_TRUE (probe.canAcceptData (juce::ValueTree ("thing")));
    EXPECT_FALSE (probe.canAcceptData (juce::ValueTree ("other")));
    EXPECT_FALSE (probe.canAcceptData ({}));
}

TEST (DataModel, ReplaceChildWithKeepsPlaceOrAppends)
{
    struct Case
    {
        const char* newType;
        int expectedIndex;
        int expectedChildren;
    };

    // "B" replaces the existing B at index 1, keeping three children; "D" has no match and is
    // appended at index 3.
    for (const auto& c : { Case{ "B", 1, 3 }, Case{ "D", 3, 4 } })
    {
        Probe probe (juce::Identifier ("root"));
        auto root = probe.node();

        for (auto* type : { "A", "B", "C" })
            root.appendChild (juce::ValueTree (type), nullptr);

        const juce::ValueTree replacement (c.newType);
        probe.replaceChildWith (replacement);

        EXPECT_EQ (c.expectedChildren, root.getNumChildren()) << c.newType;
        EXPECT_EQ (c.expectedIndex, root.indexOf (replacement)) << c.newType;
    }
}

TEST (DataModel, ReplaceChildWithCopiesATreeThatHasAParent)
{
    juce::ValueTree elsewhere ("elsewhere");
    juce::ValueTree b ("B");
    b.setProperty (value, 1, nullptr);
    elsewhere.appendChild (b, nullptr);

    Probe probe (juce::Identifier ("root"));
    probe.node().appendChild (juce::ValueTree ("B"), nullptr);
    // b already has a parent, so a copy goes into the probe and b stays where it was.
    probe.replaceChildWith (b);

    EXPECT_EQ (elsewhere, b.getParent());
    EXPECT_NE (b, probe.node().getChild (0));
    EXPECT_TRUE (b.isEquivalentTo (probe.node().getChild (0)));
}

TEST (DataModel, WriteToFileWritesXmlThatReadsBack)
{
    qwtest::TemporaryFolder folder;
    const auto file = folder.getChildFile ("model.xml");

    Probe probe (juce::Identifier ("root"));
    probe.node().setProperty (value, juce::String::repeatedString ("long text ", 20), nullptr);
    probe.node().appendChild (juce::ValueTree ("child"), nullptr);
    ASSERT_TRUE (probe.writeToFile (file));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    const auto xml = juce::parseXML (file);
    ASSERT_NE (nullptr, xml);
    EXPECT_TRUE (juce::ValueTree::fromXml (*xml).isEquivalentTo (probe.node()));
    // Afterwards the folder holds only model.xml, so any temporary file used while writing has
    // been removed.
    EXPECT_EQ (0, folder.getFolder().getNumberOfChildFiles (juce::File::findFiles) - 1) << "no temporary file is left behind";
}
