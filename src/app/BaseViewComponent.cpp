/*
 * Keeps the controller pointer given at construction; the state hooks default to an empty tree and
 * do nothing.
 */
#include "app/BaseViewComponent.h"

BaseViewComponent::BaseViewComponent (ApplicationController* c)
    : controller (c)
{
}

BaseViewComponent::~BaseViewComponent() = default;

juce::ValueTree BaseViewComponent::createState() { return {}; }

void BaseViewComponent::restoreState (const juce::ValueTree&) {}

void BaseViewComponent::stabilizeComponents() {}
