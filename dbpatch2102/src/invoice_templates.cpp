// The contents of the standard invoice templates: Quenlo sends only a subject, e-mail and
// XRechnung share one letter that differs in the sentence about the file and, for XRechnung, in
// the line with the routing id.
#include "invoice_templates.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "dbu_basics.h"

namespace dbpatch {

namespace {

// The letter of the e-mail and XRechnung templates: the sentence about the file, and the lines
// that come before the invoice's figures, differ; the lines are joined by CR LF.
std::string letter(std::string_view aboutTheFile,
                   std::initializer_list<std::string_view> beforeTheFigures) {
  std::vector<std::string_view> lines{
      "<BA>,", "", "anbei erhalten Sie die Rechnung Nr. <RN> vom <RD>.", "", aboutTheFile, "",
  };
  lines.insert(lines.end(), beforeTheFigures);
  lines.insert(lines.end(), {
                                "Rechnungsnummer:    <RN>",
                                "Rechnungsdatum:     <RD>",
                                "Kundennummer:       <KN>",
                                "Rechnungsbetrag:    <RB>",
                                "",
                                "Mit freundlichen Grüßen",
                                "",
                                "<KA>",
                            });
  std::string out(lines.front());
  for (size_t i = 1; i < lines.size(); ++i) out.append(kCrLf).append(lines[i]);
  return out;
}

}  // namespace

const std::array<InvoiceTemplate, 3>& standardInvoiceTemplates() {
  static const std::array<InvoiceTemplate, 3> templates = {
      InvoiceTemplate{1, ""},
      InvoiceTemplate{2, letter("Die Rechnung ist im PDF-Format erstellt worden. Sollten Sie "
                                "Fragen haben, stehen wir Ihnen jederzeit gerne zur Verfügung.",
                                {})},
      InvoiceTemplate{3, letter("Die Rechnung ist im XRechnung-Format als XML-Datei erstellt "
                                "worden. Sollten Sie Fragen haben, stehen wir Ihnen jederzeit "
                                "gerne zur Verfügung.",
                                {"Leitweg-ID:    <LI>", ""})},
  };
  return templates;
}

}  // namespace dbpatch
