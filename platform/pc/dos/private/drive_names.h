// DOS file names: 8.3 names in upper case, as DOS makes them from what a
// program passes (letters folded, name and extension cut to 8 and 3), which
// host names DOS can see at all, and the wildcard patterns of find first/next.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The character devices DOS knows by name in every folder.
enum class DosDevice { Console, Null, Auxiliary, Printer, Clock };

namespace dos_names {

// The name DOS makes of one path component: "quilton.scr" -> "QUILTON.SCR",
// "LONGFILENAME.TEXT" -> "LONGFILE.TEX". Empty when the component holds a
// character no DOS name may hold (wildcards included), or no name at all.
std::optional<std::string> fromComponent(std::string_view component);

// The DOS name of a host directory entry, when it already is a valid 8.3
// name apart from letter case; other host names stay invisible to DOS.
std::optional<std::string> fromHostName(std::string_view hostName);

// A find pattern ("*.ANS", "QUIL?.*", "QUILTON.SCR") as the 11 characters of
// a directory entry's name, '?' matching any one of them.
std::string toPattern(std::string_view component);
bool matches(std::string_view dosName, std::string_view pattern11);

// "QUIL.ANS" -> "QUIL    ANS", for listings in the directory's own layout.
std::string toPadded(std::string_view dosName);

// The device a DOS name means: CON, NUL, AUX, PRN or CLOCK$, with any
// extension ("NUL.TXT" is NUL too).
std::optional<DosDevice> device(std::string_view dosName);

}  // namespace dos_names
}  // namespace pc
