#pragma once

#include "model/DataModel.h"

/** The root of everything the user sets: drivers, the engine, snapshots and cues. */
class Project : public DataModel
{
public:
    static inline const juce::Identifier identifier { "cpanel" };

    Project();
    explicit Project (const juce::ValueTree& data);
    Project (const Project&) = default;
    Project& operator= (const Project&) = default;

    bool canAcceptData (const juce::ValueTree& data) override;

    juce::ValueTree getDriversValueTree() const;

    void initializeModel();
};
