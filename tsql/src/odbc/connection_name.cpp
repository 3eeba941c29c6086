// Reading a server's connection name: the pairs of the connection string, the password from a
// file of its owner alone or from the environment, and the forms for the driver and for people.
#include "odbc/connection_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "com/error.h"
#include "support/ascii_case.h"
#include "tsql/database.h"

namespace tsql::odbc {

namespace {

constexpr int32_t kCannotOpen = 4060;

bool sameKey(std::string_view a, std::string_view b) { return detail::iequals(a, b); }

std::string trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

[[noreturn]] void refuse(const std::string& shown, const std::string& why) {
  throw com::Error(kCannotOpen, std::string(kErrorSource),
                   "Cannot open database \"" + shown + "\": " + why);
}

// A value as the driver reads it: in braces when it holds a character that would end it.
std::string driverValue(const std::string& v) {
  if (v.find_first_of(";{}= ") == std::string::npos && !v.empty()) return v;
  std::string out = "{";
  for (char c : v) {
    out += c;
    if (c == '}') out += '}';
  }
  return out + "}";
}

std::string passwordFromFile(const std::string& path, const std::string& shown) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    refuse(shown, "the password file " + path + " cannot be read (" + std::strerror(errno) + ").");
  if (!S_ISREG(st.st_mode)) refuse(shown, "the password file " + path + " is no file.");
  if (st.st_uid != ::geteuid())
    refuse(shown, "the password file " + path + " belongs to another user.");
  if ((st.st_mode & 077) != 0)
    refuse(shown, "the password file " + path +
                      " may be read by others than its owner; allow its owner alone (chmod 600).");
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line))
    refuse(shown, "the password file " + path + " cannot be read or is empty.");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> connectionPairs(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t i = 0;
  while (i < text.size()) {
    const size_t eq = text.find('=', i);
    const size_t semi = text.find(';', i);
    if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
      // a part without "=": kept as a key without value, so that nothing is lost
      const size_t end = semi == std::string_view::npos ? text.size() : semi;
      if (!trimmed(text.substr(i, end - i)).empty())
        pairs.emplace_back(trimmed(text.substr(i, end - i)), "");
      i = end + 1;
      continue;
    }
    std::string key = trimmed(text.substr(i, eq - i));
    size_t j = eq + 1;
    while (j < text.size() && text[j] == ' ') ++j;
    std::string value;
    if (j < text.size() && text[j] == '{') {
      ++j;
      for (;; ++j) {
        if (j >= text.size())
          throw com::Error(com::err::InvalidCall, std::string(kErrorSource),
                           "A value in braces of the connection string does not end.");
        if (text[j] == '}') {
          if (j + 1 < text.size() && text[j + 1] == '}') {
            value += '}';
            ++j;
            continue;
          }
          break;
        }
        value += text[j];
      }
      const size_t end = text.find(';', j);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else {
      const size_t end = text.find(';', j);
      value = trimmed(text.substr(j, (end == std::string_view::npos ? text.size() : end) - j));
      i = end == std::string_view::npos ? text.size() : end + 1;
    }
    pairs.emplace_back(std::move(key), std::move(value));
  }
  return pairs;
}

ConnectionName readConnectionName(std::string_view name) {
  ConnectionName out;
  std::string_view text = name.substr(kServerPrefix.size());
  out.shown = std::string(name);
  std::vector<std::pair<std::string, std::string>> pairs;
  try {
    pairs = connectionPairs(text);
  } catch (const com::Error& e) {
    refuse("odbc:…", e.description());
  }
  std::string driverText;
  std::string shownText;
  bool freeTds = false, clientCharset = false;
  for (const auto& [key, value] : pairs) {
    if (sameKey(key, "PWD") || sameKey(key, "PASSWORD"))
      refuse(std::string(kServerPrefix) + "…",
             "a password does not belong in the database's name, where command lines and logs "
             "show it; name a file only its owner may read (PWDFILE=path) or an environment "
             "variable (PWDENV=NAME).");
  }
  for (const auto& [key, value] : pairs) {
    const std::string part = key + "=" + driverValue(value);
    shownText += (shownText.empty() ? "" : ";") + part;
    if (sameKey(key, "PWDFILE") || sameKey(key, "PWDENV")) continue;
    if (sameKey(key, "DRIVER") &&
        (value.find("TDS") != std::string::npos || value.find("tds") != std::string::npos))
      freeTds = true;
    if (sameKey(key, "ClientCharset")) clientCharset = true;
    driverText += (driverText.empty() ? "" : ";") + part;
  }
  out.shown = std::string(kServerPrefix) + shownText;
  for (const auto& [key, value] : pairs) {
    if (sameKey(key, "PWDFILE")) {
      out.password = passwordFromFile(value, out.shown);
    } else if (sameKey(key, "PWDENV")) {
      const char* v = std::getenv(value.c_str());
      if (!v) refuse(out.shown, "the environment variable " + value + " is not set.");
      out.password = v;
    }
  }
  // The server's texts reach the layer as UTF-8 whatever the machine's locale is.
  if (freeTds && !clientCharset) driverText += ";ClientCharset=UTF-8";
  if (!out.password.empty()) driverText += ";PWD=" + driverValue(out.password);
  out.forDriver = driverText;
  return out;
}

std::string withoutPassword(std::string text, const std::string& password) {
  if (password.empty()) return text;
  for (size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + 3))
    text.replace(at, password.size(), "***");
  return text;
}

}  // namespace tsql::odbc
