/*
 * Defaulted out of line; GraphPlayer does all the work.
 */
#include "control/EngineCallback.h"

EngineCallback::EngineCallback() = default;
EngineCallback::~EngineCallback() = default;
