#include "core/model/TypedFileName.h"

namespace moltrax {

namespace {

// C0 controls and DEL as single bytes, and the C1 controls U+0080 to U+009F as their UTF-8 pairs.
bool holdsControlCharacter(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        if (byte == 0xC2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> typedFileNameProblem(std::string_view name)
{
    // A backslash is refused too: it is the separator on the system these names come from.
    if (name.find_first_of("/\\") != std::string_view::npos)
        return "it holds a path separator";
    if (name.find("..") != std::string_view::npos)
        return "it holds \"..\"";
    if (holdsControlCharacter(name))
        return "it holds a control character";
    return std::nullopt;
}

} // namespace moltrax
