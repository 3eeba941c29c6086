// The global service object: the context text of a failing object creation, and the
// installation type of the process settings.
#include "basicsvc/global.h"

#include "com/server.h"
#include "session/session.h"

namespace basicsvc {

namespace {

class GlobalObject final : public Global {
 public:
  std::string gsGetCommandContext(std::string& sLibrary, std::string& sStatement) override {
    return "Fehler beim Erzeugen eines Objekts der Bibliothek " + sLibrary +
           " (Anweisung: " + sStatement + ")";
  }
  int32_t plInstallationType() override { return session::installationType(); }
};

}  // namespace

}  // namespace basicsvc

TALVEX_SERVER(registry) {
  registry.registerClass(
      {basicsvc::kGlobalProgId, "", [] { return std::make_shared<basicsvc::GlobalObject>(); }, ""});
}
