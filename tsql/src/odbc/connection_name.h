#pragma once
// The name of a database on a server: "odbc:" and an ODBC connection string of KEY=value pairs
// separated by ";" (a value in braces may hold ";", "}" inside doubled). The password never
// stands in the name, where a command line or a log would show it: PWDFILE=path names a file
// that only its owner may read (its first line is the password), PWDENV=NAME an environment
// variable. A PWD or PASSWORD in the name is refused.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tsql::odbc {

struct ConnectionName {
  // The name as logs and error texts show it: the connection string without any password.
  std::string shown;
  // The connection string for the driver, with the password when one was named.
  std::string forDriver;
  // The password, for taking it out of the driver's messages; empty when none.
  std::string password;
};

inline constexpr std::string_view kServerPrefix = "odbc:";

// The KEY=value pairs of a connection string, in order, keys as written. Throws com::Error 5 on a
// value in braces that does not end.
std::vector<std::pair<std::string, std::string>> connectionPairs(std::string_view text);

// Reads `name` ("odbc:…") and the password it points to. Throws com::Error 4060 with a text that
// names what is wrong: an inline password, a password file that others may read or that cannot
// be read, an environment variable that is not set.
ConnectionName readConnectionName(std::string_view name);

// `text` with every occurrence of `password` replaced by "***".
std::string withoutPassword(std::string text, const std::string& password);

}  // namespace tsql::odbc
