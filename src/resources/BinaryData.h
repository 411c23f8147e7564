#pragma once

/** The data embedded into the program at build time (fonts, pictures, drawings, layouts).
    Resources are named after their file: "button_med_in.png" is "button_med_in_png".
*/
namespace BinaryData
{
/** The resource's bytes and size, or null (and a size of 0) for a name that is not embedded.
    Every resource is followed by one zero byte that the size does not count.
*/
const char* getNamedResource (const char* resourceName, int& dataSizeInBytes);

/** The file name the resource was made from, or null. */
const char* getNamedResourceOriginalFilename (const char* resourceName);

/** The names of all resources, index 0 to namedResourceListSize - 1; null outside. */
const char* getNamedResourceName (int index);

extern const int namedResourceListSize;
} // namespace BinaryData
