#pragma once

#include "Sheet.h"

/** Every embedded picture at its display size, with its name and pixel size. */
void addPictures (Sheet& sheet);

/** Every picture button in every state. */
void addButtons (Sheet& sheet);

/** The look-and-feel drawings: buttons, lists, menus, bars, tables, fonts. */
void addLookAndFeel (Sheet& sheet);

/** The pictures put together the way the views place them. */
void addMockViews (Sheet& sheet);
