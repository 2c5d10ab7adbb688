#include "engine/services/ServiceSettings.h"

#include <cctype>

namespace wh {

bool IsValidSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (unsigned char c : key)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

bool IsValidAdUnitId(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsHttpAddress(const std::string& source) {
    std::string head;
    for (char c : source.substr(0, 8)) head += char(std::tolower(static_cast<unsigned char>(c)));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace wh
