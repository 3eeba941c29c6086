-- The one-stop-shop rate sets after the first one of 01.07.2021, which the update of release
-- 21.2 enters: Luxembourg's of 2023 and 2024, Estonia's of 2024 and Finland's of 01.09.2024 (the
-- later sets of Czechia, Slovakia, Estonia and Romania are not there yet). A set ends
-- (GueltigBis) the day before the next set of its country. Entered through the procedure that
-- the update creates for it, as the suite's rate maintenance does; a message other than a
-- success fails the script.
DECLARE @La_Kurz NVARCHAR(4)
DECLARE @ErrorMsg NVARCHAR(255)

-- Luxembourg: the set of 2021 until 2022, the reduced rates of 2023, the set of 2024.
SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = N'LU'
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 3, '01.07.2021', '31.12.2022', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 8, '01.07.2021', '31.12.2022', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 14, '01.07.2021', '31.12.2022', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 17, '01.07.2021', '31.12.2022', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = N'LU'
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 3, '01.01.2023', '31.12.2023', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 7, '01.01.2023', '31.12.2023', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 13, '01.01.2023', '31.12.2023', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 16, '01.01.2023', '31.12.2023', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = N'LU'
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 3, '01.01.2024', NULL, 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 8, '01.01.2024', NULL, 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 14, '01.01.2024', NULL, 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 17, '01.01.2024', NULL, 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)

-- Estonia: the set of 2021 until 2023, the set of 2024.
SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = N'EE'
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 9, '01.07.2021', '31.12.2023', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 14, '01.07.2021', '31.12.2023', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 20, '01.07.2021', '31.12.2023', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = N'EE'
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, '01.01.2024', NULL, 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 9, '01.01.2024', NULL, 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 22, '01.01.2024', NULL, 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)

-- Finland: the set of 2021 until August 2024, the set of 01.09.2024.
SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = N'FI'
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 10, '01.07.2021', '31.08.2024', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 14, '01.07.2021', '31.08.2024', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 24, '01.07.2021', '31.08.2024', 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = N'FI'
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 10, '01.09.2024', NULL, 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 14, '01.09.2024', NULL, 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 25.5, '01.09.2024', NULL, 0, @ErrorMsg OUTPUT
IF @ErrorMsg NOT LIKE N'Der Steuersatz wurde erfolgreich%' RAISERROR(@ErrorMsg, 16, 1)
