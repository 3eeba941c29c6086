#pragma once
// Exit status of dbupdate.
namespace dbupdate::exitcode {

inline constexpr int Ok = 0;            // updated, or nothing to do
inline constexpr int UpdateFailed = 1;  // a build failed; the builds before it are recorded
inline constexpr int Usage = 2;         // bad command line
inline constexpr int Locked = 3;        // another dbupdate is updating this database
inline constexpr int HostFailure = 4;   // the database, the modules, the backup or the log failed

}  // namespace dbupdate::exitcode
