#pragma once
// The standard text templates for sending invoices: one per dispatch type (1 Quenlo, 2 e-mail,
// 3 XRechnung), with the title and subject every standard template has and the content of its
// type. The contents hold placeholders (<BA> salutation, <RN> invoice number, <RD> invoice date,
// <KN> customer number, <RB> amount, <LI> routing id, <KA> the office) that the dispatch fills
// in, lines joined by CR LF.
#include <array>
#include <cstdint>
#include <string>

namespace dbpatch {

struct InvoiceTemplate {
  int32_t type;         // dlTyp
  std::string content;  // dsInhalt
};

inline constexpr const char* kStandardTemplateTitle = "<Standard>";
inline constexpr const char* kStandardTemplateSubject = "Rechnung Nr. <RN> vom <RD>";

// The three standard templates in the order of their types.
const std::array<InvoiceTemplate, 3>& standardInvoiceTemplates();

}  // namespace dbpatch
