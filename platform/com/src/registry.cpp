#include "com/registry.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "com/convert.h"
#include "com/error.h"
#include "com/server.h"

namespace com {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSource = "com.Registry";

using EntryPoint = void (*)(Registry&);

bool isClassId(std::string_view name) { return !name.empty() && name.front() == '{'; }

// Class identifiers compare without their braces and without regard to case.
std::string_view stripBraces(std::string_view id) {
  if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
  return id;
}

bool sameClassId(std::string_view a, std::string_view b) {
  return !a.empty() && !b.empty() && equalsNoCase(stripBraces(a), stripBraces(b));
}

// A server name is a plain file base name: it must not reach outside the search folders.
bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

std::string canonical(const std::string& file) {
  std::error_code ec;
  fs::path p = fs::canonical(file, ec);
  return ec ? file : p.string();
}

void addFolder(std::vector<std::string>& folders, const fs::path& folder) {
  if (!folder.is_absolute()) return;  // relative entries would depend on the current directory
  std::error_code ec;
  fs::path c = fs::weakly_canonical(folder, ec);
  std::string s = (ec ? folder : c).string();
  if (std::find(folders.begin(), folders.end(), s) == folders.end()) folders.push_back(s);
}

// The folder of this library, its sibling "lib" folder, then TALVEX_SERVER_PATH.
std::vector<std::string> defaultSearchPath() {
  std::vector<std::string> folders;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&defaultSearchPath), &info) && info.dli_fname) {
    fs::path self = canonical(info.dli_fname);
    addFolder(folders, self.parent_path());
    addFolder(folders, self.parent_path().parent_path() / "lib");
  }
  if (const char* env = std::getenv("TALVEX_SERVER_PATH")) {
    std::string_view rest = env;
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      std::string_view part = rest.substr(0, colon);
      if (!part.empty()) addFolder(folders, fs::path(std::string(part)));
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  return folders;
}

}  // namespace

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

Registry::Registry() : searchPath_(defaultSearchPath()) {}

namespace {
bool sameClass(const ClassInfo& a, const ClassInfo& b) {
  return (!a.progId.empty() && equalsNoCase(a.progId, b.progId)) || sameClassId(a.clsid, b.clsid);
}
bool hasName(const ClassInfo& c, std::string_view name) {
  return equalsNoCase(c.progId, name) || sameClassId(c.clsid, name);
}
}  // namespace

void Registry::registerClass(ClassInfo info) {
  std::lock_guard lock(mutex_);
  bool fromServer = loading_ > 0;
  for (auto it = classes_.begin(); it != classes_.end();) {
    if (!sameClass(it->info, info)) {
      ++it;
      continue;
    }
    if (fromServer && !it->fromServer) {  // the double of the host or a test stays
      shadowed_.push_back(std::move(info));
      return;
    }
    if (!fromServer && it->fromServer) shadowed_.push_back(it->info);
    it = classes_.erase(it);
  }
  classes_.push_back(Entry{std::move(info), fromServer});
}

void Registry::unregisterClass(std::string_view name) {
  std::lock_guard lock(mutex_);
  std::erase_if(classes_, [&](const Entry& e) { return hasName(e.info, name); });
  for (auto it = shadowed_.begin(); it != shadowed_.end();) {
    if (hasName(*it, name)) {
      classes_.push_back(Entry{std::move(*it), true});
      it = shadowed_.erase(it);
    } else {
      ++it;
    }
  }
}

const ClassInfo* Registry::find(std::string_view name) const {
  for (const Entry& e : classes_) {
    if (isClassId(name) ? sameClassId(e.info.clsid, name) : equalsNoCase(e.info.progId, name))
      return &e.info;
  }
  return nullptr;
}

