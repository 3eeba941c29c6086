// The contents of the standard invoice templates: Quenlo sends only a subject, e-mail and
// XRechnung share one letter that differs in the sentence about the file and, for XRechnung, in
// the line with the routing id.
#include "invoice_templates.h"

#include <initializer_list>
#include <string_view>

#include "dbu_basics.h"

namespace dbpatch {

namespace {

std::string joinedLines(std::initializer_list<std::string_view> lines) {
  std::string out;
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) out += kCrLf;
    out += line;
    first = false;
  }
  return out;
}

}  // namespace

const std::array<InvoiceTemplate, 3>& standardInvoiceTemplates() {
  static const std::array<InvoiceTemplate, 3> templates = {
      InvoiceTemplate{1, ""},
      InvoiceTemplate{
          2, joinedLines({"<BA>,",
                          "",
                          "anbei erhalten Sie die Rechnung Nr. <RN> vom <RD>.",
                          "",
                          "Die Rechnung ist im PDF-Format erstellt worden. Sollten Sie Fragen "
                          "haben, stehen wir Ihnen jederzeit gerne zur Verfügung.",
                          "",
                          "Rechnungsnummer:    <RN>",
                          "Rechnungsdatum:     <RD>",
                          "Kundennummer:       <KN>",
                          "Rechnungsbetrag:    <RB>",
                          "",
                          "Mit freundlichen Grüßen",
                          "",
                          "<KA>"})},
      InvoiceTemplate{
          3, joinedLines({"<BA>,",
                          "",
                          "anbei erhalten Sie die Rechnung Nr. <RN> vom <RD>.",
                          "",
                          "Die Rechnung ist im XRechnung-Format als XML-Datei erstellt worden. "
                          "Sollten Sie Fragen haben, stehen wir Ihnen jederzeit gerne zur "
                          "Verfügung.",
                          "",
                          "Leitweg-ID:    <LI>",
                          "",
                          "Rechnungsnummer:    <RN>",
                          "Rechnungsdatum:     <RD>",
                          "Kundennummer:       <KN>",
                          "Rechnungsbetrag:    <RB>",
                          "",
                          "Mit freundlichen Grüßen",
                          "",
                          "<KA>"})},
  };
  return templates;
}

}  // namespace dbpatch
