// Build 1 of the office-organisation area: the table of invoice text templates with its three
// standard templates (each inserted only where its type has no standard template yet), and the
// new aliases and captions of the responsibility fields in the employee browser views.
#include <string>

#include "areas.h"
#include "browser_view_aliases.h"
#include "com/convert.h"
#include "context_error.h"
#include "invoice_templates.h"
#include "step_helpers.h"
#include "updatehost/records.h"
#include "updatehost/statusbar.h"

namespace dbpatch {

using namespace updatehost;

namespace {

constexpr const char* kTemplatesTable = "RechnungTextVorlagen";
constexpr const char* kResponsibilityViews = "ORV.System.Stammdaten.MitManResponsibilities";

std::vector<DBUColumnDef> templateColumns() {
  return {
      columnDef("ID_RgTextVorlagen", kTypeLong, kColumnIdentity, 0, "", "ID der Tabelle"),
      columnDef("dlTyp", kTypeSmallInt, kColumnNotNull, 0, "0",
                "Typ der Vorlage: 1 = Quenlo, 2 = E-Mail, 3 = XRechnung"),
      columnDef("dbStandard", kTypeBoolean, kColumnNotNull, 0, "0",
                "True = Standard (nicht änderbar)"),
      columnDef("dsTitel", kTypeText15, kColumnNotNull, 255, "", "Titel der Vorlage für Auswahl"),
      columnDef("dsBetreff", kTypeText15, kColumnNotNull, 255, "",
                "Betreff der Vorlage (bei QNL nur Betreff, kein Inhalt)"),
      columnDef("dsInhalt", kTypeText15, kColumnNotNull, 0, "",
                "Inhalt der Vorlage (bei QNL kein Inhalt)"),
  };
}

}  // namespace

void CDBUpdate_KOrg::mCreateTableRechnungTextVorlagenB1() {
  std::string sql;
  withContext(className(), "mCreateTableRechnungTextVorlagenB1", sql, [&] {
    mStatusDetail(kTemplatesTable);
    if (!moDBU()->gbColumnExists(kTemplatesTable, "ID_RgTextVorlagen")) {
      mStructural([&] {
        moDBU()->gCreateTable(
            kTemplatesTable,
            "Textvorlagen für den Versand von Rechnungen per E-Mail, QNL, XRechnung etc.",
            templateColumns());
      });
      mStructural([&] {
        moDBU()->gCreateIndex(kTemplatesTable, {{"ID_RgTextVorlagen", 0}}, kIndexPrimaryKey);
      });
    }
    // The texts hold no apostrophe today; quoted all the same, so that a changed text cannot
    // break the statement.
    for (const InvoiceTemplate& t : standardInvoiceTemplates()) {
      const std::string type = std::to_string(t.type);
      sql = std::string("SELECT ID_RgTextVorlagen from ") + kTemplatesTable +
            " WHERE dltyp=" + type + " and dbstandard = -1";
      if (moDBU()->gbRecordExists(sql)) continue;
      sql = std::string("INSERT INTO ") + kTemplatesTable +
            " (dlTyp, dbStandard, dsTitel, dsBetreff, dsInhalt) " + "VALUES (" + type + ", " +
            std::to_string(-1) + ", " + sqlText(kStandardTemplateTitle) + ", " +
            sqlText(kStandardTemplateSubject) + ", " + sqlText(t.content) + ")";
      mStructural([&] { moDBU()->gExecute(sql); });
    }
  });
}

void CDBUpdate_KOrg::mChangeDatatBrowserViews_B1() {
  std::string sql;
  withContext(className(), "mChangeDatatBrowserViews_B1", sql, [&] {
    mStatusDetail("tBrowserViews");
    sql = std::string("SELECT idBrowserView, dmConfiguration FROM tBrowserViews WHERE dcKey = '") +
          kResponsibilityViews + "'";
    const com::Variant rows = moDBU()->gvntGetRows(sql);
    if (!rows.isArray()) return;
    const com::Array& views = rows.array();
    const int32_t first = views.lbound(2), last = views.ubound(2);
    const std::string count = std::to_string(last - first + 1);
    for (int32_t row = first; row <= last; ++row) {
      mRaiseStatusbar(kStatusDetail,
                      com::Variant("Aktualisiere Datensatz " + std::to_string(row - first + 1) +
                                   " von " + count));
      // A view without a configuration has no alias to rename.
      const com::Variant& configuration = views.at({1, row});
      if (configuration.isNull()) continue;
      const auto renamed = renamedResponsibilityAliases(com::toString(configuration));
      if (!renamed) continue;
      sql = "UPDATE tBrowserViews SET dmConfiguration = " + sqlText(*renamed) +
            " WHERE idBrowserView = " + com::toString(views.at({0, row}));
      moDBU()->gExecute(sql);
    }
  });
}

}  // namespace dbpatch
