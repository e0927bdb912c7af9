#pragma once
#include <optional>
#include <string>
#include <string_view>

// The standard alphabet with "=" padding: how colours and string arrays sit in the save.
class Base64 {
   public:
    static std::string Encode(std::string_view bytes);
    // Null for anything that is not whole, padded standard Base64.
    static std::optional<std::string> Decode(std::string_view text);
};
