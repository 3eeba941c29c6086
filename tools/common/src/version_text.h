#pragma once
// What --version of a host program says: the release, the build range of every update module
// found, and the versions of the T-SQL layer and of SQLite.
#include <filesystem>
#include <string>
#include <vector>

namespace dbupdate {

// "PROGRAM 21.2.0", one line per update module in `moduleFolders` ("Update module dbpatch2102:
// builds 21.02.1 to 21.02.22"), and "T-SQL layer 21.2.0 on SQLite 3.40.1"; each line ends with
// a line feed. A module that cannot be loaded is named with the reason; it ends nothing.
std::string versionText(const std::string& program,
                        const std::vector<std::filesystem::path>& moduleFolders);

// The folders the component servers are found in, where the update modules are by default.
std::vector<std::filesystem::path> serverFolders();

}  // namespace dbupdate
