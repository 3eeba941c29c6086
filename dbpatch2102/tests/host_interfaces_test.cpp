// The host interfaces as late-bound callers see them: member tables in slot order that reach the
// typed operations, with the definition records passed as Variant arrays.
#include <gtest/gtest.h>

#include "com/registry.h"
#include "recording_host.h"

namespace dbpatch {
namespace {

using testing::RecordingHost;
using updatehost::DBUColumnDef;
using updatehost::DBUIndexColumn;
using Lines = std::vector<std::string>;
using com::Variant;

TEST(HostRecords, ColumnAndIndexDefinitionsTravelAsVariantArrays) {
  const std::vector<DBUColumnDef> columns{
      {updatehost::kColumnIdentity, updatehost::kTypeLong, 0, "", "", "idDsaGuid"},
      {updatehost::kColumnNotNull, updatehost::kTypeGuid, 0, "NEWID()", "", "GUID"}};
  const Variant v = updatehost::toVariant(columns);
  EXPECT_EQ(v.array().at({1}).array().at({3}).stringValue(), "NEWID()");
  EXPECT_EQ(updatehost::columnDefsFromVariant(v), columns);
  const std::vector<DBUIndexColumn> index{{"dcModelName", 0}, {"flPsId", 0}};
  EXPECT_EQ(updatehost::indexColumnsFromVariant(updatehost::toVariant(index)), index);
  EXPECT_TRUE(updatehost::columnDefsFromVariant(Variant(com::Array())).empty());
}

TEST(HostRecords, MalformedDefinitionsAreATypeMismatch) {
  for (const Variant& bad :
       {Variant("x"), Variant(com::Array::of({Variant(1)})),
        Variant(com::Array::of({Variant(com::Array::of({Variant(1), Variant(2)}))}))}) {
    try {
      updatehost::columnDefsFromVariant(bad);
      FAIL() << "no error";
    } catch (const com::Error& e) {
      EXPECT_EQ(e.number(), 13);
    }
  }
}

TEST(HostInterfaces, DatabaseMembersInSlotOrderReachTheTypedOperations) {
  RecordingHost host;
  EXPECT_EQ(host.db->members().names(),
            (Lines{"gExecute", "gbRecordExists", "gvntGetValue", "gvntGetRows", "gbColumnExists",
                   "glMaxValue", "gSyncKeyCounter", "gsSQLDate", "gCreateTable", "gAddColumns",
                   "gSetColumnDefault", "gCreateIndex", "gCreateRelation", "gDropRelation",
                   "gRecordBuild"}));
  host.db->answer("SELECT 1", Variant(int32_t{7}));
  std::vector<Variant> select{Variant("SELECT 1")};
  EXPECT_EQ(com::toLong(com::call(*host.db, "gvntGetValue", select)), 7);
  EXPECT_TRUE(com::toBoolean(com::call(*host.db, "gbRecordExists", select)));

  std::vector<Variant> create{
      Variant("tDsaGuid"), Variant("GUIDs"),
      updatehost::toVariant(std::vector<DBUColumnDef>{{4, 5, 0, "", "", "idDsaGuid"}})};
  com::call(*host.db, "gCreateTable", create);
  std::vector<Variant> exists{Variant("TDSAGUID"), Variant("idDsaGuid")};
  EXPECT_TRUE(com::toBoolean(com::call(*host.db, "gbColumnExists", exists)));
  std::vector<Variant> date{Variant::date(com::dateSerial(2021, 7, 1)), Variant(false)};
  EXPECT_EQ(com::toString(com::call(*host.db, "gsSQLDate", date)), "'01.07.2021'");
  EXPECT_EQ(
      host.log->lines()[2],
      "DBUDatabase.gCreateTable(\"tDsaGuid\", \"GUIDs\", {{4, 5, 0, \"\", \"\", \"idDsaGuid\"}})");
}

TEST(HostInterfaces, ServicesReachedByName) {
  RecordingHost host;
  auto publics = com::createAs<updatehost::UpdatePublics>(updatehost::kUpdatePublicsProgId);
  std::vector<Variant> db{Variant(com::ObjectPtr(host.db))};
  com::call(*publics, "gSetDatabase", db);
  EXPECT_EQ(host.livePublics()[0]->database, host.db);

  auto global = com::createObject(basicsvc::kGlobalProgId);
  host.installationType = 1;  // read by each new global object
  EXPECT_EQ(
      com::toLong(com::call(*com::createObject(basicsvc::kGlobalProgId), "glInstallationType")), 1);
  EXPECT_EQ(com::toLong(com::call(*global, "glInstallationType")), 2);

  // gSerialize writes the property string back into the caller's variable.
  auto bag = com::createObject(propbag::kPropertyColProgId);
  std::vector<Variant> add{Variant("Nachrichtenart"), Variant(""), Variant(int32_t{8}),
                           Variant("")};
  com::call(*bag, "gAddProperty", add);
  std::vector<Variant> read{Variant(true), Variant("Nachrichtenart=12,30")};
  com::call(*bag, "gSerialize", read);
  std::vector<Variant> set{Variant("Nachrichtenart"), Variant("12,30,26")};
  com::call(*bag, "gSetProperty", set);
  std::vector<Variant> write{Variant(false), Variant("")};
  com::call(*bag, "gSerialize", write);
  EXPECT_EQ(write[1].stringValue(), "Nachrichtenart=12,30,26");
}

TEST(HostInterfaces, StatusInterfaceByName) {
  RecordingHost host;
  std::vector<Variant> args{Variant(int32_t{2}), Variant("Info")};
  com::call(*host.status, "gSetStatusbar", args);
  EXPECT_EQ(host.statusLines(), Lines{"2 \"Info\""});
}

}  // namespace
}  // namespace dbpatch
