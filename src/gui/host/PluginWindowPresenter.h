#pragma once

#include "engine/graph/GraphNode.h"

namespace ViewHelpers
{
/** Shows a node's editor: a window the node already has comes to the front; else, unless a
    new window is forced, a targeted first window is pointed at the node; else a new window
    opens, with minimise and close buttons on the right, the look's background colour and an
    18-pixel title bar.
*/
void presentPluginWindow (GraphNode::Ptr node, bool forceNewWindow);
} // namespace ViewHelpers