ObjectPtr Registry::create(std::string_view name) {
  std::function<ObjectPtr()> factory;
  {
    std::lock_guard lock(mutex_);
    const ClassInfo* info = find(name);
    if (!info) {
      if (isClassId(name)) {
        loadAllServers();
      } else {
        size_t dot = name.find('.');
        if (dot != std::string_view::npos) loadServerByName(name.substr(0, dot));
      }
      info = find(name);
    }
    if (!info) {
      raise(err::CannotCreateObject, std::string(kSource),
            standardDescription(err::CannotCreateObject) + ": no class '" + std::string(name) +
                "' is registered or found in a server on the search path");
    }
    factory = info->factory;
  }
  // Outside the lock: a constructor may create further objects, on this or another thread.
  ObjectPtr o = factory ? factory() : nullptr;
  if (!o) {
    raise(err::CannotCreateObject, std::string(kSource),
          standardDescription(err::CannotCreateObject) + ": the class '" + std::string(name) +
              "' created no object");
  }
  return o;
}

void Registry::setSearchPath(std::vector<std::string> folders) {
  std::lock_guard lock(mutex_);
  searchPath_.clear();
  for (const std::string& f : folders) addFolder(searchPath_, fs::path(f));
}

void Registry::loadServer(const std::string& file) {
  std::lock_guard lock(mutex_);
  if (!fs::path(file).is_absolute()) {
    raise(err::FileNotAServer, std::string(kSource),
          standardDescription(err::FileNotAServer) + ": '" + file + "' is no absolute path");
  }
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    raise(err::FileNotFound, std::string(kSource),
          standardDescription(err::FileNotFound) + ": '" + file + "'");
  }
  std::string path = canonical(file);
  if (std::find(loaded_.begin(), loaded_.end(), path) != loaded_.end()) return;

  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    raise(err::FileNotAServer, std::string(kSource),
          standardDescription(err::FileNotAServer) + ": '" + path +
              "': " + (why ? why : "cannot be loaded"));
  }
  auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, TALVEX_SERVER_ENTRY_NAME));
  if (!entry) {
    dlclose(handle);
    raise(err::FileNotAServer, std::string(kSource),
          standardDescription(err::FileNotAServer) + ": '" + path +
              "' is no component server (it has no " + TALVEX_SERVER_ENTRY_NAME + ")");
  }
  // The library stays loaded for the life of the process: its factories and objects live in it.
  loaded_.push_back(path);
  ++loading_;
  try {
    entry(*this);
  } catch (...) {
    --loading_;
    throw;
  }
  --loading_;
}

bool Registry::tryLoadServer(const std::string& file) {
  std::string path = canonical(file);
  if (std::find(loaded_.begin(), loaded_.end(), path) != loaded_.end()) return true;
  if (std::find(rejected_.begin(), rejected_.end(), path) != rejected_.end()) return false;
  try {
    loadServer(path);
    return true;
  } catch (const Error& e) {
    if (e.number() != err::FileNotAServer) throw;
    rejected_.push_back(path);
    return false;
  }
}

bool Registry::loadServerByName(std::string_view server) {
  if (!isPlainName(server)) return false;
  for (const std::string& folder : searchPath_) {
    for (const std::string& base : {std::string(server), lowerCase(server)}) {
      fs::path file = fs::path(folder) / (base + ".so");
      std::error_code ec;
      if (fs::is_regular_file(file, ec)) {
        loadServer(file.string());
        return true;
      }
    }
  }
  return false;
}

void Registry::loadAllServers() {
  for (const std::string& folder : searchPath_) {
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
      std::string name = e.path().filename().string();
      // Servers carry no "lib" prefix; libraries with it are the platform's own, never servers.
      if (e.path().extension() != ".so" || name.starts_with("lib")) continue;
      std::error_code fileEc;
      if (e.is_regular_file(fileEc)) files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) tryLoadServer(f);
  }
}

std::vector<ClassInfo> Registry::classes() const {
  std::lock_guard lock(mutex_);
  std::vector<ClassInfo> out;
  out.reserve(classes_.size());
  for (const Entry& e : classes_) out.push_back(e.info);
  return out;
}

ObjectPtr createObject(std::string_view progIdOrClsid) {
  return Registry::instance().create(progIdOrClsid);
}

}  // namespace com
