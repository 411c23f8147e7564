#include "app/QuenwaveApplication.h"

START_JUCE_APPLICATION (QuenwaveApplication)
