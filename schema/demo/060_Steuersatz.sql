-- The rates of the tax keys over time: the German standard rate 15 % until 31.03.1998, 16 % from
-- 01.04.1998 until 2006, 19 % from 2007,
-- 16 % from 01.07.2020 to 31.12.2020, 19 % again from 2021; the reduced rate 7 %, 5 % in the
-- second half of 2020. Accounts of chart 1 and chart 2 follow two common numbering schemes.
-- Stsatz_Kz_EU: 0 domestic, 1 EU delivery/acquisition, 3 and 5 reverse charge, 6 MOSS, 7 OSS.
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 16 %', '01.04.1998', '31.12.2006', 16, 1775, 1765, 8735, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 3
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 16 %', '01.04.1998', '31.12.2006', 16, 1575, 1545, 3735, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 9
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 19 %', '01.01.2007', '30.06.2020', 19, 1776, 1766, 8736, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 3
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 19 %', '01.01.2007', '30.06.2020', 19, 1576, 1546, 3736, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 9
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 16 %', '01.07.2020', '31.12.2020', 16, 1775, 1765, 8735, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 3
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 16 %', '01.07.2020', '31.12.2020', 16, 1575, 1545, 3735, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 9
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 19 %', '01.01.2021', NULL, 19, 1776, 1766, 8736, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 3
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 19 %', '01.01.2021', NULL, 19, 1576, 1546, 3736, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 9
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 7 %', '01.01.1998', '30.06.2020', 7, 1771, 1761, 8731, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 2
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 7 %', '01.01.1998', '30.06.2020', 7, 1571, 1541, 3731, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 8
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 5 %', '01.07.2020', '31.12.2020', 5, 1773, 1763, 8733, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 2
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 5 %', '01.07.2020', '31.12.2020', 5, 1568, 1538, 3733, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 8
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 7 %', '01.01.2021', NULL, 7, 1771, 1761, 8731, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 2
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 7 %', '01.01.2021', NULL, 7, 1571, 1541, 3731, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 8
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'steuerfrei EU', '01.01.1998', NULL, 0, 8125, NULL, NULL, NULL, 1, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 10
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'steuerfrei Ausfuhr', '01.01.1998', NULL, 0, 8120, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 11
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'§ 13b 19 %', '01.01.2007', '30.06.2020', 19, 1787, NULL, NULL, NULL, 3, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 46
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt § 13b 19 %', '01.01.2007', '30.06.2020', 19, 1577, NULL, NULL, NULL, 5, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 94
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'Erwerb 19 %', '01.01.2007', '30.06.2020', 19, 1574, NULL, NULL, 1774, 1, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 19
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'§ 13b 16 %', '01.07.2020', '31.12.2020', 16, 1787, NULL, NULL, NULL, 3, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 46
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt § 13b 16 %', '01.07.2020', '31.12.2020', 16, 1577, NULL, NULL, NULL, 5, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 94
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'Erwerb 16 %', '01.07.2020', '31.12.2020', 16, 1574, NULL, NULL, 1774, 1, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 19
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'§ 13b 19 %', '01.01.2021', NULL, 19, 1787, NULL, NULL, NULL, 3, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 46
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt § 13b 19 %', '01.01.2021', NULL, 19, 1577, NULL, NULL, NULL, 5, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 94
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'Erwerb 19 %', '01.01.2021', NULL, 19, 1574, NULL, NULL, 1774, 1, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 19
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'OSS Fernverkauf', '01.07.2021', NULL, 0, 8320, NULL, NULL, NULL, 7, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 60
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'KEA/MOSS', '01.01.2015', NULL, 0, 8330, NULL, NULL, NULL, 6, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 61
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 16 %', '01.04.1998', '31.12.2006', 16, 3805, 3815, 4735, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 3
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 16 %', '01.04.1998', '31.12.2006', 16, 1405, 1415, 5735, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 9
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 19 %', '01.01.2007', '30.06.2020', 19, 3806, 3816, 4736, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 3
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 19 %', '01.01.2007', '30.06.2020', 19, 1406, 1416, 5736, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 9
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 16 %', '01.07.2020', '31.12.2020', 16, 3805, 3815, 4735, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 3
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 16 %', '01.07.2020', '31.12.2020', 16, 1405, 1415, 5735, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 9
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 19 %', '01.01.2021', NULL, 19, 3806, 3816, 4736, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 3
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 19 %', '01.01.2021', NULL, 19, 1406, 1416, 5736, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 9
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 7 %', '01.01.1998', '30.06.2020', 7, 3801, 3811, 4731, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 2
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 7 %', '01.01.1998', '30.06.2020', 7, 1401, 1411, 5731, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 8
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 5 %', '01.07.2020', '31.12.2020', 5, 3803, 3813, 4733, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 2
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 5 %', '01.07.2020', '31.12.2020', 5, 1403, 1413, 5733, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 8
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 7 %', '01.01.2021', NULL, 7, 3801, 3811, 4731, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 2
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 7 %', '01.01.2021', NULL, 7, 1401, 1411, 5731, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 8
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'steuerfrei EU', '01.01.1998', NULL, 0, 4125, NULL, NULL, NULL, 1, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 10
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'steuerfrei Ausfuhr', '01.01.1998', NULL, 0, 4120, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 11
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'§ 13b 19 %', '01.01.2007', '30.06.2020', 19, 3837, NULL, NULL, NULL, 3, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 46
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt § 13b 19 %', '01.01.2007', '30.06.2020', 19, 1407, NULL, NULL, NULL, 5, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 94
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'Erwerb 19 %', '01.01.2007', '30.06.2020', 19, 1404, NULL, NULL, 3804, 1, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 19
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'§ 13b 16 %', '01.07.2020', '31.12.2020', 16, 3837, NULL, NULL, NULL, 3, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 46
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt § 13b 16 %', '01.07.2020', '31.12.2020', 16, 1407, NULL, NULL, NULL, 5, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 94
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'Erwerb 16 %', '01.07.2020', '31.12.2020', 16, 1404, NULL, NULL, 3804, 1, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 19
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'§ 13b 19 %', '01.01.2021', NULL, 19, 3837, NULL, NULL, NULL, 3, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 46
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt § 13b 19 %', '01.01.2021', NULL, 19, 1407, NULL, NULL, NULL, 5, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 94
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'Erwerb 19 %', '01.01.2021', NULL, 19, 1404, NULL, NULL, 3804, 1, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 19
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'OSS Fernverkauf', '01.07.2021', NULL, 0, 4320, NULL, NULL, NULL, 7, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 60
-- The standard rate of 15 % before 01.04.1998 (added last, so that the ids above stay as they are).
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 15 %', '01.01.1998', '31.03.1998', 15, 1775, 1765, 8735, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 1 AND StSchl_Nr = 3
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 15 %', '01.01.1998', '31.03.1998', 15, 1575, 1545, 3735, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art = 2 AND StSchl_Nr = 9
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'USt 15 %', '01.01.1998', '31.03.1998', 15, 3805, 3815, 4735, NULL, 0, 0, NULL, 0, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 1 AND StSchl_Nr = 3
INSERT INTO dbo.Steuersatz (Stschl_ID, Stsatz_Bezeichnung, Stsatz_GueltigVon, Stsatz_GueltigBis, Stsatz_Prozent,
    Stsatz_Kto_faellig, Stsatz_Kto_nicht_faellig, Stsatz_Skonto_Kto, Stsatz_Erwerb_Kto, Stsatz_Kz_EU, Stsatz_Anteil_privat,
    Stsatz_Kto_auf, diVorsteuerBuchungskonto, dlKtoVStFolgepabz, dlKtoUStFolgepfaellig)
  SELECT StSchl_Id, N'VSt 15 %', '01.01.1998', '31.03.1998', 15, 1405, 1415, 5735, NULL, 0, 0, NULL, 1, NULL, NULL
  FROM dbo.tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Art = 2 AND StSchl_Nr = 9
