#include "errorhandling/errorhandling.h"

#include <fmt/format.h>

#include <new>

namespace bs {

std::string versionStamp(const ProgramFile& program) {
  return fmt::format("{:04}{:04}{:04}|{}|", program.major, program.minor, program.revision,
                     program.name);
}

bool hasVersionStamp(std::string_view source) { return source.find('|') == 12; }

com::Error currentError() {
  try {
    throw;
  } catch (const com::Error& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return com::Error(com::err::OutOfMemory, std::string(com::kRuntimeSource),
                      com::standardDescription(com::err::OutOfMemory));
  } catch (const std::exception& e) {
    return com::Error(com::err::InternalError, std::string(com::kRuntimeSource), e.what());
  } catch (...) {
    return com::Error(com::err::InternalError, std::string(com::kRuntimeSource),
                      com::standardDescription(com::err::InternalError));
  }
}

void BS_gStampVersion(com::Error& error, const ProgramFile& program) {
  if (hasVersionStamp(error.source())) return;
  error.setSource(versionStamp(program) + error.source());
}

void appendContextLine(com::Error& error, std::string_view context) {
  error.setSource(error.source() + "\r\n" + std::string(context));
}

std::string ErrorRoutine::contextLine(std::string_view operation) const {
  switch (form_) {
    case ContextForm::Class:
      return fmt::format("{}.{}", owner_, operation);
    case ContextForm::ProgramClass:
      return fmt::format("{}.{}.{}", program_.name, owner_, operation);
    case ContextForm::Module:
      return fmt::format("{}{}", owner_, operation);
  }
  return std::string(operation);
}

void ErrorRoutine::raise(std::string_view operation, com::Error error, std::string_view info,
                         int line) const {
  BS_gStampVersion(error, program_);
  std::string context = contextLine(operation);
  if (line != 0) context += fmt::format(" (Zeile {})", line);
  appendContextLine(error, context);
  if (!info.empty()) error.setDescription(error.description() + "\r\n\r\n" + std::string(info));
  throw error;
}

com::Error BS_gAddContext(const ProgramFile& program, std::string_view sOperation,
                          std::string_view sClass, bool bRaise, std::string_view sInfo, int line) {
  ErrorRoutine routine = ErrorRoutine::newerClass(program, std::string(sClass));
  try {
    routine.raiseCurrent(sOperation, sInfo, line);
  } catch (const com::Error& e) {
    if (bRaise) throw;
    return e;
  }
}

}  // namespace bs
