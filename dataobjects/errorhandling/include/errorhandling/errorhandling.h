#pragma once
// The error handling that every server carries: the version stamp of the program file that
// first catches an error, and the context line each handler adds before it raises the same
// error number again. The caller at the top receives the number and description unchanged,
// and in the source text the stamp, the first source and the chain of procedures passed.
//
//   002100020000|taxkeydata|<first
//   source>\r\nOIStSchlClass.mUpdateProperties\r\nOIStSchlClass.gMove
//
// A handler is written once, as ErrorRoutine::run around the body of an operation (or
// ErrorRoutine::raiseCurrent / BS_gAddContext from a catch block); no operation repeats a
// try/catch of its own.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "com/error.h"

namespace bs {

// The program file (server) an error is stamped with: its name without extension and version.
struct ProgramFile {
  std::string name;
  int major = 0;
  int minor = 0;
  int revision = 0;
};

// The program file being compiled, from the macros that talvex_add_server sets. A server
// states it once, where it builds its error routines; a test states its own ProgramFile.
#define BS_THIS_PROGRAM_FILE                                                          \
  (::bs::ProgramFile{TALVEX_PROGRAM_FILE, TALVEX_VERSION_MAJOR, TALVEX_VERSION_MINOR, \
                     TALVEX_VERSION_REVISION})

// "002100020000|taxkeydata|": major, minor, revision with four digits each, "|", name, "|".
std::string versionStamp(const ProgramFile& program);
// True when the first "|" of the source stands at position 13 (1-based): a stamp is there.
bool hasVersionStamp(std::string_view source);

// The error being handled, inside a catch block: a com::Error as it is; any other exception
// becomes one (out of memory 7, anything else 51 with the exception's text), so that every
// error leaving a server has a number, a source and a description.
com::Error currentError();

// BS_gStampVersion: puts the stamp of `program` in front of the source unless one is there.
void BS_gStampVersion(com::Error& error, const ProgramFile& program);
// Appends CR LF + `context` to the source.
void appendContextLine(com::Error& error, std::string_view context);

// How a routine words its context line.
enum class ContextForm {
  Class,         // class + "." + operation (OIStSchlClass, OILandDBAClass)
  ProgramClass,  // program file + "." + class + "." + operation (the newer classes, BS_gAddContext)
  Module,        // module prefix + operation ("BSConvertierung." + "BS_gdtConvertDate")
};

// The error routine of a class or a module.
class ErrorRoutine {
 public:
  ErrorRoutine(ProgramFile program, ContextForm form, std::string owner)
      : program_(std::move(program)), form_(form), owner_(std::move(owner)) {}

  // The error routine of a data class of the older generation (class.operation) or of the
  // newer one (file.class.operation). `className` is the run-time type name.
  static ErrorRoutine olderClass(ProgramFile program, std::string className) {
    return {std::move(program), ContextForm::Class, std::move(className)};
  }
  static ErrorRoutine newerClass(ProgramFile program, std::string className) {
    return {std::move(program), ContextForm::ProgramClass, std::move(className)};
  }
  // The routine of a module; `prefix` ends in its point ("OIServiceBas.").
  static ErrorRoutine module(ProgramFile program, std::string prefix) {
    return {std::move(program), ContextForm::Module, std::move(prefix)};
  }

  const ProgramFile& program() const { return program_; }
  std::string contextLine(std::string_view operation) const;

  // Stamps `error`, appends the context line of `operation` (and " (Zeile n)" when `line` is
  // known, i.e. not 0), appends CR LF CR LF + `info` to the description when `info` is not
  // empty, and raises it again with its number.
  [[noreturn]] void raise(std::string_view operation, com::Error error, std::string_view info = {},
                          int line = 0) const;
  // The same for the error being handled; call it from a catch block.
  [[noreturn]] void raiseCurrent(std::string_view operation, std::string_view info = {},
                                 int line = 0) const {
    raise(operation, currentError(), info, line);
  }

  // Runs `body` (the operation); an error leaving it goes on with this routine's context line.
  template <class Body>
  decltype(auto) run(std::string_view operation, Body&& body) const {
    try {
      return std::forward<Body>(body)();
    } catch (...) {
      raiseCurrent(operation);
    }
  }
  // The same with the handler's own step first: `onError(com::Error&)` may clean up and change
  // the description. An error inside it is not caught: it replaces the first one.
  template <class Body, class OnError>
  decltype(auto) run(std::string_view operation, Body&& body, OnError&& onError) const {
    try {
      return std::forward<Body>(body)();
    } catch (...) {
      com::Error e = currentError();
      onError(e);
      raise(operation, std::move(e));
    }
  }

 private:
  ProgramFile program_;
  ContextForm form_;
  std::string owner_;
};

// BS_gAddContext, from a catch block: stamp; CR LF + file.class.operation; " (Zeile n)" when
// `line` is known; description + CR LF CR LF + `sInfo` when `sInfo` is not empty. With
// `bRaise` (what every caller passes) the error is raised again; without, it is returned.
com::Error BS_gAddContext(const ProgramFile& program, std::string_view sOperation,
                          std::string_view sClass, bool bRaise = true, std::string_view sInfo = {},
                          int line = 0);

}  // namespace bs
