/*
 * Writes JSON string literals and converts bytes to and from hex text for the simulator's state
 * and commands.
 */
#include "JsonText.h"

#include <cstdio>

namespace JsonText
{
std::string quote (const std::string& text)
{
    std::string result = "\"";

    for (const auto c : text)
    {
        switch (c)
        {
            case '"':
                result += "\\\"";
                break;
            case '\\':
                result += "\\\\";
                break;
            case '\n':
                result += "\\n";
                break;
            case '\r':
                result += "\\r";
                break;
            case '\t':
                result += "\\t";
                break;
            default:
                if ((unsigned char) c < 0x20)
                {
                    char escaped[8];
                    std::snprintf (escaped, sizeof (escaped), "\\u%04x", (unsigned) c);
                    result += escaped;
                }
                else
                {
                    result += c;
                }
        }
    }

    return result + "\"";
}

std::string toHex (const std::uint8_t* bytes, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string result;
    result.reserve (size * 2);

    for (std::size_t i = 0; i < size; ++i)
    {
        // High nibble first: 0xa5 gives "a5".
        result += digits[bytes[i] >> 4];
        result += digits[bytes[i] & 15];
    }

    return result;
}

static int hexValue (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool fromHex (const std::string& text, std::vector<std::uint8_t>& bytes)
{
    // An odd length is refused before bytes is cleared, so it stays unchanged; a bad digit found
    // later leaves the bytes decoded so far.
    if (text.size() % 2 != 0)
        return false;

    bytes.clear();

    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const auto high = hexValue (text[i]);
        const auto low = hexValue (text[i + 1]);

        if (high < 0 || low < 0)
            return false;

        // Either case of digit is accepted: "7F" and "7f" both give 127.
        bytes.push_back ((std::uint8_t) (high * 16 + low));
    }

    return true;
}
} // namespace JsonText
