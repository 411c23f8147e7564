// The first byte picks the reader: a matrix from XML text as the program reads its files, or a
// UUID text. A matrix read from anything stays within its bounds and survives its own round trip.
// (The framework's binary tree form is not read by the program, so it is not fuzzed here.)

#include "FuzzEnvironment.h"

#include "model/DataModel.h"
#include "model/MatrixState.h"

namespace
{
void checkMatrixFrom (const juce::ValueTree& tree)
{
    Vornel::MatrixState matrix;
    matrix.restoreFromValueTree (tree);

    FuzzEnvironment::check (matrix.getNumRows() >= 0 && matrix.getNumRows() <= Vornel::MatrixState::maxDimension && matrix.getNumColumns() >= 0 && matrix.getNumColumns() <= Vornel::MatrixState::maxDimension,
                            "a matrix outside its bounds");
    FuzzEnvironment::check (matrix.getBits().getHighestBit() < matrix.getNumRows() * matrix.getNumColumns(),
                            "a switch outside the grid");

    Vornel::MatrixState again;
    again.restoreFromValueTree (matrix.createValueTree());
    FuzzEnvironment::check (again == matrix, "a matrix that does not survive its round trip");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto* rest = data + 1;
    const auto restSize = size - 1;

    switch (data[0] % 2)
    {
        case 0:
            if (const auto xml = DataModel::parseXml (rest, restSize))
                checkMatrixFrom (juce::ValueTree::fromXml (*xml));

            break;

        default:
        {
            // Texts reach the reader as strings the framework has already checked.
            if (! DataModel::isValidText (rest, restSize))
                break;

            const auto uuid = DataModel::parseUuid (juce::String::fromUTF8 ((const char*) rest, (int) restSize));
            FuzzEnvironment::check (DataModel::parseUuid (uuid.toDashedString()) == uuid, "a UUID that does not survive its round trip");
            break;
        }
    }

    return 0;
}
