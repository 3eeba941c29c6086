#include "area_frame.h"

#include "com/registry.h"
#include "context_error.h"

namespace dbpatch {

using updatehost::kStatusDetail;
using updatehost::kStatusInformation;
using updatehost::kStatusLogEntry;
using updatehost::kStatusRange;
using updatehost::kStatusStep;

// Receives the events of the database object and of the area's service object and raises them
// as the area's own. The area owns it; the sources hold it weakly.
class CDBUpdateArea::Relay : public updatehost::DBUDatabaseEvents,
                             public updatehost::StatusbarEvents {
 public:
  explicit Relay(CDBUpdateArea& area) : area_(area) {}
  void StatusInitialize(int32_t lMaxValue) override {
    area_.mRaiseStatusbar(kStatusRange, com::Variant(lMaxValue));
  }
  void StatusUpdate() override { area_.mRaiseStatusbar(kStatusStep, com::Variant()); }
  void StatusInformation(const std::string& s) override {
    area_.mRaiseStatusbar(kStatusInformation, com::Variant(s));
  }
  void StatusDetailInformation(const std::string& s) override {
    area_.mRaiseStatusbar(kStatusDetail, com::Variant(s));
  }
  void evSetStatusbar(int32_t eEvent, const com::Variant& vParam) override {
    area_.mRaiseStatusbar(eEvent, vParam);
  }

 private:
  CDBUpdateArea& area_;
};

CDBUpdateArea::CDBUpdateArea(std::string className)
    : className_(std::move(className)), relay_(std::make_shared<Relay>(*this)) {}

CDBUpdateArea::~CDBUpdateArea() { mRelease(); }

void CDBUpdateArea::fConstructor(const std::shared_ptr<updatehost::DBUDatabase>& oDBU) {
  withContext(className_, "fConstructor", [&] {
    if (mbConstructed_) return;
    moDBU_ = oDBU;
    if (moDBU_) moDBU_->events().advise(relay_);
    moDBUPublics_ = com::createAs<updatehost::UpdatePublics>(updatehost::kUpdatePublicsProgId);
    moDBUPublics_->events().advise(relay_);
    moDBUPublics_->gSetDatabase(moDBU_);
    mbConstructed_ = true;
  });
}

void CDBUpdateArea::fDestructor() {
  withContext(className_, "fDestructor", [&] { mRelease(); });
}

void CDBUpdateArea::mRelease() {
  // Letting go of a source ends its events for this area, as releasing it does on the platform.
  if (moDBU_) moDBU_->events().unadvise(relay_);
  if (moDBUPublics_) moDBUPublics_->events().unadvise(relay_);
  moDBU_.reset();
  moDBUPublics_.reset();
}

bool CDBUpdateArea::mRunBuild(const Build& build, com::Variant& vParam) {
  try {
    for (const Step& s : build.steps) {
      if (!s.prefix.empty()) msStatusPrefix = s.prefix;
      s.run(*this);
      mRaiseStatusbar(kStatusStep, com::Variant());
    }
    return true;
  } catch (...) {
    const com::Error e = bs::currentError();
    vParam = com::Array::of(
        {com::Variant(e.number()), com::Variant(e.source()), com::Variant(e.description())});
    return false;
  }
}

void CDBUpdateArea::mRaiseStatusbar(int32_t eEvent, const com::Variant& vParam) {
  events_.fire([&](updatehost::StatusbarEvents& sink) { sink.evSetStatusbar(eEvent, vParam); });
}

void CDBUpdateArea::mStatusDetail(std::string_view table) {
  mRaiseStatusbar(kStatusDetail, com::Variant(msStatusPrefix + std::string(table)));
}

void CDBUpdateArea::mWriteLogFile(const std::string& sSource, const std::string& sText,
                                  std::string_view sResult) {
  withContext(className_, "mWriteLogFile", [&] {
    mRaiseStatusbar(kStatusLogEntry, com::Array::of({com::Variant(sSource), com::Variant(sText),
                                                     com::Variant(sResult)}));
  });
}

}  // namespace dbpatch
