#pragma once
// The computer opponents' names: the built-in first names and surnames, and
// the test whether a first name is a woman's, which picks the voice.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Entries 0..29 female, 30..59 male; every name fits 10 characters.
extern std::array<std::string, 60> firstNames;
extern int32_t firstNameCount;  // names in each half
extern std::array<std::string, 21> surnames;
extern int32_t surnameCount;

// Fills the name tables (the same content every time).
void Setnames();

// One part of a name (no "-"): a female ending, or an entry of the name list
// "namecheck.txt" in userDir, copied there from programFolder's
// "data/help/namecheck.txt" when missing. A list that exists in neither place
// is an empty list.
bool isFemaleName(std::string_view part, const std::filesystem::path& userDir,
                  const std::filesystem::path& programFolder);
// Any part of a double name joined by "-" is female.
bool checkmaedel(std::string_view name, const std::filesystem::path& userDir,
                 const std::filesystem::path& programFolder);
