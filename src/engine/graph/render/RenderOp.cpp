/*
 * Defaulted virtual destructor, so RenderOpList deletes each derived op through its base.
 */
#include "engine/graph/render/RenderOp.h"

namespace GraphRender
{
RenderOp::~RenderOp() = default;
} // namespace GraphRender
