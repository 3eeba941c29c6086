#pragma once
// The class registry: creation by program id ("server.Class") or class identifier
// ("{83037431-95E4-11D3-AE90-0080C88ADDB7}", case-insensitive). A server is a shared library
// named after its server name (taxkeydata.so) that registers its classes when loaded; the
// registry finds servers on a search path set by the host, never in the current directory.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "com/object.h"

namespace com {

struct ClassInfo {
  std::string progId;  // "taxkeydata.OIStSchlClass"
  std::string clsid;   // "{83037431-95E4-11D3-AE90-0080C88ADDB7}"
  std::function<ObjectPtr()> factory;
  std::string interfaceId;  // identifier of the default interface, where published
};

class Registry {
 public:
  static Registry& instance();

  // Registers a class; a later registration under the same program id or class identifier
  // replaces the earlier one (a test registers its double this way). A class that the host or
  // a test registered directly is not replaced by a server loaded later, so a double stays in
  // place when the real server is loaded for another of its classes; unregistering the double
  // brings the server's class back.
  void registerClass(ClassInfo info);
  void unregisterClass(std::string_view progIdOrClsid);

  // Creates an object. An unknown name loads the server the program id names (or, for a class
  // identifier, every server on the search path: each NAME.so without a "lib" prefix that
  // exports the entry point; other files are passed over) first; error 429 when no class is
  // found.
  ObjectPtr create(std::string_view progIdOrClsid);

  // Folders searched for servers, in order. The default is the folder of the component library
  // itself and its siblings, plus the folders of TALVEX_SERVER_PATH.
  void setSearchPath(std::vector<std::string> folders);
  const std::vector<std::string>& searchPath() const { return searchPath_; }

  // Loads one server file (an absolute path); error 53 when it does not exist, 48 when it is no
  // server of this component model. Loading the same file again does nothing.
  void loadServer(const std::string& file);

  std::vector<ClassInfo> classes() const;

 private:
  Registry();
  const ClassInfo* find(std::string_view name) const;
  bool loadServerByName(std::string_view server);
  void loadAllServers();

  // Loads a file found on the search path; false (and no error) when it is no server.
  bool tryLoadServer(const std::string& file);

  struct Entry {
    ClassInfo info;
    bool fromServer;  // registered by a loaded server, not by the host or a test
  };
  mutable std::recursive_mutex mutex_;
  std::vector<Entry> classes_;
  std::vector<ClassInfo> shadowed_;  // classes of loaded servers hidden by a double
  std::vector<std::string> searchPath_;
  std::vector<std::string> loaded_;    // canonical paths of the servers loaded
  std::vector<std::string> rejected_;  // canonical paths found to be no server
  int loading_ = 0;                    // > 0 while a server registers its classes
};

ObjectPtr createObject(std::string_view progIdOrClsid);

// Creates an object and gives its typed interface.
template <class T>
std::shared_ptr<T> createAs(std::string_view progIdOrClsid) {
  return query<T>(createObject(progIdOrClsid));
}

}  // namespace com
