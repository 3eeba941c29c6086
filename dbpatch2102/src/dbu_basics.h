#pragma once
// The texts that the classes of the update module share: result markers of the update log,
// prefixes of the detail lines and the status texts of the driver.
#include <string>
#include <string_view>

namespace dbpatch {

inline constexpr std::string_view kResultOk = "--> OK";
inline constexpr std::string_view kResultWarning = "--> WARNUNG";

inline constexpr std::string_view kPrefixCreateTables = "Erstelle Tabellen - ";
inline constexpr std::string_view kPrefixUpdateTables = "Aktualisiere Tabellen - ";
inline constexpr std::string_view kPrefixUpdateData = "Aktualisiere Daten - ";

// "%1" stands for the dotted version.
inline constexpr std::string_view kStatusUpdateToBuild = "Aktualisierung auf Build '%1'";
inline constexpr std::string_view kStatusUpdateFinished = "Datenbankupdate '%1' abgeschlossen";
inline constexpr std::string_view kLogSourceUpdate = "Datenbankupdate";

inline constexpr std::string_view kCrLf = "\r\n";

// The text with every "%1" replaced by `value`.
inline std::string withValue(std::string_view text, std::string_view value) {
  std::string out(text);
  for (size_t pos = out.find("%1"); pos != std::string::npos;
       pos = out.find("%1", pos + value.size()))
    out.replace(pos, 2, value);
  return out;
}

}  // namespace dbpatch
