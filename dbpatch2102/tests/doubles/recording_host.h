#pragma once
// A recording update host for the tests of an update module: one call log, the database object
// and status interface that the host hands to gConstructor, and the services that the module
// creates by program id (UpdatePublics, the global object, the property collection), registered
// under their names for the host's lifetime.
#include <memory>
#include <string>
#include <vector>

#include "call_log.h"
#include "recording_database.h"
#include "recording_services.h"

namespace dbpatch::testing {

class RecordingHost {
 public:
  RecordingHost();
  ~RecordingHost();
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<RecordingDatabase> db = std::make_shared<RecordingDatabase>(log);
  std::shared_ptr<RecordingStatus> status = std::make_shared<RecordingStatus>(log);

  // What the global object answers.
  int32_t installationType = 2;
  std::string commandContext;
  // Applied to every UpdatePublics the module creates, right after creation.
  std::function<void(RecordingPublics&)> preparePublics;

  // The service objects created so far, in creation order ("UpdatePublics#1", ...), while alive.
  std::vector<std::shared_ptr<RecordingPublics>> livePublics() const;

  // The gSetStatusbar calls that reached the host, as text ("3 \"\"", "1 Empty", "0 8", ...).
  std::vector<std::string> statusLines() const;

 private:
  std::vector<std::weak_ptr<RecordingPublics>> publics_;
};

}  // namespace dbpatch::testing
