/*
 * Builds the look-and-feel section of the contact sheet. Each helper either adds real framework
 * components or adds a lambda that calls the default look's drawing methods with a fixed state:
 * idle, under the mouse, held down, selected or disabled. addLookAndFeel sets the order of the
 * helpers and where rows break. Many lambdas capture objects local to their helper by reference,
 * so they are valid only while that helper runs.
 */
#include "Sections.h"

#include "gui/look/Icons.h"
#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"
#include "gui/look/TableBase.h"
#include "gui/look/TableModelBase.h"
#include "gui/look/ViewHelpers.h"

namespace
{
// All drawing goes through the default look, which the program sets to Quenwave::LookAndFeel
// before building the sheet.
juce::LookAndFeel& look() { return juce::LookAndFeel::getDefaultLookAndFeel(); }

void addTextButtons (Sheet& sheet)
{
    juce::TextButton button ("Apply");
    button.setSize (64, 22);

    // One button drawn in three states. over and down are copied into each lambda, so every
    // drawing keeps its own state while all three share the button.
    for (auto [over, down, caption] : { std::tuple{ false, false, "TextButton" }, std::tuple{ true, false, "over" },
                                        std::tuple{ true, true, "down" } })
    {
        sheet.add (64, 22, caption, [&button, over = over, down = down] (juce::Graphics& g)
                   {
            button.getLookAndFeel().drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), over, down);
            button.getLookAndFeel().drawButtonText (g, button, over, down); });
    }

    juce::TextButton left ("Left"), right ("Right");
    left.setConnectedEdges (juce::Button::ConnectedOnRight);
    right.setConnectedEdges (juce::Button::ConnectedOnLeft);
    left.setSize (50, 22);
    right.setSize (50, 22);
    // The pair is 101 wide: Left at x 0 and Right at x 51, each 50 wide with one pixel between
    // them, with their connected edges facing.
    sheet.add (101, 22, "connected edges", [&] (juce::Graphics& g)
               {
        for (auto* b : { &left, &right })
        {
            // ScopedSaveState undoes each origin shift, so Right is offset from 0 and not from 51.
            juce::Graphics::ScopedSaveState s (g);
            g.setOrigin (b == &left ? 0 : 51, 0);
            look().drawButtonBackground (g, *b, b->findColour (juce::TextButton::buttonColourId), false, false);
            look().drawButtonText (g, *b, false, false);
        } });
}

void addComboBoxes (Sheet& sheet)
{
    // Both boxes get the same items with the first one selected. Only the second is disabled, so
    // the pair differs in that one state.
    juce::ComboBox combo, disabled;
    for (auto* box : { &combo, &disabled })
    {
        box->addItem ("48.0 KHz", 1);
        box->addItem ("96.0 KHz", 2);
        box->setSelectedId (1, juce::dontSendNotification);
        box->setSize (160, 22);
    }
    disabled.setEnabled (false);
    sheet.add (combo, "ComboBox");
    sheet.add (disabled, "disabled");
}

void addPopupMenu (Sheet& sheet)
{
    sheet.add (200, 150, "popup menu (one item under the mouse)", [] (juce::Graphics& g)
               {
        auto& lf = look();
        lf.drawPopupMenuBackground (g, 200, 150);

        struct Item
        {
            const char* text;
            bool separator, active, highlighted, ticked, subMenu;
            const char* shortcut;
        };

        // The second row is highlighted, the fifth ticked and the third has a submenu. The fourth
        // is a separator and the last is inactive.
        const Item items[] = {
            { "New Project", false, true, false, false, false, "Ctrl+N" },
            { "Open Project...", false, true, true, false, false, "Ctrl+O" },
            { "Recent Projects", false, true, false, false, true, "" },
            { "", true, true, false, false, false, "" },
            { "Keep plug-in windows on top", false, true, false, true, false, "" },
            { "Export Device Settings", false, false, false, false, false, "" },
        };

        // The header fills y 4 to 26, so the items start at 26. Separators are 10 high and the
        // rest 20, so the six rows end at 136, inside the 150-high box.
        lf.drawPopupMenuSectionHeader (g, { 0, 4, 200, 22 }, "Project");
        int y = 26;

        for (const auto& item : items)
        {
            const int h = item.separator ? 10 : 20;
            lf.drawPopupMenuItem (g, { 0, y, 200, h }, item.separator, item.active, item.highlighted, item.ticked,
                                  item.subMenu, item.text, item.shortcut, nullptr, nullptr);
            y += h;
        } });
}

// Five menu names with empty menus, so only the bar itself is drawn and a selection does nothing.
struct Bars : juce::MenuBarModel
{
    juce::StringArray getMenuBarNames() override { return { "File", "Edit", "View", "Window", "Help" }; }
    juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
    void menuItemSelected (int, int) override {}
};

