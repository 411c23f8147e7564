#pragma once

#include "engine/graph/Arc.h"

namespace Vornel
{
/** Orders arcs by source node, then destination node, then source port, then destination
    port (all unsigned, ascending). The graph keeps its connections in this order.
*/
class ArcSorter
{
public:
    /** Negative, zero or positive, as the framework's sorted arrays expect. */
    static int compareElements (const Arc* first, const Arc* second) noexcept;

    bool operator() (const Arc* first, const Arc* second) const noexcept
    {
        return compareElements (first, second) < 0;
    }
};
} // namespace Vornel
