-- Testskript für Build 5: nur Kommentare, keine Anweisung
/* Der Block
endet hier */
GO