void addBars (Sheet& sheet)
{
    Bars model;
    juce::MenuBarComponent menuBar (&model);
    menuBar.setSize (300, 22);
    sheet.add (menuBar, "menu bar");

    sheet.add (300, 30, "toolbar (items idle, under the mouse, held down)", [] (juce::Graphics& g)
               {
        juce::Toolbar toolbar;
        toolbar.setSize (300, 30);
        look().paintToolbarBackground (g, 300, 30, toolbar);

        juce::ToolbarButton item (1, "Bypass", nullptr, nullptr);
        item.setSize (72, 30);
        toolbar.addAndMakeVisible (item);

        // Each state sits 76 apart (72 wide plus 4), at x 4, 80 and 156, so the last one ends at
        // 228 of 300.
        int x = 4;
        for (auto [over, down] : { std::pair { false, false }, std::pair { true, false }, std::pair { true, true } })
        {
            juce::Graphics::ScopedSaveState s (g);
            g.setOrigin (x, 0);
            look().paintToolbarButtonBackground (g, 72, 30, over, down, item);
            look().paintToolbarButtonLabel (g, 0, 0, 72, 30, "Bypass", item);
            x += 76;
        } });

    for (auto [name, over] : { std::pair{ "Audio Routing", true }, std::pair{ "Factory presets", false } })
    {
        // name and over are copied into the lambda, which builds its own panel and section. The
        // section only carries the name the header is drawn with.
        sheet.add (200, 26, over ? "concertina header, under the mouse" : "concertina header", [name = name, over = over] (juce::Graphics& g)
                   {
            juce::ConcertinaPanel panel;
            juce::Component section;
            section.setName (name);
            // A fixed dark colour is filled under the header before it is drawn.
            g.fillAll (juce::Colour (0xff2c2f33));
            look().drawConcertinaPanelHeader (g, { 0, 0, 200, 26 }, over, false, panel, section); });
    }
}

void addScrollbarsAndTabs (Sheet& sheet)
{
    for (auto [over, caption] : { std::pair{ false, "scroll bar" }, std::pair{ true, "under the mouse" } })
    {
        sheet.add (14, 120, caption, [over = over] (juce::Graphics& g)
                   {
            juce::ScrollBar bar (true);
            // A vertical bar, 14 by 120, with its thumb starting at 20 and 60 long. The two
            // drawings differ only in the mouse-over flag.
            look().drawScrollbar (g, bar, 0, 0, 14, 120, true, 20, 60, over, false); });
    }

    sheet.add (120, 8, "layout resizer bar, under the mouse", [] (juce::Graphics& g)
               { look().drawStretchableLayoutResizerBar (g, 120, 8, false, true, false); });

    juce::TabbedButtonBar tabs (juce::TabbedButtonBar::TabsAtTop);
    for (auto* name : { "Effects Rack", "Graph", "Cues" })
        tabs.addTab (name, juce::Colour (0xff2b2e31), -1);
    tabs.setCurrentTabIndex (0, false);
    tabs.setSize (280, 24);
    sheet.add (tabs, "tabs");
}

struct TextRows : juce::ListBoxModel
{
    // Five rows, matching the five names that paintListBoxItem indexes by row.
    int getNumRows() override { return 5; }
    void paintListBoxItem (int row, juce::Graphics& g, int w, int h, bool selected) override
    {
        const char* names[] = { "Startup", "Verse", "Chorus", "Bridge", "Outro" };
        ViewHelpers::drawBasicTextRow (names[row], g, w, h, selected, 10);
    }
};

struct Counters : TableModelBase
{
    int getNumRows() override { return 4; }
    void paintCell (juce::Graphics& g, int row, int column, int w, int h, bool) override
    {
        // Column ids 1 to 3 index the cells as column - 1, matching the ids given to the header in
        // addListsAndTables.
        const char* cells[][3] = { { "Buffer underruns", "0", "Input data arrived late" },
                                   { "Buffer overruns", "0", "Output data could not be sent" },
                                   { "Sync losses", "2", "The clock was lost" },
                                   { "USB errors", "0", "Transfers that failed" } };
        g.setFont (Resources::getNormalFont());
        ViewHelpers::drawBasicTableCell (g, cells[row][column - 1], w, h, 10, juce::Justification::centredLeft);
    }
};

