#pragma once

namespace Vornel
{
/** The kind of a processor port. The values travel as plain ints (graph documents, arcs);
    4 and 5 are never produced, but the rendering builder keeps bookkeeping for every value
    from 0 to numPortTypeSlots - 1.
*/
enum class PortType : int
{
    Control = 0, // one input port per processor parameter
    Audio = 1,   // one port per audio channel
    CV = 2,      // control voltage; only ever a destination
    Midi = 3,    // MIDI events
    Unknown = 6  // never connectable
};

/** Number of port-type values the rendering builder keeps slot tables for (0 to 5). */
constexpr int numPortTypeSlots = 6;
} // namespace Vornel
