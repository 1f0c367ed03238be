// Counts in the user's messages, with the noun and verb in the number the
// count takes.
#pragma once
#include <string>

namespace platform {

// "1 Objekt", "3 Objekte".
std::string Counted(long long n, const std::string& singular, const std::string& plural);
// How much of a damaged file was read, and how much not, in the words the
// readers' messages share: "Gelesen wurde 1 Objekt", "Gelesen wurden 3
// Objekte"; "1 Zeile konnte nicht gelesen werden", "2 Zeilen konnten ...".
std::string ReadCount(long long n, const std::string& singular, const std::string& plural);
std::string UnreadCount(long long n, const std::string& singular, const std::string& plural);

}  // namespace platform