void addListsAndTables (Sheet& sheet)
{
    TextRows rows;
    juce::ListBox list ("snapshots", &rows);
    list.setRowHeight (20);
    list.setSize (160, 100);
    list.selectRow (1);
    sheet.add (list, "text rows, one selected");

    // Four rows, each 20 wide, side by side (80 in all). Only the third, "SPDIF L", is drawn
    // selected.
    sheet.add (20 * 4, 150, "vertical text rows", [] (juce::Graphics& g)
               {
        const char* names[] = { "Input 1", "Input 2", "SPDIF L", "SPDIF R" };
        for (int i = 0; i < 4; ++i)
        {
            juce::Graphics::ScopedSaveState s (g);
            g.setOrigin (i * 20, 0);
            ViewHelpers::drawVerticalTextRow (names[i], g, 20, 150, i == 2);
        } });

    // A table in its frame, as the info page shows it.
    sheet.add (476, 200, "fixed tab frame, TableBase and TableModelBase rows", [] (juce::Graphics& g)
               {
        // The page and its children are built inside the drawing and painted once: the title at
        // 8,16 and the table at 16,25, 446 by 150.
        juce::Component page;
        page.setSize (476, 200);

        juce::Label title ("statusInfoLabel", "Status Info");
        title.setFont (Resources::getBoldFont());
        title.setJustificationType (juce::Justification::topLeft);
        title.setBounds (8, 16, 150, 24);
        page.addAndMakeVisible (title);

        Counters model;
        TableBase table ("statusInfoTable", &model);
        auto& header = table.getHeader();
        header.addColumn ("Counter", 1, 144, 30);
        header.addColumn ("Value", 2, 60, 30);
        header.addColumn ("Description", 3, 200, 30);
        table.setBounds (16, 25, 446, 150);
        page.addAndMakeVisible (table);

        // The frame is drawn before the page paints, so the title and table land on top of it.
        ViewHelpers::drawFixedTabAround2 (g, title, 160);
        page.paintEntireComponent (g, true); });
}

void addTextAndFonts (Sheet& sheet)
{
    juce::TextEditor editor;
    editor.setSize (200, 22);
    editor.setText ("Snapshot 12 - Chorus");
    // The range 11 to 20 runs to the end of the 20-character text and selects " - Chorus".
    editor.setHighlightedRegion ({ 11, 20 });
    sheet.add (editor, "text editor with a selection");

    struct Sample
    {
        juce::Font font;
        const char* caption;
    };

    const Sample samples[] = {
        { Resources::getNormalFont(), "normal font: light 10" },
        { Resources::getBoldFont(), "bold font: medium 10" },
        { Resources::getLargeFont(), "large font: light 12" },
        { juce::Font (Resources::getRomanTypeface()).withHeight (10.0f), "roman 10 (button text)" },
        { juce::Font (15.0f), "plain 15 (light face)" },
        { juce::Font (15.0f, juce::Font::bold), "bold 15 (medium face)" },
    };

    for (const auto& s : samples)
    {
        // Captures the sample by reference, which holds only while the local samples array exists.
        sheet.add (210, 20, s.caption, [&s] (juce::Graphics& g)
                   {
            g.setColour (Quenwave::LookAndFeel::textColor);
            g.setFont (s.font);
            g.drawText ("Sample Rate 48.000 KHz  -12 dB", 0, 0, 210, 20, juce::Justification::centredLeft, false); });
    }

    // The width fits n icons of 24 with gaps of 8. Each icon is scaled into a 20-pixel square at x
    // = 32 * i, so with 3 icons the box is 88 wide and the last icon ends at 84.
    sheet.add (24 * Icons::numIcons + 8 * (Icons::numIcons - 1), 24, "icons", [] (juce::Graphics& g)
               {
        g.setColour (juce::Colours::lightgreen.brighter (0.9f));
        for (int i = 0; i < Icons::numIcons; ++i)
        {
            const auto& path = getIcons().getPath (static_cast<Icons::Id> (i));
            g.fillPath (path, path.getTransformToScaleToFit (juce::Rectangle<float> ((float) i * 32.0f, 2.0f, 20.0f, 20.0f), true));
        } });
}

void addWindowButtons (Sheet& sheet)
{
    juce::DocumentWindow window ("Reverb - Plugin", Quenwave::LookAndFeel::backgroundColor,
                                 juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    // A non-native title bar makes the look draw the bar and its buttons. The false passed to the
    // constructor keeps the window off the desktop.
    window.setUsingNativeTitleBar (false);
    window.setTitleBarHeight (18);
    window.setSize (260, 40);
    sheet.add (window, "plug-in window title bar");

    juce::DocumentWindow all ("Window", juce::Colour (0xff2b2e31), juce::DocumentWindow::allButtons, false);
    all.setUsingNativeTitleBar (false);
    all.setTitleBarHeight (26);
    all.setSize (200, 40);
    sheet.add (all, "all three buttons");
}
} // namespace

void addLookAndFeel (Sheet& sheet)
{
    // newLine splits the section into six rows: buttons with combo boxes, popup menu with scroll
    // bars and tabs, bars, lists and tables, text and fonts, and title bars.
    sheet.section ("Look and feel", "The drawings of Quenwave::LookAndFeel and Vornel::LookAndFeel_V1.");
    addTextButtons (sheet);
    addComboBoxes (sheet);
    sheet.newLine();
    addPopupMenu (sheet);
    addScrollbarsAndTabs (sheet);
    sheet.newLine();
    addBars (sheet);
    sheet.newLine();
    addListsAndTables (sheet);
    sheet.newLine();
    addTextAndFonts (sheet);
    sheet.newLine();
    addWindowButtons (sheet);
}
