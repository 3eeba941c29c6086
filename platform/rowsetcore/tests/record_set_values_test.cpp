// The variant kind of each value follows the column's declared type; the settings array.
#include <gtest/gtest.h>

#include "record_set_fixture.h"

namespace rowsetcore::testing {
namespace {

TEST_F(RecordSetTest, ValuesTakeTheKindOfTheirColumnType) {
  // The 16 % output-tax rate of chart 1 from 01.07.2020 to 31.12.2020.
  ASSERT_EQ(open("SELECT s.Stsatz_ID, s.Stsatz_GueltigVon, s.Stsatz_GueltigBis, s.Stsatz_Prozent, "
                 "s.Stsatz_Kz_EU, "
                 "s.diVorsteuerBuchungskonto, k.StSchl_Bezeichnung, s.Stsatz_Kto_auf, 1 AS Eins, "
                 "2.5 AS Halb "
                 "FROM Steuersatz s INNER JOIN tSteuerschluessel k ON k.StSchl_Id = s.Stschl_ID "
                 "WHERE k.Kr_Id = 1 AND k.StSchl_Art = 1 AND k.StSchl_Nr = 3 AND "
                 "s.Stsatz_GueltigVon = '01.07.2020'"),
            status::Current);
  EXPECT_EQ(rs->plRecordCount(), 1);
  EXPECT_EQ(cell(0, 0).type(), com::VarType::Long);
  EXPECT_EQ(cell(1, 0).type(), com::VarType::Date);
  EXPECT_EQ(cell(1, 0).dateValue(), com::dateSerial(2020, 7, 1));
  EXPECT_EQ(cell(2, 0).dateValue(), com::dateSerial(2020, 12, 31));
  EXPECT_EQ(cell(3, 0).type(), com::VarType::Currency);
  EXPECT_EQ(cell(3, 0).currencyValue(), com::Currency{160000});
  EXPECT_EQ(cell(4, 0).type(), com::VarType::Byte);
  EXPECT_EQ(cell(5, 0).type(), com::VarType::Integer);
  EXPECT_EQ(cell(6, 0).stringValue(), "Umsatzsteuer Regelsatz");
  EXPECT_TRUE(cell(7, 0).isNull());
  EXPECT_EQ(cell(8, 0).type(), com::VarType::Long);  // an expression: by its value
  EXPECT_EQ(cell(9, 0).type(), com::VarType::Double);
}

TEST_F(RecordSetTest, BitColumnsGiveBooleansAndFloatColumnsDoubles) {
  ASSERT_EQ(open("SELECT d.idLandDBA, d.dbSTAFRE, d.dbSTAANR, l.La_EUR_Kurs, l.La_KZ FROM Land l "
                 "INNER JOIN tLandDBA d "
                 "ON d.flLand = l.La_Id WHERE l.dcISO2 = 'CH'"),
            status::Current);
  EXPECT_EQ(cell(1, 0).type(), com::VarType::Boolean);
  EXPECT_FALSE(cell(1, 0).boolValue());
  EXPECT_TRUE(cell(2, 0).boolValue());
  EXPECT_EQ(cell(3, 0).type(), com::VarType::Double);
  EXPECT_DOUBLE_EQ(cell(3, 0).doubleValue(), 0.95);
  EXPECT_EQ(cell(4, 0).type(), com::VarType::Byte);
  EXPECT_EQ(cell(4, 0).byteValue(), 3);
}

TEST_F(RecordSetTest, FractionalRatesArriveAsExactCurrency) {
  ASSERT_EQ(open("SELECT d.idLandDetails, d.dwStandardsteuersatz FROM tLandDetails d INNER JOIN "
                 "Land l ON l.La_Id = d.flLand "
                 "WHERE l.dcISO2 = 'FI' ORDER BY d.ddGueltigAb DESC"),
            status::Current);
  EXPECT_EQ(cell(1, 0).currencyValue(), com::Currency{255000});
}

TEST_F(RecordSetTest, SettingsArrayDescribesDatesAndPatternsOfThisDialect) {
  com::Variant info = rs->pvDbInfo();
  const com::Array& a = info.array();
  EXPECT_EQ(a.at({dbinfo::MinDate}).dateValue(), com::dateSerial(1753, 1, 1));
  EXPECT_EQ(a.at({dbinfo::MaxDate}).dateValue(), com::dateSerial(9999, 12, 31));
  EXPECT_EQ(a.at({dbinfo::DateFormat}).stringValue(), "yyyymmdd hh:nn:ss");
  EXPECT_EQ(a.at({dbinfo::DateDelimiter}).stringValue(), "'");
  EXPECT_EQ(a.at({dbinfo::LikeOperatorSearch1}).stringValue(), "_");
  EXPECT_EQ(a.at({dbinfo::LikeOperatorOther}).stringValue(), "%");
  EXPECT_EQ(a.at({dbinfo::LikePrefix}).stringValue(), "%");
  EXPECT_EQ(a.at({dbinfo::LikeSuffix}).stringValue(), "%");
}

TEST_F(RecordSetTest, ADateLiteralInTheSettingsFormatSelectsByDay) {
  // What a data object composes from the settings: delimiter + formatted date + delimiter.
  const std::string day = "'20210228 00:00:00'";
  ASSERT_EQ(
      open("Select TOP 1 flLand AS plID, ddGueltigAb AS pdtGueltigab, dlLaendergruppe as "
           "plLaendergruppe, "
           "dwStandardsteuersatz as MossProzentsatz FROM tLandDetails WHERE tLandDetails.flLand=" +
           std::to_string(number("SELECT La_Id FROM Land WHERE dcISO2 = 'IE'")) +
           " AND ddGueltigAb <= " + day + " ORDER BY ddGueltigAb DESC"),
      status::Current);
  EXPECT_EQ(cell(1, 0).dateValue(), com::dateSerial(2020, 9, 1));
  EXPECT_EQ(cell(3, 0).currencyValue(), com::Currency{210000});
}

}  // namespace
}  // namespace rowsetcore::testing
